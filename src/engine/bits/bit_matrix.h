#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace skaldo {

/** The modules of a matrix symbol; true is dark. The accessors do not check their position. */
class BitMatrix {
public:
    BitMatrix() = default;
    BitMatrix(int width, int height) : width_(width), height_(height), bits_(static_cast<std::size_t>(width) * height)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    bool get(int x, int y) const { return bits_[index(x, y)] != 0; }
    void set(int x, int y, bool dark = true) { bits_[index(x, y)] = dark; }
    void flip(int x, int y) { set(x, y, !get(x, y)); }

    /** One byte a module, 0 or 1, row after row. */
    std::span<const std::uint8_t> bytes() const { return bits_; }

    /** Mirrored about the main diagonal. */
    BitMatrix transposed() const
    {
        BitMatrix mirror(height_, width_);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                mirror.set(y, x, get(x, y));
        }
        return mirror;
    }

    friend bool operator==(const BitMatrix&, const BitMatrix&) = default;

private:
    std::size_t index(int x, int y) const
    {
        assert(contains(x, y));
        return static_cast<std::size_t>(y) * width_ + x;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bits_;
};

} // namespace skaldo
