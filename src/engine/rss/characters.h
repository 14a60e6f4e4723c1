#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The arithmetic of DataBar characters. Their elements count from 1, so the first one is odd.

namespace skaldo::rss {

/** The characters whose odd elements have one number of modules. */
struct CharacterGroup {
    int oddModules;
    int widestOdd;
    int widestEven;
    /** How many values the less significant elements, odd or even, can take. */
    int combinations;
    int firstValue;
};

enum class Parity { Odd, Even };

struct CharacterSet {
    int modules;
    /** Which elements are the more significant ones. */
    Parity major;
    /** Which elements include one of a single module. Where the odd ones do, the first has four modules at most. */
    Parity withNarrow;
    std::span<const CharacterGroup> groups;
};

struct Character {
    int value;
    /** The elements' modules, weighted 1, 3, 9 and so on. */
    int weightedSum;
    /** The value of the finder pattern beside it, if it has one. */
    int finder = 0;

    friend bool operator==(const Character&, const Character&) = default;
};

/**
 * The rank of a pattern among all with as many elements and modules, none wider than `widest` and, unless
 * `narrowFree`, at least one of a single module.
 */
int nkDcd(std::span<const int> modules, int widest, bool narrowFree);

/** Takes the modules of up to 14 elements. */
std::optional<Character> decodeCharacter(std::span<const int> modules, const CharacterSet& set);

/**
 * Works back from an element whose modules are known, the one after the last, through the sums of neighbouring widths,
 * which ink spread leaves unchanged. There is one more width than there are modules. False when an element gets none.
 */
bool measureModules(std::span<const int> widths, float module, int anchorModules, std::span<int> modules);

/** The checksum weight of the element with so many weighted elements before it. */
constexpr int elementWeight(int position, int modulus)
{
    int weight = 1;
    for (int i = 0; i < position; ++i)
        weight = 3 * weight % modulus;
    return weight;
}

/** Application identifier 01, the 13 digits of the number, and their check digit. Nothing for a longer number. */
std::optional<std::string> itemElementString(std::int64_t number);

} // namespace skaldo::rss
