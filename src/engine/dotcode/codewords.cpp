#include "engine/dotcode/codewords.h"

#include "engine/rs/galois_field.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace skaldo::dotcode {
namespace {

constexpr int kMaskDots = 2;
constexpr int kCodewordDots = 9;
constexpr int kCornerDots = 6;
constexpr int kMaxCodewords = 398;
constexpr std::array kMaskWeights{0, 3, 7, 17};

/** By codeword value; the first dot is the highest bit. */
constexpr std::array<std::uint16_t, 113> DCDotPatterns{
    0x155, 0x0AB, 0x0AD, 0x0B5, 0x0D5, 0x156, 0x15A, 0x16A, 0x1AA, 0x0AE, 0x0B6, 0x0BA, 0x0D6, 0x0DA, 0x0EA,
    0x12B, 0x12D, 0x135, 0x14B, 0x14D, 0x153, 0x159, 0x165, 0x169, 0x195, 0x1A5, 0x1A9, 0x057, 0x05B, 0x05D,
    0x06B, 0x06D, 0x075, 0x097, 0x09B, 0x09D, 0x0A7, 0x0B3, 0x0B9, 0x0CB, 0x0CD, 0x0D3, 0x0D9, 0x0E5, 0x0E9,
    0x12E, 0x136, 0x13A, 0x14E, 0x15C, 0x166, 0x16C, 0x172, 0x174, 0x196, 0x19A, 0x1A6, 0x1AC, 0x1B2, 0x1B4,
    0x1CA, 0x1D2, 0x1D4, 0x05E, 0x06E, 0x076, 0x07A, 0x09E, 0x0BC, 0x0CE, 0x0DC, 0x0E6, 0x0EC, 0x0F2, 0x0F4,
    0x117, 0x11B, 0x11D, 0x127, 0x133, 0x139, 0x147, 0x163, 0x171, 0x18B, 0x18D, 0x193, 0x199, 0x1A3, 0x1B1,
    0x1C5, 0x1C9, 0x1D1, 0x02F, 0x037, 0x03B, 0x03D, 0x04F, 0x067, 0x073, 0x079, 0x08F, 0x0C7, 0x0E3, 0x0F1,
    0x11E, 0x13C, 0x178, 0x18E, 0x19C, 0x1B8, 0x1C6, 0x1CC,
};
constexpr int kValueCount = DCDotPatterns.size();

constexpr auto kValueOfPattern = [] {
    std::array<int, 1 << kCodewordDots> values{};
    values.fill(kUnreadable);
    for (int value = 0; value < kValueCount; ++value)
        values[DCDotPatterns[value]] = value;
    return values;
}();

/** A symbol is read in an odd number of lines of even length, from a corner that is a dot position. */
struct ReadingOrder {
    PointI start;
    PointI along;
    int length;
    int lines;

    PointI nextLine() const { return {along.y, -along.x}; }
    /** Of x places along line y. */
    PointI cell(PointI place) const { return start + along * place.x + nextLine() * place.y; }
};

ReadingOrder readingOrder(const SpanBox& bounds)
{
    if (bounds.columns() % 2 != 0) {
        if (DotGrid::isDotPosition(bounds.last))
            return {bounds.last, {0, -1}, bounds.rows(), bounds.columns()};
        return {bounds.first, {0, 1}, bounds.rows(), bounds.columns()};
    }
    if (DotGrid::isDotPosition(bounds.last))
        return {{bounds.last.x, bounds.first.y}, {-1, 0}, bounds.columns(), bounds.rows()};
    return {{bounds.first.x, bounds.last.y}, {1, 0}, bounds.columns(), bounds.rows()};
}

std::vector<bool> readDots(const DotGrid& grid, const ReadingOrder& order)
{
    // The six dots at the corners come last.
    const PointI end{order.length - 1, order.lines - 1};
    const std::array<PointI, kCornerDots> corners{
        {{end.x - 1, end.y}, {end.x - 1, 0}, {end.x, end.y - 1}, {end.x, 1}, {0, end.y}, {0, 0}}};

    std::vector<bool> dots;
    for (int y = 0; y <= end.y; ++y) {
        for (int x = y % 2; x <= end.x; x += 2) {
            if (std::ranges::find(corners, PointI{x, y}) == corners.end())
                dots.push_back(grid.hasDot(order.cell({x, y})));
        }
    }
    for (const PointI corner : corners)
        dots.push_back(grid.hasDot(order.cell(corner)));
    return dots;
}

/** The mask value, then the codewords. */
std::vector<int> valuesOf(const std::vector<bool>& dots)
{
    auto next = dots.begin();
    const auto take = [&](int count) {
        int pattern = 0;
        while (count-- > 0)
            pattern = 2 * pattern + static_cast<int>(*next++);
        return pattern;
    };

    std::vector<int> values{take(kMaskDots)};
    while (dots.end() - next >= kCodewordDots)
        values.push_back(kValueOfPattern[take(kCodewordDots)]);
    return values;
}

/**
 * A code word with zeros before or after it is still a code word. So bounds that a speck has stretched can pass the
 * check, with the surplus "corrected" to zeros and check words taken for data. Six lit corners prove the bounds.
 */
bool looksStretched(std::span<const int> read, std::span<const int> corrected, const std::vector<bool>& dots)
{
    const auto becameZero = [&](std::size_t i) { return corrected[i] == 0 && read[i] != 0; };
    const bool cornersLit = std::all_of(dots.end() - kCornerDots, dots.end(), std::identity{});
    return !cornersLit && ((corrected[0] == 0 && becameZero(1)) || becameZero(read.size() - 1));
}

} // namespace

std::optional<std::vector<std::uint8_t>> unmasked(int mask, std::span<const int> values)
{
    if (mask >= std::ssize(kMaskWeights))
        return std::nullopt;

    std::vector<std::uint8_t> data(values.size());
    for (int i = 0; i < std::ssize(values); ++i)
        data[i] = static_cast<std::uint8_t>(kGF113.subtract(values[i], kMaskWeights[mask] * i % kValueCount));
    return data;
}

std::optional<Codewords> DCgetCodewords(const DotGrid& grid, const SpanBox& bounds)
{
    if (std::min(bounds.columns(), bounds.rows()) < kMinSide || (bounds.columns() + bounds.rows()) % 2 == 0)
        return std::nullopt;

    const std::vector<bool> dots = readDots(grid, readingOrder(bounds));
    std::vector<int> read = valuesOf(dots);
    if (std::ssize(read) - 1 > kMaxCodewords)
        return std::nullopt;
    // No length of data gives a multiple of three; the last nine dots are then filler.
    if (read.size() % 3 == 0)
        read.pop_back();

    const int count = static_cast<int>(read.size());
    const int dataCount = count - 1 - checkWordCount(count);
    std::vector<int> values = read;
    const auto corrections = dataCount > 0 ? DC_errorCorrect(values) : std::nullopt;
    if (!corrections || looksStretched(read, values, dots))
        return std::nullopt;

    auto data = unmasked(values[0], std::span(values).subspan(1, dataCount));
    if (!data)
        return std::nullopt;
    return Codewords{std::move(*data), *corrections};
}

} // namespace skaldo::dotcode
