#pragma once

#include "engine/oned/line_samples.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace skaldo {

/** Element widths are in tenths of a sample. */
constexpr float kWidthUnitsPerSample = 10;

/**
 * The widths of the bars and spaces along a line, read from either end. Every width is at least 1. The first and the
 * last element are cut off by the ends of the line. Like a span it is cheap to copy, and its accessors do not check.
 */
class Elements {
public:
    Elements() = default;
    /** There is one more edge than there are widths; an edge is a fractional index into the samples. */
    Elements(std::span<const std::uint16_t> widths, std::span<const float> edges, bool firstIsSpace, TQPointF origin,
             TQPointF displacement)
        : widths_(widths.data()),
          edges_(edges.data()),
          size_(static_cast<int>(widths.size())),
          firstIsSpace_(firstIsSpace),
          origin_(origin),
          displacement_(displacement)
    {
        assert(edges.size() == widths.size() + 1);
    }

    int size() const { return size_; }
    bool isReversed() const { return direction_ < 0; }

    int operator[](int index) const
    {
        assert(index >= 0 && index < size_);
        return widths_[index * direction_];
    }

    bool isSpace(int index) const { return (index % 2 == 0) == firstIsSpace_; }

    /** Where in the image an element begins; edge(size()) is where the last one ends. */
    TQPointF edge(int index) const
    {
        assert(index >= 0 && index <= size_);
        return origin_ + displacement_ * edges_[index * direction_];
    }

    /** Whether an element begins where the line does, which cuts it off: how far it goes on before is not known. */
    bool beginsTheLine(int index) const
    {
        assert(index >= 0 && index < size_);
        return edges_[index * direction_] == edges_[0];
    }

    float toPixels(float width) const { return width * length(displacement_) / kWidthUnitsPerSample; }

    int sum(int first, int count) const
    {
        int total = 0;
        for (int i = 0; i < count; ++i)
            total += (*this)[first + i];
        return total;
    }

    /** N widths; with a stride of 2, those of one colour. */
    template <std::size_t N>
    std::array<int, N> take(int first, int stride = 1) const
    {
        std::array<int, N> widths{};
        for (std::size_t i = 0; i < N; ++i)
            widths[i] = (*this)[first + static_cast<int>(i) * stride];
        return widths;
    }

    /** The same elements, seen from the other end of the line. */
    Elements reversed() const
    {
        Elements other = *this;
        if (size_ > 0) {
            other.widths_ += (size_ - 1) * direction_;
            other.edges_ += size_ * direction_;
            other.direction_ = -direction_;
            other.firstIsSpace_ = isSpace(size_ - 1);
        }
        return other;
    }

    /** The same elements with bars and spaces exchanged, for a symbol that is light on dark. */
    Elements inverted() const
    {
        Elements other = *this;
        other.firstIsSpace_ = !firstIsSpace_;
        return other;
    }

    std::array<Elements, 2> bothWays() const { return {*this, reversed()}; }

private:
    friend class KeptElements;

    const std::uint16_t* widths_ = nullptr;
    const float* edges_ = nullptr;
    int size_ = 0;
    std::ptrdiff_t direction_ = 1;
    bool firstIsSpace_ = true;
    TQPointF origin_;
    TQPointF displacement_;
};

/** A copy of a list of elements, which stays valid after the next cut. It stops allocating after the longest list. */
class KeptElements {
public:
    /** Keeps a copy of a list as it was cut, read from its start, and gives that. */
    Elements keep(const Elements& elements);
    Elements elements() const { return {widths_, edges_, firstIsSpace_, origin_, displacement_}; }

private:
    std::vector<std::uint16_t> widths_;
    std::vector<float> edges_{0};
    bool firstIsSpace_ = true;
    TQPointF origin_;
    TQPointF displacement_;
};

/**
 * Samples to either side of one that the long mean of edge mode takes in, where a module is this many samples wide. An
 * edge is placed where the grey crosses that mean.
 */
int edgeModeLongReach(float module);

/** How edges are found in edge mode. */
struct EdgeOptions {
    /** The expected module width in samples, at either end of the line. */
    float moduleStart = 1;
    float moduleEnd = 1;
    /** Ignores a bar that is no darker, and a space that is no lighter, than its wider surroundings. */
    bool wide = false;
};

/** Cuts sampled lines into bars and spaces. It stops allocating after the longest line. */
class ElementCutter {
public:
    /**
     * Cuts where the values cross the threshold, or at their edges for kEdgeMode. A line that is too short gives no
     * elements. What it returns is valid until the next cut.
     */
    Elements ONED_extractElements(const LineSamples& samples, float threshold, const EdgeOptions& options = {});

private:
    void cutAtThreshold(std::span<const float> values, float threshold);
    void cutAtEdges(std::span<const float> values, const EdgeOptions& options);
    void measureRelief(std::span<const float> values, const EdgeOptions& options);
    bool standsOut(float from, float to, float sign) const;
    int nextEdgeRelief(int from, int end, float side) const;
    /** Whether the grey runs the other way across a sample than its relief says, as it does just ahead of an edge. */
    bool echoesAnEdgeAhead(int index) const;

    std::vector<std::uint16_t> widths_;
    std::vector<float> edges_;
    bool firstIsSpace_ = true;

    /** For a threshold: per sample, whether it is lighter, and where the samples cross it. */
    std::vector<std::uint8_t> isLight_;
    std::vector<int> crossings_;
    std::vector<double> runningSums_;
    int sumsPadding_ = 0;
    float firstModule_ = 1;
    /** Samples per sample, 0 where the module width is taken as constant. */
    float moduleChange_ = 0;
    /** Per sample, how much lighter it is than its neighbourhood. */
    std::vector<float> relief_;
    /** Per sample, whether its relief is that of a rising or a falling edge. */
    std::vector<std::uint8_t> edgeFlags_;
    /** For EdgeOptions::wide: the mean around each sample, and the mean of its wider surroundings. */
    std::vector<float> shortMeans_;
    std::vector<float> wideMeans_;
};

} // namespace skaldo
