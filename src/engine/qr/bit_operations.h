#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/bits/bit_reader.h"
#include "engine/geometry/rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Operations on many bits at once. Positions and ranges must lie inside the container. A word holds 32 bits, the first
// of them in its least significant place.

namespace skaldo::qr {

void BitMatrix_setRegion(BitMatrix& matrix, const RectI& region);
void BitMatrix_clear(BitMatrix& matrix);
BitArray BitMatrix_getRow(const BitMatrix& matrix, int y);

/** The first and the last set bit, row after row. */
std::optional<PointI> BitMatrix_getTopLeftOnBit(const BitMatrix& matrix);
std::optional<PointI> BitMatrix_getBottomRightOnBit(const BitMatrix& matrix);

std::uint32_t BitMatrix_hashCode(const BitMatrix& matrix);

/** "X " for a set bit and two spaces for a clear one, a line a row. */
std::string BitMatrix_toString(const BitMatrix& matrix);

int BitArray_getSizeInBytes(const BitArray& bits);
void BitArray_flip(BitArray& bits, int index);
void BitArray_clear(BitArray& bits);

/** Replaces the word that holds the index, as far as the array reaches. */
void BitArray_setBulk(BitArray& bits, int index, std::uint32_t word);

/** Whether every bit from start to just before end has the value. */
bool BitArray_isRange(const BitArray& bits, int start, int end, bool value);

void BitArray_appendBitArray(BitArray& bits, const BitArray& other);

/** The two have the same size. */
void BitArray_xor(BitArray& bits, const BitArray& other);

/** Fills the bytes with the bits from the offset on, most significant first. */
void toBytes(const BitArray& bits, int bitOffset, std::span<std::uint8_t> bytes);

/** "X" for a set bit and "." for a clear one, with a space before each group of eight. */
std::string BitArray_toString(const BitArray& bits);

} // namespace skaldo::qr
