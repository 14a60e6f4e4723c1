#include "camera/bitmap_generator.h"

#include <algorithm>

namespace skaldo {
namespace {

constexpr std::ptrdiff_t kHeaderSize = 54;

auto endOfHeader(const std::vector<std::uint8_t>& file)
{
    return file.begin() + std::min(kHeaderSize, std::ssize(file));
}

} // namespace

std::vector<std::uint8_t> BitmapGenerator::bitmapDataWithFileHeaderFromImage(const Image& image)
{
    return encodeBmp(image);
}

std::vector<std::uint8_t> BitmapGenerator::bitmapFileHeaderDataFromImage(const Image& image)
{
    const auto file = encodeBmp(image);
    return {file.begin(), endOfHeader(file)};
}

std::vector<std::uint8_t> BitmapGenerator::bitmapDataFromImage(const Image& image)
{
    const auto file = encodeBmp(image);
    return {endOfHeader(file), file.end()};
}

} // namespace skaldo
