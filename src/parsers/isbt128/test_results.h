#pragma once

#include <array>
#include <string_view>

namespace skaldo::isbt128 {

enum class TestResult { NotTested = 0, Negative = 1, Positive = 2 };

/** The names of two tests whose results share a digit. */
struct TestPair {
    std::string_view first;
    std::string_view second;
};

struct NamedResult {
    std::string_view name;
    TestResult result;
};

/** The digit is three times the first result plus the second, or 9 for no information on either. */
constexpr std::array<NamedResult, 2> decodeResults(const TestPair& tests, int digit)
{
    constexpr int kResultCount = 3;
    constexpr int kNoInformation = 9;
    const int results = digit == kNoInformation ? 0 : digit;
    return {{{tests.first, static_cast<TestResult>(results / kResultCount)},
             {tests.second, static_cast<TestResult>(results % kResultCount)}}};
}

} // namespace skaldo::isbt128
