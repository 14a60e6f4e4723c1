/*
 * Describes the pieces of a symbol as compile-time tables of guards and digits. A layout adds up
 * the elements and modules of its kinds, and the edge check divides a measured width by that
 * module total to get the module size. It then walks the kinds in order, advancing by each one's
 * elements to find the digits.
 */
#pragma once

#include <array>
#include <span>

namespace skaldo::upcean {

/** A guard pattern, or a digit. */
struct Kind {
    int elements;
    int modules;

    /** Of a guard: only the last bar of the add-on's start is more than one module wide. */
    constexpr int modulesOf(int element) const { return element == elements - 1 ? modules - elements + 1 : 1; }

    // Digits are told from guards by their counts alone, so no guard may have 4 elements and 7
    // modules.
    friend constexpr bool operator==(Kind, Kind) = default;
};

constexpr Kind kNormalGuard{3, 3};
constexpr Kind kCenterGuard{5, 5};
constexpr Kind kUpcEEndGuard{6, 6};
constexpr Kind kAddOnStart{3, 4};
constexpr Kind kAddOnSeparator{2, 2};
constexpr Kind kDigit{4, 7};

constexpr std::size_t kMaxKinds = 10;
// Reached by UPC-E: 3 + 6 * 4 + 6. Fixed arrays are sized by it, so a longer layout must raise it.
constexpr std::size_t kMaxElements = 33;

/** What is read in one piece: half a symbol, a UPC-E symbol or an add-on. */
struct Layout {
    constexpr explicit Layout(std::span<const Kind> layoutKinds) : kinds(layoutKinds)
    {
        for (const Kind kind : kinds) {
            elements += kind.elements;
            modules += kind.modules;
        }
    }

    // A view only: the array of kinds must outlive the layout.
    std::span<const Kind> kinds;
    int elements = 0;
    int modules = 0;
};

inline constexpr std::array kUpcEKinds{kNormalGuard, kDigit, kDigit, kDigit, kDigit, kDigit, kDigit, kUpcEEndGuard};
inline constexpr std::array kEan13LeftKinds{kNormalGuard, kDigit, kDigit, kDigit, kDigit, kDigit, kDigit, kCenterGuard};
inline constexpr std::array kEan13RightKinds{kCenterGuard, kDigit, kDigit, kDigit,
                                             kDigit,       kDigit, kDigit, kNormalGuard};
inline constexpr std::array kEan8LeftKinds{kNormalGuard, kDigit, kDigit, kDigit, kDigit, kCenterGuard};
inline constexpr std::array kEan8RightKinds{kCenterGuard, kDigit, kDigit, kDigit, kDigit, kNormalGuard};
inline constexpr std::array kAddOn5Kinds{kAddOnStart,     kDigit, kAddOnSeparator, kDigit, kAddOnSeparator, kDigit,
                                         kAddOnSeparator, kDigit, kAddOnSeparator, kDigit};
inline constexpr std::array kAddOn2Kinds{kAddOnStart, kDigit, kAddOnSeparator, kDigit};

inline constexpr Layout kUpcE(kUpcEKinds);
inline constexpr Layout kEan13Left(kEan13LeftKinds);
inline constexpr Layout kEan13Right(kEan13RightKinds);
inline constexpr Layout kEan8Left(kEan8LeftKinds);
inline constexpr Layout kEan8Right(kEan8RightKinds);
inline constexpr Layout kAddOn5(kAddOn5Kinds);
inline constexpr Layout kAddOn2(kAddOn2Kinds);

} // namespace skaldo::upcean
