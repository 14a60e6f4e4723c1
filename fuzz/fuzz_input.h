#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace skaldo::test {

/** Takes values from the front of a fuzzer's input; past its end they are the smallest allowed. */
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }

    /** At most that many bytes. */
    std::span<const std::uint8_t> take(std::size_t count)
    {
        const auto taken = rest_.first(std::min(count, rest_.size()));
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

    /** Uses one byte for a range of up to 256 values, else two. */
    int number(int lowest, int highest)
    {
        const int range = highest - lowest + 1;
        int value = 0;
        for (const std::uint8_t byte : take(range <= 256 ? 1 : 2))
            value = 256 * value + byte;
        return lowest + value % range;
    }

    bool flag() { return number(0, 1) == 1; }

    std::span<const std::uint8_t> restAsBytes() { return take(rest_.size()); }

    std::string_view restAsText()
    {
        const auto bytes = restAsBytes();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    template <typename Number = int>
    std::vector<Number> restAsNumbers(int lowest, int highest)
    {
        std::vector<Number> numbers;
        while (!empty())
            numbers.push_back(static_cast<Number>(number(lowest, highest)));
        return numbers;
    }

private:
    std::span<const std::uint8_t> rest_;
};

/** Makes a broken promise a finding, in every kind of build. */
inline void require(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "does not hold: %s\n", promise);
    std::abort();
}

} // namespace skaldo::test
