/*
 * Reads the ring of modules around a bull's-eye, first to find the symbol's top left corner and
 * its handedness, then to decode the format. Both entry points sample the ring through the corners
 * they are given, so extractParameters needs them in the order that orientBullseye returns. In
 * another order the sides would be joined in the wrong sequence and the words would be scrambled.
 */
#include "engine/aztec/mode_message.h"

#include "engine/bits/bit_reader.h"
#include "engine/rs/reed_solomon.h"

#include <algorithm>
#include <array>
#include <vector>

namespace skaldo::aztec {
namespace {

constexpr int kSides = 4;
constexpr int kWordBits = 4;

/** The sides of the mode ring, clockwise from the top. Each runs clockwise, and includes both its corners. */
using ModeRing = std::array<BitArray, kSides>;

ModeRing sampleModeBits(const BinaryImage& image, const SquareBullseye& eye)
{
    const int radius = modeRingRadius(eye.compact);
    const TQPerspectiveTransform toImage = eye.toImage();
    ModeRing ring;
    for (int along = -radius; along <= radius; ++along) {
        TQPointF module = toPointF({along, -radius});
        // A quarter turn takes a module of the top side to its counterpart on the next side, so
        // one walk along the top fills all four.
        for (BitArray& side : ring) {
            side.append(AZTEC_imageGet(image, toImage(module)), 1);
            module = perpendicular(module);
        }
    }
    return ring;
}

/** Clockwise around a symbol, the orientation marks have three, two, one and no dark modules. */
bool isMirrored(const ModeRing& ring)
{
    constexpr int kFullMark = 3;

    // The mark at the corner where a side starts: the module before the corner, the corner, and
    // the one after it. The corner belongs to both sides but is counted once.
    const auto markBefore = [&](int side) {
        const BitArray& previous = ring[(side + kSides - 1) % kSides];
        return previous[previous.size() - 2] + ring[side % kSides][0] + ring[side % kSides][1];
    };
    int trend = 0;
    for (int side = 0; side < kSides; ++side) {
        const int change = markBefore(side + 1) - markBefore(side);
        // Clockwise, the marks 3, 2, 1, 0 change by -1 three times, and the jump of 3 back to the
        // start is left out, which gives -3. A mirrored symbol gives +3. The sum is the same from
        // whichever side it starts, so the ring need not be rotated first.
        trend += std::abs(change) == kFullMark ? 0 : change;
    }
    return trend > 0;
}

std::vector<int> modeWords(const ModeRing& ring, bool compact)
{
    constexpr int kMarkModules = 2;

    BitArray bits;
    for (const BitArray& side : ring) {
        for (int i = kMarkModules; i < side.size() - kMarkModules; ++i) {
            // In full-range symbols the reference grid crosses the middle of each side, and that
            // module carries no message bit.
            const bool onReferenceGrid = !compact && i == side.size() / 2;
            if (!onReferenceGrid)
                bits.append(side[i], 1);
        }
    }

    std::vector<int> words;
    BitReader reader(bits);
    while (const auto word = reader.read(kWordBits))
        words.push_back(*word);
    return words;
}

} // namespace

std::optional<SquareBullseye> orientBullseye(const BinaryImage& image, SquareBullseye eye)
{
    const ModeRing ring = sampleModeBits(image, eye);
    // Only the marks of three and of two have a dark corner module, so the side between them is
    // the one with both ends dark.
    const auto* top = std::ranges::find_if(ring, [](const BitArray& side) { return side[0] && side[side.size() - 1]; });
    if (top == ring.end())
        return std::nullopt;

    std::ranges::rotate(eye.corners, eye.corners.begin() + (top - ring.begin()));
    // Swapping left and right within the top and the bottom pair keeps the top side on top and
    // reverses the direction.
    if (isMirrored(ring))
        eye.corners = {eye.corners[1], eye.corners[0], eye.corners[3], eye.corners[2]};
    return eye;
}

std::optional<Format> extractParameters(const BinaryImage& image, const SquareBullseye& eye)
{
    const int layerBits = eye.compact ? 2 : 5;
    const int lengthBits = eye.compact ? 6 : 11;

    std::vector<int> words = modeWords(sampleModeBits(image, eye), eye.compact);
    // Layers and length fill 8 bits or 2 words in a compact symbol, and 16 bits or 4 words in a
    // full-range one. The other words are check words.
    const int checkCount = static_cast<int>(words.size()) - (layerBits + lengthBits) / kWordBits;
    if (!correctErrors({kGF16, checkCount}, words))
        return std::nullopt;

    const BitArray bits(words, kWordBits);
    BitReader reader(bits);
    // Both values are stored less one: the compact bits 01 001011 mean 2 layers and 12 codewords.
    const Format format{eye.compact, *reader.read(layerBits) + 1, *reader.read(lengthBits) + 1};
    return format.isValid() ? std::optional(format) : std::nullopt;
}

} // namespace skaldo::aztec
