#pragma once

#include "support/engine/render.h"

#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo::test {

/** The encoder's numbers for some symbol sizes. */
enum EncoderSize {
    kSize10x10 = 1,
    kSize12x12 = 2,
    kSize16x16 = 4,
    kSize24x24 = 8,
    kSize26x26 = 9,
    kSize40x40 = 12,
    kSize144x144 = 24,
    kSize8x18 = 25,
    kSize8x32 = 26,
    kSize12x36 = 28,
    kSize16x48 = 30,
};

/** Its numbers for all the sizes that the decoder knows too. */
inline std::vector<int> encoderSizes()
{
    std::vector<int> sizes(32);
    std::iota(sizes.begin(), sizes.end(), 1);
    sizes.insert(sizes.end(), {37, 39, 44, 45, 46, 47, 48});
    return sizes;
}

inline BitMatrix dataMatrix(std::string_view data, int size)
{
    return encodeModules(BARCODE_DATAMATRIX, data, {.option2 = size});
}

/** Two of them fill a codeword. */
inline std::string randomDigits(int count)
{
    std::minstd_rand random(count);
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

} // namespace skaldo::test
