#pragma once

#include "engine/pdf417/patterns.h"

#include <array>
#include <optional>

namespace skaldo::pdf417 {

/** What the row indicators of a PDF417 symbol say about it. */
struct Dimensions {
    int rows;
    /** Of data, without the indicators. */
    int columns;
    int ecLevel;

    constexpr int checkCount() const { return 2 << ecLevel; }

    friend constexpr bool operator==(const Dimensions&, const Dimensions&) = default;
};

/** Which third of the dimensions a row indicator tells, in the order of the left indicator's clusters. */
enum class Subject { RowGroups, LevelAndRemainder, Columns };
constexpr int kSubjectCount = 3;

/** The codeword next to a start or stop pattern. It gives its row's number, and a third of the dimensions. */
struct RowIndicator {
    Side side;
    Codeword codeword;
    /** Of the pattern and the indicator together. */
    Segment extent{};

    int row() const;
    Subject subject() const;
    bool agreesWith(const Dimensions& dimensions) const;
};

/** The indicator beside the pattern that was found at this element, if it is clear and about as wide as the pattern. */
std::optional<RowIndicator> readIndicator(Side side, const Elements& elements, int index, const GuardPattern& pattern);

/** The indicator beside the first start pattern of a line. */
std::optional<RowIndicator> PDF_verifyStart(const Elements& elements);

/** The indicator beside the last stop pattern of a line. */
std::optional<RowIndicator> PDF_verifyStop(const Elements& elements);

inline std::optional<RowIndicator> findIndicator(Side side, const Elements& elements)
{
    return side == Side::Left ? PDF_verifyStart(elements) : PDF_verifyStop(elements);
}

/** Weighs what the indicators of many lines say. */
class DimensionVotes {
public:
    /** An indicator's value is 30 times its group of three rows, plus what it says. */
    static constexpr int kPayloads = 30;

    void PDF_getInfoFromIndicator(const RowIndicator& indicator);

    /** Nothing while a value rests on a single reading, or when no symbol can have these dimensions. */
    std::optional<Dimensions> settle() const;

private:
    std::array<float, kPayloads> rowsUpperVotes_{};
    std::array<float, 3> rowsLowerVotes_{};
    std::array<float, kPayloads / 3> ecLevelVotes_{};
    std::array<float, kPayloads> columnVotes_{};
};

} // namespace skaldo::pdf417
