#pragma once

#include "engine/oned/elements.h"

#include <array>
#include <optional>

// Recognises what begins at an element of a line. Each check takes any index, and finds nothing unless that is a bar
// and all of its elements lie on the line. Edge-to-edge sums are compared, which cancels ink spread.

namespace skaldo::pdf417 {

/** Of a codeword, and of the start and stop patterns as far as they are measured. */
constexpr int kCodewordElements = 8;
constexpr int kCodewordModules = 17;

// Modules by which an edge sum of a start or stop pattern may be off.
constexpr float tolleranceCheckStart = 1.0f;
constexpr float tolleranceVerifyStart = 1.2f;
constexpr float tolleranceExpandStart = 1.3f;

/** What a pattern's score grows by for each module that an edge sum is off a whole number. */
constexpr float kRoundingPenalty = 0.4f;

/** As the symbol is read: the start pattern is on the left, and the stop pattern on the right. */
enum class Side { Left, Right };

/** A start or stop pattern. */
struct GuardPattern {
    Segment extent;
    /** 1 when perfect; lower is better. */
    float score;
    /** Of 17 modules, in the units of the elements. */
    int width;
};

struct Codeword {
    int value;
    /** 0, 1 or 2 for the clusters 0, 3 and 6; the rows of a symbol use them in turn. */
    int cluster;
    /** 1 when perfect; lower is better. */
    float score = 1;
    /** In the units of the elements. */
    int width = 0;
};

std::optional<GuardPattern> PDF_checkStart(const Elements& elements, int index, float tolerance);

/** The last space and bar may be damaged or missing. The extent ends where that space should. */
std::optional<GuardPattern> PDF_checkStop(const Elements& elements, int index, float tolerance);

inline std::optional<GuardPattern> checkGuard(Side side, const Elements& elements, int index, float tolerance)
{
    return side == Side::Left ? PDF_checkStart(elements, index, tolerance) : PDF_checkStop(elements, index, tolerance);
}

std::optional<Codeword> PDF_getSymbol(const Elements& elements, int index);

/** The codeword with exactly these widths in modules, which add up to 17. */
std::optional<Codeword> codewordOf(const std::array<int, kCodewordElements>& modules);

/** The widths of a pattern that is written with one decimal digit for each. */
template <std::size_t N>
constexpr std::array<int, N> widthsOf(int digits)
{
    std::array<int, N> widths{};
    for (std::size_t i = N; i-- > 0; digits /= 10)
        widths[i] = digits % 10;
    return widths;
}

inline bool liesOnLine(const Elements& elements, int first, int count)
{
    return first >= 0 && first <= elements.size() - count;
}

inline bool canBeginPattern(const Elements& elements, int first, int count)
{
    return liesOnLine(elements, first, count) && !elements.isSpace(first);
}

/**
 * The first test of PDF_checkStart and PDF_checkStop past canBeginPattern, which the two share: within any tolerance,
 * the sum with their wide first bar is well above the next one. Nearly every position of a line is tried, and most
 * fail here.
 */
inline bool opensWithWideBar(const Elements& elements, int index)
{
    return 2 * (elements[index] + elements[index + 1]) >= 3 * (elements[index + 1] + elements[index + 2]);
}

} // namespace skaldo::pdf417
