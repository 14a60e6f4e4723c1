#include <skaldo/image_camera.h>

#include "platform/camera/video_frame.h"
#include "platform/timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <utility>

namespace skaldo {
namespace {

// Frames are a whole number of these blocks each way, which keeps them 16:9 with even sides.
constexpr int kBlockWidth = 32;
constexpr int kBlockHeight = 18;
constexpr int kMinBlocks = 40;
constexpr int kMaxBlocks = 120;
// The share of each side that a picture may fill. The rest keeps it inside the usual region of interest.
constexpr double kPictureShare = 0.9;
// Of the lightness along the edge. Three quarters of the edge of a tightly cropped matrix symbol are ink.
constexpr int kMarginPercentile = 90;
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 29;

constexpr int kPixelSize = bytesPerPixel(PixelFormat::Bgra32);
constexpr std::size_t kAlpha = 3;
constexpr int kFull = 255;
using Pixel = std::array<std::uint8_t, kPixelSize>;

double blocksNeeded(const Image& image)
{
    return std::max(image.width() / (kPictureShare * kBlockWidth), image.height() / (kPictureShare * kBlockHeight));
}

Image shrunkToFit(const Image& image)
{
    const double scale = kMaxBlocks / blocksNeeded(image);
    if (scale >= 1)
        return image;
    return scaleImage(image, std::max(1, static_cast<int>(image.width() * scale)),
                      std::max(1, static_cast<int>(image.height() * scale)));
}

/** Symbols are often saved as black ink on nothing, so what is transparent shows white paper. */
Pixel pixelOnPaper(const Image& image, int x, int y)
{
    const auto bytes = image.row(y).subspan(static_cast<std::size_t>(x) * kPixelSize, kPixelSize);
    Pixel pixel{};
    for (std::size_t i = 0; i < pixel.size(); ++i)
        pixel[i] = static_cast<std::uint8_t>(std::min(kFull, bytes[i] + kFull - bytes[kAlpha]));
    return pixel;
}

Pixel edgeColor(const Image& image)
{
    std::vector<Pixel> edge;
    for (int x = 0; x < image.width(); ++x)
        edge.insert(edge.end(), {pixelOnPaper(image, x, 0), pixelOnPaper(image, x, image.height() - 1)});
    for (int y = 0; y < image.height(); ++y)
        edge.insert(edge.end(), {pixelOnPaper(image, 0, y), pixelOnPaper(image, image.width() - 1, y)});

    const auto light = edge.begin() + std::ssize(edge) * kMarginPercentile / 100;
    std::ranges::nth_element(edge, light, {}, [](const Pixel& pixel) { return pixel[0] + pixel[1] + pixel[2]; });
    return *light;
}

Yuv420Picture framed(const Image& original, const CameraFormat& format)
{
    const Image image = convertImage(shrunkToFit(original), PixelFormat::Bgra32);
    const Pixel margin = edgeColor(image);
    const int left = (format.width - image.width()) / 2;
    const int top = (format.height - image.height()) / 2;

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(format.width) * format.height * kPixelSize);
    auto out = pixels.begin();
    for (int y = -top; y < format.height - top; ++y) {
        for (int x = -left; x < format.width - left; ++x) {
            const bool inside = x >= 0 && x < image.width() && y >= 0 && y < image.height();
            out = std::ranges::copy(inside ? pixelOnPaper(image, x, y) : margin, out).out;
        }
    }
    return yuv420FromImage(Image(format.width, format.height, PixelFormat::Bgra32, std::move(pixels)));
}

} // namespace

Image loadImageFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize)
        return {};

    std::vector<std::uint8_t> bytes(size);
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)))
        return {};
    return decodeImage(bytes);
}

struct ImageCamera::Player {
    CameraFormat format;
    std::vector<std::shared_ptr<const Yuv420Picture>> pictures;
    std::size_t framesEach = 1;
    std::size_t framesShown = 0;
    Timer timer;

    void showNext(const FrameSink& sink)
    {
        if (!pictures.empty())
            sink(frameOfPicture(pictures[framesShown++ / framesEach % pictures.size()]));
    }
};

ImageCamera::ImageCamera(std::vector<Image> images, CameraPosition position)
    : position_(position), player_(std::make_shared<Player>())
{
    play(std::move(images));
}

ImageCamera::~ImageCamera() = default;

void ImageCamera::play(std::vector<Image> images, int framesEach)
{
    std::erase_if(images, [](const Image& image) { return image.empty(); });
    int blocks = kMinBlocks;
    for (const auto& image : images)
        blocks = std::clamp(static_cast<int>(std::ceil(blocksNeeded(image))), blocks, kMaxBlocks);

    player_->format = {.width = blocks * kBlockWidth, .height = blocks * kBlockHeight, .maxFrameRate = kFrameRate};
    player_->pictures.clear();
    for (const auto& image : images)
        player_->pictures.push_back(std::make_shared<Yuv420Picture>(framed(image, player_->format)));
    player_->framesEach = static_cast<std::size_t>(std::max(1, framesEach));
    player_->framesShown = 0;
}

CameraPosition ImageCamera::position() const
{
    return position_;
}

std::vector<CameraFormat> ImageCamera::formats() const
{
    return {player_->format};
}

bool ImageCamera::open()
{
    return !player_->pictures.empty();
}

void ImageCamera::start(const CaptureSettings& settings, FrameSink sink)
{
    const Seconds interval = std::max(Seconds(1 / kFrameRate), settings.minFrameDuration.value_or(Seconds{}));
    player_->timer.startRepeating(interval, [weakPlayer = std::weak_ptr(player_), sink = std::move(sink)] {
        if (const auto player = weakPlayer.lock())
            player->showNext(sink);
    });
}

void ImageCamera::stop()
{
    player_->timer.cancel();
}

} // namespace skaldo
