#pragma once

#include "engine/oned/two_widths.h"

namespace skaldo::code25 {

/** Where a digit's five elements are, two of which are wide. */
enum class Layout {
    Interleaved, /**< one digit in five bars, the next in the spaces between them */
    Bars,        /**< in five bars; the spaces carry nothing */
    Matrix,      /**< in three bars and two spaces, followed by a gap */
    Coop,        /**< the same with other patterns */
};

/** The elements from one character to the next. */
constexpr int pitchOf(Layout layout)
{
    return layout == Layout::Interleaved || layout == Layout::Bars ? 10 : 6;
}

/** Gathers the digits between a start and a stop. */
class DigitRun {
public:
    DigitRun(Layout layout, bool allowIata) : layout_(layout), allowIata_(allowIata) {}

    /** False when there is no character here that goes with the earlier ones. */
    bool add(const Elements& elements, int at);

    const std::string& digits() const { return digits_; }
    /** Whether a digit could be read only with wider tolerances, so that it takes a check digit to trust the run. */
    bool isRescued() const { return rescued_; }
    float narrowWidth() const { return narrowWidth_; }
    /**
     * Whether the wide spaces of the digit pairs exceed the narrow ones by as much as the wide bars exceed the narrow
     * bars. Ink spread and blur widen the one kind of element as much as they narrow the other, which leaves those
     * differences alike; the narrow spaces of digits in the bars alone, which noise has made uneven, differ far less.
     */
    bool hasEvenExcess() const;
    /**
     * The narrow module of the first and of the last character: the mean of their narrow bars and spaces, which the
     * threshold of a line shifts against each other, and which, unlike the outermost bars, a line does not clip.
     */
    float firstModule() const { return firstModule_; }
    float lastModule() const { return lastModule_; }

private:
    bool C25_checkChar(const Elements& elements, int at, float tolerance);

    Layout layout_;
    bool allowIata_;
    int referenceWidth_ = 0;
    std::string digits_;
    bool rescued_ = false;
    float narrowWidth_ = std::numeric_limits<float>::max();
    float barExcess_ = 0;
    float spaceExcess_ = 0;
    float firstModule_ = 0;
    float lastModule_ = 0;
};

} // namespace skaldo::code25
