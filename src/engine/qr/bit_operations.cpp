/*
 * Provides whole-matrix and whole-array operations on bits: filling, searching, hashing, combining
 * and printing. The matrix searches rely on one byte per module, stored row after row, so a
 * position in the bytes converts directly to a column and a row.
 */
#include "engine/qr/bit_operations.h"

#include <algorithm>

namespace skaldo::qr {
namespace {

constexpr int kByteBits = 8;
constexpr int kWordBits = 32;

PointI positionOf(const BitMatrix& matrix, std::ptrdiff_t index)
{
    return {static_cast<int>(index % matrix.width()), static_cast<int>(index / matrix.width())};
}

} // namespace

void BitMatrix_setRegion(BitMatrix& matrix, const RectI& region)
{
    for (int y = region.top; y < region.bottom(); ++y) {
        for (int x = region.left; x < region.right(); ++x)
            matrix.set(x, y);
    }
}

void BitMatrix_clear(BitMatrix& matrix)
{
    matrix = BitMatrix(matrix.width(), matrix.height());
}

BitArray BitMatrix_getRow(const BitMatrix& matrix, int y)
{
    return {matrix.bytes().subspan(y * matrix.width(), matrix.width()), 1};
}

// Row order decides, so this is not the corner of a bounding box: with bits on at (5, 0) and (0,
// 3), the answer is (5, 0).
std::optional<PointI> BitMatrix_getTopLeftOnBit(const BitMatrix& matrix)
{
    const auto bits = matrix.bytes();
    const auto first = std::ranges::find(bits, 1);
    if (first == bits.end())
        return std::nullopt;
    return positionOf(matrix, first - bits.begin());
}

std::optional<PointI> BitMatrix_getBottomRightOnBit(const BitMatrix& matrix)
{
    const auto bits = matrix.bytes();
    const auto last = std::find(bits.rbegin(), bits.rend(), 1);
    if (last == bits.rend())
        return std::nullopt;
    // Turns the reverse iterator into a forward index: a hit at rbegin() gives the size less 1.
    return positionOf(matrix, bits.rend() - last - 1);
}

std::uint32_t BitMatrix_hashCode(const BitMatrix& matrix)
{
    constexpr std::uint32_t kFactor = 31;
    constexpr std::uint32_t kWidthFactor = 992;

    const int wordsPerRow = (matrix.width() + kWordBits - 1) / kWordBits;
    std::uint32_t hash = (kWidthFactor * matrix.width() + matrix.height()) * kFactor + wordsPerRow;
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            // Each group of 32 modules acts as one word with its first module as the lowest bit,
            // and a new row starts a new word. Overflow simply wraps, as the arithmetic is
            // unsigned.
            if (x % kWordBits == 0)
                hash *= kFactor;
            hash += static_cast<std::uint32_t>(matrix.get(x, y)) << (x % kWordBits);
        }
    }
    return hash;
}

std::string BitMatrix_toString(const BitMatrix& matrix)
{
    std::string text;
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            text += matrix.get(x, y) ? "X " : "  ";
        text += '\n';
    }
    return text;
}

int BitArray_getSizeInBytes(const BitArray& bits)
{
    return (bits.size() + kByteBits - 1) / kByteBits;
}

void BitArray_flip(BitArray& bits, int index)
{
    bits.set(index, !bits[index]);
}

void BitArray_clear(BitArray& bits)
{
    for (int i = 0; i < bits.size(); ++i)
        bits.set(i, false);
}

void BitArray_setBulk(BitArray& bits, int index, std::uint32_t word)
{
    // The index is rounded down to its word: 40 writes bits 32 to 63. Zeros in the word are
    // written too, and bits past the array's end are dropped.
    const int first = index - index % kWordBits;
    for (int i = first; i < std::min(first + kWordBits, bits.size()); ++i)
        bits.set(i, (word >> (i - first)) & 1);
}

bool BitArray_isRange(const BitArray& bits, int start, int end, bool value)
{
    // The end is exclusive, and an empty range counts as a match.
    for (int i = start; i < end; ++i) {
        if (bits[i] != value)
            return false;
    }
    return true;
}

void BitArray_appendBitArray(BitArray& bits, const BitArray& other)
{
    // Read afresh in the loop, the size would grow with each append to the same array, and the
    // loop would not end.
    const int count = other.size(); // the two may be one
    for (int i = 0; i < count; ++i)
        bits.append(other[i], 1);
}

void BitArray_xor(BitArray& bits, const BitArray& other)
{
    // The other array must be at least as long as this one.
    for (int i = 0; i < bits.size(); ++i)
        bits.set(i, bits[i] != other[i]);
}

void toBytes(const BitArray& bits, int bitOffset, std::span<std::uint8_t> bytes)
{
    BitReader reader(bits);
    reader.skip(bitOffset);
    // A read that yields no value stores 0, so the whole span is written.
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(reader.read(kByteBits).value_or(0));
}

std::string BitArray_toString(const BitArray& bits)
{
    std::string text;
    for (int i = 0; i < bits.size(); ++i) {
        // Nine set bits print as a space, eight X, a space and one X.
        if (i % kByteBits == 0)
            text += ' ';
        text += bits[i] ? 'X' : '.';
    }
    return text;
}

} // namespace skaldo::qr
