#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace skaldo::isbt128 {

constexpr int kDonationNumber = 1;
constexpr int kCompoundMessage = 23;

/** A content's length: `base`, and for a variable one `unit` more times a count that the base holds. */
struct ContentLength {
    std::size_t base = 0;
    std::size_t countStart = 0;
    std::size_t countDigits = 0;
    std::size_t unit = 0;
};

struct IsbtDataIdentifier {
    /** The standard's number of the data structure. */
    int number;
    std::string_view identifier;
    ContentLength length;
    /** A regular expression for the content. */
    const char* pattern;
};

/** All data structures, by ascending number from 1. */
std::span<const IsbtDataIdentifier> dataIdentifiers();

bool hasValidCoding(const IsbtDataIdentifier& kind, std::string_view content);

/** The numbers of the structures that follow a compound message, in order. None for an unknown reference. */
std::vector<int> ExpStructsIsbt023(std::string_view reference);

} // namespace skaldo::isbt128
