#pragma once

#include "platform/camera/preview_layer.h"
#include "platform/timer.h"
#include "platform/ui/painted_layer.h"

#include <skaldo/engine_results.h>
#include <skaldo/subscription.h>
#include <skaldo/view.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace skaldo {

/**
 * Draws over a preview in the style that TQOverlay holds, and follows the engine's scanning rectangle and directions.
 * Main thread only; make it with std::make_shared. While it is not attached, it draws nothing but the viewfinder.
 */
class PreviewOverlay : public std::enable_shared_from_this<PreviewOverlay> {
public:
    /** Leaves the layer that it was attached to. Null only does that. */
    void addToPreviewLayer(std::shared_ptr<PreviewLayer> preview);
    void removeFromPreviewLayer();
    bool isAttached() const { return preview_ != nullptr; }

    /** Follows a change of the preview's size. */
    void updatePreviewLayer();
    void updateOverlay();
    void startLineAnimation();

    /** Outlines codes for half a second. The corners are in pixels of the decoded frame, which has this size. */
    void showLocations(std::span<const TQLocation> locations, int imageWidth, int imageHeight);
    void showLocation(const TQLocation& location, int imageWidth, int imageHeight);

    /** Marks the corners of the view tagged kTagViewFinder below `view`; on a full screen also shades top and bottom.
     */
    void addViewFinderToView(const std::shared_ptr<View>& view, bool fullScreen);

private:
    /** What the engine is set to. */
    struct EngineView {
        /** In percent of the frame. */
        ViewRect scanningRect;
        std::uint32_t directions = 0;

        bool operator==(const EngineView&) const = default;
    };

    static EngineView readEngine();
    ViewRect layerRectFor(const ViewRect& framePercent) const;
    void removeViewFinder();

    std::shared_ptr<PreviewLayer> preview_;
    std::shared_ptr<PaintedLayer> viewportLayer_;
    std::shared_ptr<PaintedLayer> lineLayer_;
    std::shared_ptr<PaintedLayer> locationLayer_;
    EngineView drawn_;

    std::weak_ptr<View> viewFinderHost_;
    bool viewFinderIsFullScreen_ = false;
    std::vector<std::shared_ptr<Layer>> viewFinderLayers_;

    Timer poll_;
    Subscription styleChanges_;
};

} // namespace skaldo
