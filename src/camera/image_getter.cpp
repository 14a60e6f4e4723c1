/*
 * Turns a raw grayscale buffer into an image. A given location is outlined first, then the image
 * may be cropped around it, and the turn to suit the interface's orientation comes last, because
 * the location's points refer to the unturned pixels. The pen changed by the two setters is shared
 * by all calls and applies to images made later.
 */
#include <skaldo/image_getter.h>

#include "platform/image/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

#include <skaldo/application.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skaldo {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kCropPadding = 50; // pixels

constinit Pen outlinePen{Color::fromRgb(0x00FF00), 10};

ViewRect boundsOf(const Image& image)
{
    return {0, 0, static_cast<double>(image.width()), static_cast<double>(image.height())};
}

Image outlined(const Image& image, const TQLocation& location)
{
    Polyline corners;
    for (const auto& point : location.points)
        corners.push_back({point.x, point.y});

    Canvas canvas(boundsOf(image).size());
    canvas.drawImage(image, boundsOf(image));
    canvas.strokePolygon(corners, outlinePen);
    return canvas.image();
}

Image croppedAround(const Image& image, const TQLocation& location)
{
    const auto [left, right] = std::ranges::minmax(location.points, {}, &TQLocation::Point::x);
    const auto [top, bottom] = std::ranges::minmax(location.points, {}, &TQLocation::Point::y);
    // The negative inset widens the rectangle, and the intersection cuts off what passes the
    // image's edge. Corners from 100 to 300 across and 200 to 260 down give 50 to 350 and 150 to
    // 310; an image of 320 by 240 leaves a crop of 270 by 90 at 50, 150.
    const ViewRect padded = insetRect(rectBetween({left.x, top.y}, {right.x, bottom.y}), -kCropPadding);
    const ViewRect crop = intersectRects(padded, boundsOf(image));
    return cropImage(image, static_cast<int>(crop.x), static_cast<int>(crop.y), static_cast<int>(crop.width),
                     static_cast<int>(crop.height));
}

ImageOrientation imageOrientationFor(InterfaceOrientation orientation)
{
    switch (orientation) {
    case InterfaceOrientation::Portrait: return ImageOrientation::Up;
    case InterfaceOrientation::LandscapeRight: return ImageOrientation::Right;
    default: return ImageOrientation::Left;
    }
}

} // namespace

void TQImageGetter::setLineColor(Color color)
{
    outlinePen.color = color;
}

void TQImageGetter::setLineWidth(double width)
{
    outlinePen.width = width;
}

Image TQImageGetter::TQBgetBarcodeImageFromBuffer(std::span<const std::uint8_t> buffer, int width, int height,
                                                  const std::optional<TQLocation>& location, bool cropToLocation)
{
    // A buffer that is too short gives an empty image; a longer one is accepted, and its bytes
    // past width * height are ignored.
    if (!Image::isValidSize(width, height) || std::ssize(buffer) < width * height)
        return {};

    Image image(width, height, PixelFormat::Gray8, {buffer.begin(), buffer.begin() + width * height});
    if (location) {
        image = outlined(image, *location);
        if (cropToLocation)
            image = croppedAround(image, *location);
    }
    const double angle =
        radiansFromUIImageOrientation(imageOrientationFor(Application::shared().interfaceOrientation()));
    // The angles are multiples of a quarter turn, so rounding recovers the whole number: Portrait
    // becomes Up and 1 turn, LandscapeRight becomes Right and 0, and the others become Left and 2.
    return turnImage(image, static_cast<int>(std::lround(angle / kQuarterTurn)));
}

double TQImageGetter::radiansFromUIImageOrientation(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Down:
    case ImageOrientation::DownMirrored: return -kQuarterTurn;
    case ImageOrientation::Left:
    case ImageOrientation::LeftMirrored: return 2 * kQuarterTurn;
    case ImageOrientation::Right:
    case ImageOrientation::RightMirrored: return 0;
    default: return kQuarterTurn;
    }
}

} // namespace skaldo
