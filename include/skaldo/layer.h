/**
 * The headless tree in which the library shows the camera's preview. Nothing reaches a screen by itself: a host that
 * has one calls renderLayer() whenever it wants a picture.
 *
 * Use the tree on the main thread only. Layers are made with std::make_shared, and a layer owns its children. Lengths
 * are in points. Nothing here fails, except that a picture without a valid size comes out empty.
 */
#pragma once

#include <skaldo/clock.h>
#include <skaldo/export.h>
#include <skaldo/image.h>
#include <skaldo/view_geometry.h>

#include <functional>
#include <memory>
#include <vector>

namespace skaldo {

class Canvas;

/** The lengths that share a change in the size of a layer's parent, in proportion to what they are. */
enum Autoresizing : unsigned {
    kFlexibleLeftMargin = 1,
    kFlexibleWidth = 2,
    kFlexibleRightMargin = 4,
    kFlexibleTopMargin = 8,
    kFlexibleHeight = 16,
    kFlexibleBottomMargin = 32,
    kFlexibleSize = kFlexibleWidth | kFlexibleHeight,
    kFlexibleMargins = kFlexibleLeftMargin | kFlexibleRightMargin | kFlexibleTopMargin | kFlexibleBottomMargin,
};

struct Animation {
    enum class Property { Opacity, StrokeEnd };
    enum class Timing { Linear, EaseOut };
    enum class Ending { Remove, KeepEndState, ReverseAndRepeat };

    Property property = Property::Opacity;
    double from = 0;
    double to = 1;
    Seconds duration{};
    Timing timing = Timing::Linear;
    Ending ending = Ending::Remove;
    /** Runs later on the main queue: with true when the time is up, with false when the animation is removed first. */
    std::function<void(bool finished)> onStop;
};

class SKALDO_EXPORT Layer : public std::enable_shared_from_this<Layer> {
public:
    explicit Layer(ViewRect frame = {});
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    virtual ~Layer();

    /** In the parent's coordinates. */
    ViewRect frame() const { return frame_; }
    void setFrame(ViewRect frame);
    ViewRect bounds() const { return {0, 0, frame_.width, frame_.height}; }
    /** Takes Autoresizing bits. */
    void setAutoresizing(unsigned mask) { autoresizing_ = mask; }

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    void setBackgroundColor(Color color) { background_ = color; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    void setBorder(Color color, double width);
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    /** A picture that is stretched over the layer. */
    void setContents(Image contents) { contents_ = std::move(contents); }

    std::shared_ptr<Layer> parent() const { return parent_.lock(); }
    /** From back to front. */
    const std::vector<std::shared_ptr<Layer>>& children() const { return children_; }
    /** Puts the child in front of the others, taking it from where it was. This layer and its ancestors are refused. */
    void addChild(std::shared_ptr<Layer> child);
    void addChildAtBack(std::shared_ptr<Layer> child);
    /** Also removes the layer's animation. */
    void removeFromParent();

    /** A layer has one animation at a time. It runs on the library's clock. */
    void startAnimation(Animation animation);
    void removeAnimation();
    /** Null without one. */
    const Animation* animation() const;
    /** What the property is at this moment; 1 unless it is animated. */
    double animatedValue(Animation::Property property) const;

    /** Draws the layer and its children, with the canvas's origin at the layer's. */
    void render(Canvas& canvas) const;

protected:
    /** What a kind of layer shows between its background and its children. */
    virtual void paint(Canvas& canvas) const;

private:
    struct RunningAnimation;

    bool adopt(const std::shared_ptr<Layer>& child);
    void unlink();
    void renderOpaque(Canvas& canvas) const;

    ViewRect frame_;
    unsigned autoresizing_ = 0;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    Color background_ = kColorClear;
    Color borderColor_ = kColorClear;
    double borderWidth_ = 0;
    double cornerRadius_ = 0;
    Image contents_;
    std::weak_ptr<Layer> parent_;
    std::vector<std::shared_ptr<Layer>> children_;
    std::unique_ptr<RunningAnimation> animation_;
};

/** The layer and its children as they look at this moment, in Bgra32, with `scale` pixels to a point. */
SKALDO_EXPORT Image renderLayer(const Layer& layer, double scale = 1);

} // namespace skaldo
