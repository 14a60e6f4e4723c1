/*
 * Builds the power and logarithm tables of the Galois fields at compile time, by multiplying 1 by
 * a generator again and again until each nonzero element has its exponent.
 */
#include "engine/rs/galois_field.h"

#include <array>
#include <bit>

namespace skaldo {
namespace {

template <unsigned Size>
struct Tables {
    template <typename TimesGenerator>
    constexpr explicit Tables(TimesGenerator timesGenerator)
    {
        unsigned element = 1;
        for (unsigned exponent = 0; exponent < kOrder; ++exponent) {
            // Stored twice so that a sum of two logarithms needs no reduction: in GF(16) the
            // largest, 14 + 14 = 28, is within the 30 entries. Zero has no logarithm, and its
            // entry just stays 0.
            powers[exponent] = powers[exponent + kOrder] = static_cast<std::uint16_t>(element);
            logarithms[element] = static_cast<std::uint16_t>(exponent);
            element = timesGenerator(element);
        }
    }

    constexpr GaloisField field() const { return {powers, logarithms}; }

    static constexpr unsigned kOrder = Size - 1;
    std::array<std::uint16_t, 2 * kOrder> powers{};
    std::array<std::uint16_t, Size> logarithms{};
};

/** Bit i of the polynomial is the coefficient of x^i. */
template <unsigned Polynomial>
constexpr Tables<std::bit_floor(Polynomial)> kBinaryTables([](unsigned element) {
    // Doubling multiplies by x. With 0x13, 8 becomes 16, which overflows four bits and is reduced
    // to 16 ^ 19 = 3.
    return 2 * element < std::bit_floor(Polynomial) ? 2 * element : (2 * element) ^ Polynomial;
});

// The prime must have 3 as a primitive root, as 113 and 929 do.
template <unsigned Prime>
constexpr Tables<Prime> kPrimeTables([](unsigned element) { return 3 * element % Prime; });

} // namespace

constexpr GaloisField kGF16 = kBinaryTables<0x13>.field();
constexpr GaloisField kGF64 = kBinaryTables<0x43>.field();
constexpr GaloisField kGF256 = kBinaryTables<0x12D>.field();
constexpr GaloisField kGF256QR = kBinaryTables<0x11D>.field();
constexpr GaloisField kGF1024 = kBinaryTables<0x409>.field();
constexpr GaloisField kGF4096 = kBinaryTables<0x1069>.field();
constexpr GaloisField kGF113 = kPrimeTables<113>.field();
constexpr GaloisField kGF929 = kPrimeTables<929>.field();

} // namespace skaldo
