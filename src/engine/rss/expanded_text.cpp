#include "engine/rss/expanded_text.h"

#include "engine/bits/bit_reader.h"
#include "engine/rss/characters.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace skaldo::rss {
namespace {

constexpr int kBitsPerCharacter = 12;
constexpr char kGroupSeparator = '\x1d';

// General-purpose data

enum class Mode { Numeric, Alphanumeric, Iso646 };

/** Codes of one length with successive values. Each stands for one of the characters, or only changes the mode. */
struct CodeRange {
    int bits;
    int first;
    std::string_view characters;
    Mode next;
};

// The latches into and out of the numeric mode are all zeros. One more leads from either text mode to the other.
constexpr int kNumericLatchBits = 3;
constexpr int kAlphanumericLatchBits = 4;
constexpr int kTextLatchBits = 5;
constexpr int kTextLatch = 0b00100;

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr CodeRange kAlphanumericCodes[] = {
    {kNumericLatchBits, 0, "", Mode::Numeric},
    {kTextLatchBits, kTextLatch, "", Mode::Iso646},
    {5, 5, kDigits, Mode::Alphanumeric},
    {5, 15, "\x1d", Mode::Numeric},
    {6, 32, kCapitals, Mode::Alphanumeric},
    {6, 58, "*,-./", Mode::Alphanumeric},
    {6, 63, "^", Mode::Numeric},
};

constexpr CodeRange kIso646Codes[] = {
    {kNumericLatchBits, 0, "", Mode::Numeric},
    {kTextLatchBits, kTextLatch, "", Mode::Alphanumeric},
    {5, 5, kDigits, Mode::Iso646},
    {5, 15, "\x1d", Mode::Numeric},
    {7, 64, kCapitals, Mode::Iso646},
    {7, 90, "abcdefghijklmnopqrstuvwxyz", Mode::Iso646},
    {8, 232, "!\"%&'()*+,-./:;<=>?_ ", Mode::Iso646},
    {8, 253, "^", Mode::Numeric},
};
constexpr int kLongestCode = 8;

/** Each of these appends what the next code stands for and answers the mode after it, or nothing if there is none. */
std::optional<Mode> readCode(BitReader& bits, std::span<const CodeRange> codes, std::string& text)
{
    for (const CodeRange& range : codes) {
        const int index = bits.peek(range.bits).value_or(-1) - range.first;
        if (index >= 0 && index < std::max<int>(static_cast<int>(range.characters.size()), 1)) {
            bits.skip(range.bits);
            text += range.characters.substr(index, 1);
            return range.next;
        }
    }
    return std::nullopt;
}

std::optional<Mode> readNumeric(BitReader& bits, std::string& text)
{
    constexpr std::string_view kSymbols = "0123456789\x1d";
    constexpr int kRadix = kSymbols.size();
    constexpr int kSingleBits = 4;
    constexpr int kPairBits = 7;
    constexpr int kFirstPair = 8;

    if (bits.peek(kAlphanumericLatchBits) == 0) {
        bits.skip(kAlphanumericLatchBits);
        return Mode::Alphanumeric;
    }
    if (const auto pair = bits.read(kPairBits)) {
        text += kSymbols[(*pair - kFirstPair) / kRadix];
        text += kSymbols[(*pair - kFirstPair) % kRadix];
        return Mode::Numeric;
    }
    // Where no pair fits any more, a last digit stands alone.
    if (const auto single = bits.peek(kSingleBits); single && *single <= kRadix)
        text += kSymbols[*single - 1];
    return std::nullopt;
}

/** Whether the rest only switches back and forth between the alphanumeric and the ISO 646 mode. */
bool isPadding(BitReader bits)
{
    while (bits.peek(kTextLatchBits) == kTextLatch)
        bits.skip(kTextLatchBits);
    return bits.available() < kTextLatchBits;
}

/**
 * FNC1 returns to the numeric mode by itself, but some encoders follow it with a latch to that mode. With the first
 * bit of the next digits, this looks like a latch away from it, which is no way to begin an application identifier.
 */
void skipNeedlessLatch(BitReader& bits)
{
    BitReader ahead = bits;
    if (ahead.read(kAlphanumericLatchBits) == 0 && !isPadding(ahead))
        bits.skip(kNumericLatchBits);
}

std::optional<std::string> readGeneralPurpose(BitReader& bits)
{
    std::string text;
    for (std::optional mode = Mode::Numeric; mode;) {
        if (mode == Mode::Numeric) {
            mode = readNumeric(bits, text);
            continue;
        }
        mode =
            mode == Mode::Alphanumeric ? readCode(bits, kAlphanumericCodes, text) : readCode(bits, kIso646Codes, text);
        if (mode == Mode::Numeric && text.ends_with(kGroupSeparator))
            skipNeedlessLatch(bits);
    }
    // Anything shorter is padding that the end of the symbol has cut off.
    if (bits.available() >= kLongestCode)
        return std::nullopt;
    if (text.ends_with(kGroupSeparator))
        text.pop_back();
    return text;
}

// The compressed fields that may come first

constexpr int kThreeDigitBits = 10;
constexpr int kThreeDigitValues = 1000;
/** The first digit of a trade item that is sold by measure. */
constexpr int kVariableMeasure = 9;

/** Takes the first digit, and reads the other twelve. */
std::optional<std::string> getItem(BitReader& bits, int firstDigit)
{
    std::int64_t number = firstDigit;
    for (int i = 0; i < 4; ++i) {
        const auto group = bits.read(kThreeDigitBits);
        if (!group || *group >= kThreeDigitValues)
            return std::nullopt;
        number = number * kThreeDigitValues + *group;
    }
    return itemElementString(number);
}

std::optional<std::string> readKilograms(BitReader& bits, int /*variant*/)
{
    const auto weight = bits.read(15);
    return weight ? std::optional(fmt::format("3103{:06}", *weight)) : std::nullopt;
}

std::optional<std::string> readPounds(BitReader& bits, int /*variant*/)
{
    constexpr int kFirstWithThreeDecimals = 10'000;

    const auto weight = bits.read(15);
    if (!weight)
        return std::nullopt;
    return *weight < kFirstWithThreeDecimals ? fmt::format("3202{:06}", *weight)
                                             : fmt::format("3203{:06}", *weight - kFirstWithThreeDecimals);
}

/** The price itself follows as general-purpose data. */
std::optional<std::string> readPriceHead(BitReader& bits, int withCurrency)
{
    const auto decimals = bits.read(2);
    if (!decimals)
        return std::nullopt;
    if (withCurrency == 0)
        return fmt::format("392{}", *decimals);
    const auto currency = bits.read(kThreeDigitBits);
    if (!currency || *currency >= kThreeDigitValues)
        return std::nullopt;
    return fmt::format("393{}{:03}", *decimals, *currency);
}

/** The variant's lowest bit chooses pounds over kilograms, and the others the kind of date. */
std::optional<std::string> readWeightAndDate(BitReader& bits, int variant)
{
    constexpr int kWeightValues = 100'000;
    constexpr int kDayValues = 32;
    constexpr int kYearLength = 12 * kDayValues;
    constexpr int kNoDate = 100 * kYearLength;

    const auto weight = bits.read(20);
    const auto date = bits.read(16);
    if (!weight || !date || *weight >= 10 * kWeightValues)
        return std::nullopt;

    std::string text =
        fmt::format("{}{}{:06}", variant % 2 == 0 ? 310 : 320, *weight / kWeightValues, *weight % kWeightValues);
    if (*date < kNoDate)
        text += fmt::format("{}{:02}{:02}{:02}", 11 + variant / 2 * 2, *date / kYearLength,
                            *date % kYearLength / kDayValues + 1, *date % kDayValues);
    return text;
}

enum class ItemField { None, Any, VariableMeasure };

/** An encodation method, or several that differ only in the bits of a variant after their common prefix. */
struct Method {
    int prefixBits;
    int prefix;
    int variantBits;
    /** With the check character; 0 for a method that tells it in a field of its own. */
    int symbolCharacters;
    ItemField item;
    std::optional<std::string> (*readAfterItem)(BitReader& bits, int variant) = nullptr;
};

constexpr Method kMethods[] = {
    {1, 0b1, 0, 0, ItemField::Any},
    {2, 0b00, 0, 0, ItemField::None},
    {4, 0b0100, 0, 6, ItemField::VariableMeasure, readKilograms},
    {4, 0b0101, 0, 6, ItemField::VariableMeasure, readPounds},
    {4, 0b0110, 1, 0, ItemField::VariableMeasure, readPriceHead},
    {4, 0b0111, 3, 8, ItemField::VariableMeasure, readWeightAndDate},
};

bool readLength(BitReader& bits, const Method& method, int symbolCharacters)
{
    constexpr int kLongestShortSymbol = 14;

    if (method.symbolCharacters != 0)
        return symbolCharacters == method.symbolCharacters;
    return bits.read(1) == symbolCharacters % 2 && bits.read(1) == (symbolCharacters > kLongestShortSymbol ? 1 : 0);
}

std::optional<std::string> readItem(BitReader& bits, ItemField field)
{
    if (field == ItemField::None)
        return "";
    const auto firstDigit = field == ItemField::Any ? bits.read(4) : kVariableMeasure;
    return firstDigit ? getItem(bits, *firstDigit) : std::nullopt;
}

} // namespace

std::optional<std::string> decodeExpandedText(std::span<const int> dataCharacters)
{
    const BitArray data(dataCharacters, kBitsPerCharacter);
    BitReader bits(data);
    bits.skip(1); // whether a composite component belongs to the symbol

    const auto* method = std::ranges::find_if(
        kMethods, [&](const Method& candidate) { return bits.peek(candidate.prefixBits) == candidate.prefix; });
    if (method == std::end(kMethods))
        return std::nullopt;
    bits.skip(method->prefixBits);
    const int variant = bits.read(method->variantBits).value_or(0);
    if (!readLength(bits, *method, static_cast<int>(dataCharacters.size()) + 1))
        return std::nullopt;

    const auto item = readItem(bits, method->item);
    const auto afterItem = method->readAfterItem ? method->readAfterItem(bits, variant) : "";
    const auto rest = readGeneralPurpose(bits);
    if (!item || !afterItem || !rest)
        return std::nullopt;
    return *item + *afterItem + *rest;
}

} // namespace skaldo::rss
