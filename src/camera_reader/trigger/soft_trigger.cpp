#include "camera_reader/trigger/soft_trigger.h"

#include "platform/ui/painted_layer.h"

namespace skaldo {
namespace {

// In points.
constexpr double kButtonSize = 40;
constexpr double kButtonInset = 5;
constexpr double kButtonBorder = 1.5;
constexpr double kHolderSize = kButtonSize + 2 * kButtonInset;
constexpr double kBottomMargin = 20;
constexpr double kRingWidth = 2;

/** Enough for any screen that a host renders the tree for. */
constexpr double kPixelsPerPoint = 3;
constexpr Color kColorRed{1, 0, 0};

Image getImageCircleWithColor(Color color, double size)
{
    Canvas canvas({size, size}, kPixelsPerPoint);
    canvas.fillCircle({size / 2, size / 2}, size / 2, color);
    return canvas.image();
}

ViewRect holderFrame(ViewSize view)
{
    return {(view.width - kHolderSize) / 2, view.height - kHolderSize - kBottomMargin, kHolderSize, kHolderSize};
}

void paintRing(Canvas& canvas, const Layer& ring)
{
    canvas.strokeArc(ring.bounds().center(), kHolderSize / 2, ring.animatedValue(Animation::Property::StrokeEnd),
                     {kColorWhite, kRingWidth});
}

} // namespace

SoftTrigger::SoftTrigger(View& scannerView, std::function<void()> onTap)
    : holder_(std::make_shared<View>(holderFrame(scannerView.frame().size()))),
      button_(std::make_shared<Button>(ViewRect{kButtonInset, kButtonInset, kButtonSize, kButtonSize}))
{
    button_->setFace({.image = getImageCircleWithColor(kColorWhite, kButtonSize)});
    button_->setSelectedFace({.image = getImageCircleWithColor(kColorRed, kButtonSize)});
    button_->setCornerRadius(kButtonSize / 2);
    button_->setBorder(kColorWhite, kButtonBorder);
    button_->setAction(callbacks_.guard(std::move(onTap)));

    holder_->setAutoresizing(kFlexibleMargins);
    holder_->addChild(button_);
    scannerView.addChild(holder_);
}

SoftTrigger::~SoftTrigger()
{
    removeRing();
    holder_->removeFromParent();
}

void SoftTrigger::startRing(Seconds duration, std::function<void()> onClosed)
{
    removeRing();
    ring_ = std::make_shared<PaintedLayer>(holder_->bounds(), paintRing);
    holder_->addChild(ring_);
    ring_->startAnimation({
        .property = Animation::Property::StrokeEnd,
        .duration = duration,
        .onStop = ringCallbacks_.guard([onClosed = std::move(onClosed)](bool finished) {
            if (finished && onClosed)
                onClosed();
        }),
    });
}

void SoftTrigger::removeRing()
{
    ringCallbacks_.renew();
    if (const auto ring = std::exchange(ring_, nullptr))
        ring->removeFromParent();
}

} // namespace skaldo
