/**
 * Views: the layers that take part in interaction. A host gives a camera reader a View to show the preview in, and
 * passes the user's taps to it.
 *
 * Threads, ownership and errors are those of <skaldo/layer.h>.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/layer.h>

#include <functional>
#include <memory>
#include <string>

namespace skaldo {

class ViewController;

/** The strips along the top and the bottom that something else covers, such as a status bar. */
struct SafeAreaInsets {
    double top = 0;
    double bottom = 0;
};

class SKALDO_EXPORT View : public Layer {
public:
    using Layer::Layer;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /** This view or the first one below it that has the tag; null if none has. */
    std::shared_ptr<View> viewWithTag(int tag);

    /** Off, neither this view nor those below it take taps. */
    bool isUserInteractionEnabled() const { return interactive_; }
    void setUserInteractionEnabled(bool enabled) { interactive_ = enabled; }
    /** Taps the frontmost button at a point of this view. False if none took the tap. */
    bool tapAt(ViewPoint point);

    /** Those set on this view, or as much of its ancestors' as reaches it. */
    SafeAreaInsets safeAreaInsets() const;
    void setSafeAreaInsets(SafeAreaInsets insets) { insets_ = insets; }

    /** The controller of this view, or of its nearest ancestor that has one; null if none has. */
    ViewController* controller() const;

private:
    friend class ViewController;

    int tag_ = 0;
    bool interactive_ = true;
    SafeAreaInsets insets_;
    ViewController* controller_ = nullptr;
};

class SKALDO_EXPORT Button : public View {
public:
    /** The image, fitted into the button, or without one the title in the tint colour. */
    struct Face {
        std::string title;
        Image image;
    };

    using View::View;

    /** The one that is shown now. */
    const Face& face() const;
    void setFace(Face face) { normalFace_ = std::move(face); }
    void setSelectedFace(Face face) { selectedFace_ = std::move(face); }
    void setTintColor(Color color) { tint_ = color; }
    void setBlankWhenDisabled(bool blank) { blankWhenDisabled_ = blank; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    /** Runs the action as a user's tap would. False if the button is disabled, hidden or out of reach. */
    bool tap();

protected:
    void paint(Canvas& canvas) const override;

private:
    Face normalFace_;
    Face selectedFace_;
    Color tint_ = kColorWhite;
    bool blankWhenDisabled_ = false;
    bool enabled_ = true;
    bool selected_ = false;
    std::function<void()> action_;
};

/** A thin bar along the view's top edge, filled from the left. */
class SKALDO_EXPORT ProgressView : public View {
public:
    using View::View;

    /** From 0 to 1. */
    double progress() const { return progress_; }
    void setProgress(double progress);
    void setTintColors(Color track, Color progress);

protected:
    void paint(Canvas& canvas) const override;

private:
    double progress_ = 0;
    Color trackColor_ = kColorClear;
    Color progressColor_ = kColorWhite;
};

} // namespace skaldo
