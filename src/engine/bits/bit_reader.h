#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace skaldo {

/** A string of bits, built by appending numbers with their most significant bit first. */
class BitArray {
public:
    BitArray() = default;

    /** The given number of bits of each word, in order. */
    template <typename Words>
    BitArray(const Words& words, int bitsPerWord)
    {
        for (const auto word : words)
            append(static_cast<std::uint32_t>(word), bitsPerWord);
    }

    /** Appends the lowest bits of the value. */
    void append(std::uint32_t value, int bitCount)
    {
        for (int bit = bitCount - 1; bit >= 0; --bit)
            bits_.push_back((value >> bit) & 1);
    }

    int size() const { return static_cast<int>(bits_.size()); }
    bool operator[](int index) const { return bits_[static_cast<std::size_t>(index)] != 0; }
    void set(int index, bool value = true) { bits_[static_cast<std::size_t>(index)] = value; }

private:
    std::vector<std::uint8_t> bits_;
};

/** Takes numbers of up to 31 bits from the front of a bit string that outlives it, and never reads past its end. */
class BitReader {
public:
    explicit BitReader(const BitArray& bits) : bits_(&bits) {}
    explicit BitReader(BitArray&&) = delete;

    int position() const { return position_; }
    int available() const { return bits_->size() - position_; }

    /** Nothing when fewer bits are left. */
    std::optional<int> peek(int bitCount) const
    {
        if (bitCount > available())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < bitCount; ++i)
            value = 2 * value + ((*bits_)[position_ + i] ? 1 : 0);
        return value;
    }

    /** When fewer bits are left, gives nothing and takes none. */
    std::optional<int> read(int bitCount)
    {
        const auto value = peek(bitCount);
        skip(bitCount);
        return value;
    }

    /** When fewer bits are left, answers false and takes none. */
    bool skip(int bitCount)
    {
        if (bitCount > available())
            return false;
        position_ += bitCount;
        return true;
    }

private:
    const BitArray* bits_;
    int position_ = 0;
};

} // namespace skaldo
