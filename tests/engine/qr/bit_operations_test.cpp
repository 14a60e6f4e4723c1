/*
 * Checks the matrix and array helpers on inputs small enough to work out by hand. Each test
 * carries its objects through a chain of calls, so an expected value depends on the calls before
 * it.
 */
#include "engine/qr/bit_operations.h"

#include <gmock/gmock.h>

namespace skaldo::qr {
namespace {

TEST(QRBits, MatrixOperations)
{
    BitMatrix matrix(3, 2);
    BitMatrix_setRegion(matrix, {1, 0, 2, 2});
    EXPECT_EQ(BitMatrix_toString(matrix), "  X X \n  X X \n");
    EXPECT_EQ(BitArray_toString(BitMatrix_getRow(matrix, 1)), " .XX");
    EXPECT_EQ(BitMatrix_getTopLeftOnBit(matrix), (PointI{1, 0}));
    EXPECT_EQ(BitMatrix_getBottomRightOnBit(matrix), (PointI{2, 1}));
    EXPECT_EQ(BitMatrix_hashCode(matrix), 88718751u);

    BitMatrix_clear(matrix);
    EXPECT_EQ(BitMatrix_getTopLeftOnBit(matrix), std::nullopt);
    EXPECT_EQ(BitMatrix_getBottomRightOnBit(matrix), std::nullopt);
}

TEST(QRBits, ArrayOperations)
{
    BitArray bits;
    bits.append(0, 18);
    BitArray_appendBitArray(bits, bits);
    // The index picks a whole 32-bit word, not a starting bit: index 5 falls in word 0, so bits 0,
    // 30 and 31 come on.
    BitArray_setBulk(bits, 5, 0xC0000001);
    BitArray_setBulk(bits, 32, 0xFFFFFFF3);
    BitArray_flip(bits, 9);
    EXPECT_EQ(BitArray_toString(bits), " X....... .X...... ........ ......XX XX..");
    EXPECT_EQ(BitArray_getSizeInBytes(bits), 5);
    EXPECT_TRUE(BitArray_isRange(bits, 30, 34, true));
    EXPECT_FALSE(BitArray_isRange(bits, 30, 35, true));

    std::uint8_t bytes[2];
    // The first bit read becomes the highest of its byte: bits 25 to 32 are 00000111, which gives
    // 0x07.
    toBytes(bits, 17, bytes);
    EXPECT_THAT(bytes, testing::ElementsAre(0x00, 0x07));

    BitArray other = bits;
    BitArray_flip(other, 35);
    BitArray_xor(bits, other);
    EXPECT_TRUE(BitArray_isRange(bits, 0, 35, false) && bits[35]);
    BitArray_clear(other);
    EXPECT_TRUE(BitArray_isRange(other, 0, 36, false));
}

} // namespace
} // namespace skaldo::qr
