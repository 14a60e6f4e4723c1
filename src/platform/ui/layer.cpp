/*
 * Keeps a tree of layers, resizes children along with their parent, and renders the tree onto a
 * canvas. Parents own their children, while a child refers to its parent weakly. A layer has at
 * most one animation, which is never stepped: rendering derives its value from the time passed,
 * and a delayed task on the main queue handles its end.
 */
#include <skaldo/layer.h>

#include "platform/timer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace skaldo {
namespace {

/** A child's place along one axis of its parent. */
struct Extent {
    double start = 0;
    double length = 0;
};

constexpr unsigned kAxisBits = 3;

/** The lowest bits of `flexible` stand for the leading margin, the length and the trailing margin. */
Extent resized(Extent extent, double oldParentLength, double newParentLength, unsigned flexible)
{
    // The caller passes the bits of the other axis along, and they must not count in `popcount`.
    flexible &= (1U << kAxisBits) - 1;
    const std::array<double, kAxisBits> parts{extent.start, extent.length,
                                              oldParentLength - extent.start - extent.length};
    // A negative margin, where the child sticks out of its parent, weighs nothing.
    const auto weight = [&](unsigned part) { return (flexible >> part & 1) ? std::max(parts[part], 0.0) : 0.0; };
    const double total = weight(0) + weight(1) + weight(2);
    // The flexible parts share the parent's growth in proportion to their size. With a margin of
    // 20 and a length of 60, both flexible, a parent growing from 100 to 180 adds 20 and 60, and
    // the trailing margin stays 20.
    const auto growth = [&](unsigned part) {
        if (!(flexible >> part & 1))
            return 0.0;
        // Flexible parts that are all 0 have no proportion, so they share equally.
        const double share = total > 0 ? weight(part) / total : 1.0 / std::popcount(flexible);
        return share * (newParentLength - oldParentLength);
    };
    return {extent.start + growth(0), extent.length + growth(1)};
}

double valueAt(const Animation& animation, Seconds elapsed)
{
    // Without a duration the animation is at its end at once, and nothing is divided by zero.
    double phase = animation.duration > Seconds{} ? elapsed / animation.duration : 1;
    // Folds the time into a rise and a fall with a period of 2: 0.25 stays 0.25, 1.5 becomes 0.5
    // and 1.75 becomes 0.25.
    if (animation.ending == Animation::Ending::ReverseAndRepeat)
        phase = 1 - std::abs(std::fmod(phase, 2) - 1);
    phase = std::clamp(phase, 0.0, 1.0);
    // Fast first, then slower: half the time gives 0.75 of the way.
    if (animation.timing == Animation::Timing::EaseOut)
        phase *= 2 - phase;
    return std::lerp(animation.from, animation.to, phase);
}

} // namespace

struct Layer::RunningAnimation {
    Animation animation;
    Seconds start = uptime();
    DelayedWork end;

    // Taking `onStop` out makes sure that it is called at most once, even if an animation that has
    // ended is removed later. It runs as a task of its own, so it never runs inside the layer's
    // method or destructor.
    void reportStop(bool finished)
    {
        if (auto onStop = std::exchange(animation.onStop, nullptr))
            TaskQueue::main().async([onStop = std::move(onStop), finished] { onStop(finished); });
    }
};

Layer::Layer(ViewRect frame) : frame_(frame) {}

Layer::~Layer()
{
    removeAnimation();
}

void Layer::setFrame(ViewRect frame)
{
    const ViewRect old = std::exchange(frame_, frame);
    // Children's frames are relative to this layer, so a mere move leaves them as they are. A new
    // size passes down the tree through their own `setFrame`.
    if (old.size() == frame.size())
        return;
    for (const auto& child : children_) {
        const ViewRect was = child->frame_;
        const Extent across = resized({was.x, was.width}, old.width, frame.width, child->autoresizing_);
        const Extent down = resized({was.y, was.height}, old.height, frame.height, child->autoresizing_ >> kAxisBits);
        child->setFrame({across.start, down.start, across.length, down.length});
    }
}

void Layer::setBorder(Color color, double width)
{
    borderColor_ = color;
    borderWidth_ = width;
}

void Layer::addChild(std::shared_ptr<Layer> child)
{
    if (adopt(child))
        children_.push_back(std::move(child));
}

void Layer::addChildAtBack(std::shared_ptr<Layer> child)
{
    if (adopt(child))
        children_.insert(children_.begin(), std::move(child));
}

bool Layer::adopt(const std::shared_ptr<Layer>& child)
{
    if (!child)
        return false;
    // A layer must not become its own descendant, so this layer and its ancestors are refused as
    // children.
    for (const Layer* ancestor = this; ancestor; ancestor = ancestor->parent().get()) {
        if (ancestor == child.get())
            return false;
    }
    // Unlinking clears `parent_`, so it has to come first. It leaves a running animation alone,
    // unlike `removeFromParent`. Adding a child again to the same parent moves it to the new
    // place.
    child->unlink();
    child->parent_ = weak_from_this();
    return true;
}

void Layer::removeFromParent()
{
    removeAnimation();
    unlink();
}

void Layer::unlink()
{
    if (const auto oldParent = std::exchange(parent_, {}).lock())
        std::erase(oldParent->children_, shared_from_this());
}

void Layer::startAnimation(Animation animation)
{
    removeAnimation();
    animation_ = std::make_unique<RunningAnimation>(RunningAnimation{std::move(animation)});
    // This kind has no end to report and runs until it is removed or replaced.
    if (animation_->animation.ending == Animation::Ending::ReverseAndRepeat)
        return;

    // The weak reference keeps a waiting task from holding the layer alive.
    animation_->end = TaskQueue::main().asyncAfter(animation_->animation.duration, [weakSelf = weak_from_this()] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        // `animation_` is used unchecked here, which relies on `removeAnimation` cancelling this
        // task.
        self->animation_->reportStop(true);
        // With another ending the animation stays, and its value rests at `to`.
        if (self->animation_->animation.ending == Animation::Ending::Remove)
            self->animation_.reset();
    });
}

void Layer::removeAnimation()
{
    if (const auto running = std::move(animation_)) {
        running->end.cancel();
        running->reportStop(false);
    }
}

const Animation* Layer::animation() const
{
    return animation_ ? &animation_->animation : nullptr;
}

double Layer::animatedValue(Animation::Property property) const
{
    // 1 is the neutral factor, which leaves the opacity as it is.
    if (!animation_ || animation_->animation.property != property)
        return 1;
    return valueAt(animation_->animation, uptime() - animation_->start);
}

void Layer::render(Canvas& canvas) const
{
    if (hidden_)
        return;
    canvas.drawTranslucent(animatedValue(Animation::Property::Opacity), [&] {
        if (clipsToBounds_)
            canvas.drawClipped(bounds(), [&] { renderOpaque(canvas); });
        else
            renderOpaque(canvas);
    });
}

void Layer::renderOpaque(Canvas& canvas) const
{
    if (background_.alpha > 0)
        canvas.fillRect(bounds(), background_, cornerRadius_);
    canvas.drawImage(contents_, bounds());
    paint(canvas);
    for (const auto& child : children_)
        canvas.drawTranslated({child->frame_.x, child->frame_.y}, [&] { child->render(canvas); });
    if (borderWidth_ > 0) {
        // A stroke lies half on each side of its path. For a width of 4, the path moves in by 2
        // and a corner radius of 10 becomes 8, so the outer edge keeps to the bounds and the
        // radius of 10.
        const double inset = borderWidth_ / 2;
        canvas.strokeRect(insetRect(bounds(), inset), {borderColor_, borderWidth_}, cornerRadius_ - inset);
    }
}

void Layer::paint(Canvas& /*canvas*/) const {}

Image renderLayer(const Layer& layer, double scale)
{
    Canvas canvas(layer.bounds().size(), scale);
    layer.render(canvas);
    return canvas.image();
}

} // namespace skaldo
