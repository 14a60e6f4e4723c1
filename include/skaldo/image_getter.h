/**
 * Makes a picture of a decoded code from the grayscale buffer that the engine scanned.
 *
 * Use it on the main thread; the outline's colour and width are process-wide. The buffer stays the caller's. A failure
 * gives an empty image.
 */
#pragma once

#include <skaldo/engine_results.h>
#include <skaldo/export.h>
#include <skaldo/image.h>
#include <skaldo/view_geometry.h>

#include <cstdint>
#include <optional>
#include <span>

namespace skaldo {

enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

class SKALDO_EXPORT TQImageGetter {
public:
    TQImageGetter() = delete;

    /** Green at first. */
    static void setLineColor(Color color);
    /** In pixels; 10 at first. */
    static void setLineWidth(double width);

    /**
     * The buffer's picture (rows without padding), turned for the interface's orientation. With a location the code is
     * outlined, and `cropToLocation` keeps only 50 pixels around it; nothing is left of a code outside the picture.
     */
    static Image TQBgetBarcodeImageFromBuffer(std::span<const std::uint8_t> buffer, int width, int height,
                                              const std::optional<TQLocation>& location, bool cropToLocation);

    /** The clockwise angle by which a sensor's picture is turned for this orientation. */
    static double radiansFromUIImageOrientation(ImageOrientation orientation);
};

} // namespace skaldo
