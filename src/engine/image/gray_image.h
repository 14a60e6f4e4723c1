/*
 * Separates the ownership of pixels from access to them. Plane allocates its memory, keeps its
 * rows tightly packed and releases the memory when it is destroyed; PlaneView holds just a
 * pointer, a size and a stride, and must not outlive the memory it points into. Plane's row and
 * pixel accessors go through a short-lived view, so both types share the same address arithmetic
 * and assertions.
 */
#pragma once

#include "engine/geometry/rect.h"
#include "engine/image/pixel_memory.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace skaldo {

/** A rectangle of pixels that someone else owns. Like a span it is cheap to copy, and its accessors do not check. */
template <typename Pixel>
class PlaneView {
public:
    PlaneView() = default;
    PlaneView(Pixel* pixels, int width, int height) : PlaneView(pixels, width, height, width) {}
    PlaneView(Pixel* pixels, int width, int height, std::ptrdiff_t stride)
        : pixels_(pixels), width_(width), height_(height), stride_(stride)
    {
    }

    /** A writable view serves wherever a read-only one does. */
    template <typename Writable>
        requires(std::is_same_v<const Writable, Pixel> && !std::is_const_v<Writable>)
    PlaneView(const PlaneView<Writable>& other) : PlaneView(other.data(), other.width(), other.height(), other.stride())
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    /** Pixels from the start of one row to the start of the next. */
    std::ptrdiff_t stride() const { return stride_; }
    Pixel* data() const { return pixels_; }
    RectI bounds() const { return {0, 0, width_, height_}; }
    bool empty() const { return bounds().empty(); }
    bool contains(int x, int y) const { return bounds().contains({x, y}); }

    std::span<Pixel> row(int y) const
    {
        assert(y >= 0 && y < height_);
        return {pixels_ + y * stride_, static_cast<std::size_t>(width_)};
    }

    Pixel& operator()(int x, int y) const
    {
        assert(contains(x, y));
        return pixels_[y * stride_ + x];
    }

    /** The part of the area that lies inside this view. */
    PlaneView cropped(const RectI& area) const
    {
        const RectI inside = intersection(area, bounds());
        // The stride is kept, so the crop shares the original rows. In a view with a stride of
        // 640, an area at left 10, top 2 starts 2 * 640 + 10 = 1290 pixels in.
        return {pixels_ + inside.top * stride_ + inside.left, inside.width, inside.height, stride_};
    }

private:
    Pixel* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
};

/** Owns a rectangle of pixels, in rows without padding. A copy is made explicitly, from a view. */
template <typename Pixel>
class Plane {
    // The memory is released as raw bytes, without running a destructor for the pixels.
    static_assert(std::is_trivially_destructible_v<Pixel>);

public:
    Plane() = default;

    /** Leaves the pixels uninitialised. */
    Plane(int width, int height)
        : memory_(allocatePixelMemory(sizeof(Pixel) * width * height)), width_(width), height_(height)
    {
        // Starts the pixels' lifetimes; for plain integers it writes no value, so they must be
        // written before they are read.
        std::uninitialized_default_construct_n(data(), pixels().size());
    }

    Plane(int width, int height, Pixel value) : Plane(width, height) { std::ranges::fill(pixels(), value); }

    // Copies row by row because the source may have a stride wider than its rows, while the copy
    // has none.
    explicit Plane(PlaneView<const Pixel> source) : Plane(source.width(), source.height())
    {
        for (int y = 0; y < height_; ++y)
            std::ranges::copy(source.row(y), row(y).begin());
    }

    // The members first take their defaults, so the assignment finds null memory to replace.
    // Declaring the moves also removes the implicit copies.
    Plane(Plane&& other) noexcept { *this = std::move(other); }

    Plane& operator=(Plane&& other) noexcept
    {
        // Releases the old block and takes over the deleter too, which carries the size and offset
        // that belong to the new one.
        memory_ = std::move(other.memory_);
        // Zeroed along with the height so that the plane moved from reads as empty, in step with
        // its null memory.
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        return *this;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    RectI bounds() const { return {0, 0, width_, height_}; }
    bool empty() const { return bounds().empty(); }
    bool contains(int x, int y) const { return bounds().contains({x, y}); }

    PlaneView<Pixel> view() { return {data(), width_, height_}; }
    PlaneView<const Pixel> view() const { return {data(), width_, height_}; }
    // Only a named plane converts to a writable view. A temporary still converts to a read-only
    // one, which is valid until the end of the full expression.
    operator PlaneView<Pixel>() & { return view(); }
    operator PlaneView<const Pixel>() const { return view(); }

    // The width is widened first so that the product is not computed in int.
    std::span<Pixel> pixels() { return {data(), static_cast<std::size_t>(width_) * height_}; }
    std::span<const Pixel> pixels() const { return {data(), static_cast<std::size_t>(width_) * height_}; }
    std::span<Pixel> row(int y) { return view().row(y); }
    std::span<const Pixel> row(int y) const { return view().row(y); }
    Pixel& operator()(int x, int y) { return view()(x, y); }
    const Pixel& operator()(int x, int y) const { return view()(x, y); }

private:
    // Const yet returns writable pixels; the public const overloads put the const back.
    Pixel* data() const { return static_cast<Pixel*>(memory_.get()); }

    PixelMemory memory_;
    int width_ = 0;
    int height_ = 0;
};

/** Luminance: 0 is black, 255 white. */
using GrayImage = Plane<std::uint8_t>;
using GrayView = PlaneView<const std::uint8_t>;
using MutableGrayView = PlaneView<std::uint8_t>;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 255;

} // namespace skaldo
