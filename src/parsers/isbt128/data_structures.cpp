#include "parsers/isbt128/data_structures.h"

#include "parsers/text/lookup.h"
#include "parsers/text/regex.h"

#include <algorithm>
#include <array>

namespace skaldo::isbt128 {
namespace {

constexpr const char* kAnything = "^";

constexpr IsbtDataIdentifier kDataIdentifiers[] = {
    {1, "=", {15}, "^[A-NP-Z1-9][A-NP-Z0-9]{2}[0-9]{10}[0-9A-HJ-NPR-Y]{2}"}, // donation identification number
    {2, "=%", {4}, "^[A-Za-z0-9]{2}[A-Z0-9]{2}"},                            // blood groups
    {3, "=<", {8}, "^[A-Z][0-9]{4}[A-Za-z0-9][A-Z0-9][a-z0-9]"},             // product code
    {4, "=>", {6}, "^[0-9]{6}"},                                             // expiration date
    {5, "&>", {10}, "^[0-9]{10}"},                                           // expiration date and time
    {6, "=*", {6}, "^[0-9]{6}"},                                             // collection date
    {7, "&*", {10}, "^[0-9]{10}"},                                           // collection date and time
    {8, "=}", {6}, "^[0-9]{6}"},                                             // production date
    {9, "&}", {10}, "^[0-9]{10}"},                                           // production date and time
    {10, "&(", {5}, "^[A-Z0-9]{5}"},                                         // special testing, general
    {11, "={", {0}, kAnything},                                              // red cell antigens, not interpreted
    {12, "=\\", {18}, "^[0-9]{18}"},                                         // red cell antigens, general
    {13, "&\\", {18}, "^[0-9]{18}"},                                         // red cell antigens, second set
    {14, "&{", {18}, "^[0-9]{18}"},                                          // HLA and platelet antigens
    {15, "=[", {0}, kAnything},                                              // HLA-A and -B alleles, not interpreted
    {16, "=\"", {0}, kAnything},                                             // HLA-DRB1 alleles, not interpreted
    {17, "=)", {10}, "^[A-Za-z0-9][A-Z0-9]{2}[A-Za-z0-9]{7}"},               // container manufacturer, catalog number
    {18, "&)", {10}, "^[A-Za-z0-9]{10}"},                                    // container lot number
    {19, "=;", {21}, "^[A-NP-Z1-9][A-NP-Z0-9]{2}[0-9]{18}"},                 // donor identification number
    {20, "='", {11}, "^[A-NP-Z1-9][A-NP-Z0-9]{2}[0-9]{2}[A-Z0-9]{6}"},       // staff member identification number
    {21, "=-", {10}, "^[A-Z0-9]{2}[A-Za-z0-9]{8}"},                          // manufacturer and catalog number
    {22, "&-", {10}, "^[A-Za-z0-9]{10}"},                                    // lot number
    {23, "=+", {5}, "^[0-9]{5}"},                                            // compound message
    {24, "=#", {10}, "^[0-9]{10}"},                                          // patient date of birth
    {25, "&#", {4, 2, 2, 1}, "^[0-9]{4}"},                                   // patient identification number
    {26, "=]", {6}, "^[0-9]{6}"},                                            // expiration month and year
    {27, "&\"", {18}, "^[0-9]{18}"},                                         // infectious markers
    {28, "=$", {16}, "^[A-NP-Z1-9][A-NP-Z0-9]{2}[0-9]{13}"},                 // product consignment
    {29, "&$", {2, 0, 2, 14}, "^[0-9]{2,}$"},                                // dimensions
    {30, "&%", {3, 0, 3, 10}, "^[0-9]{3,}$"},                                // red cell antigens with test history
    {31, "=(", {16}, "^[0-9]{16}"},                                          // flexible date and time
    {32, "=,", {6}, "^[A-Z0-9]{6}"},                                         // product divisions
    {33, "&+", {11}, "^[A-NP-Z0-9]{5}[A-Z0-9]{6}"},                          // processing facility information code
    {34, "=/", {16}, "^[A-NP-Z0-9]{5}[A-Z0-9]{11}"},                         // processor product identification code
    {35, "&,1", {18}, "^[A-Za-z0-9]{18}"},                                   // MPHO lot number
    {36, "&,2", {18}, "^[A-Za-z0-9]{18}"},                                   // MPHO supplemental identification
    {37, "&,3", {19}, "^[0-9]{4}[A-Za-z0-9]{15}"},                           // global registry identifier for donors
};

constexpr std::size_t kMaxCompoundParts = 10;

struct CompoundMessage {
    std::string_view reference;
    /** Zeros fill the rest. */
    std::array<int, kMaxCompoundParts> structures;
};

/** The standard's table W2. */
constexpr CompoundMessage kCompoundMessages[] = {
    {"001", {1, 3}},
    {"002", {1, 2}},
    {"003", {1, 2, 3, 5}},
    {"004", {1, 3, 5}},
    {"005", {17, 18}},
    {"006", {24, 25}},
    {"007", {22, 26}},
    {"008", {1, 3, 7}},
    {"009", {1, 2, 3, 5, 10}},
    {"010", {1, 2, 3, 5, 12}},
    {"011", {1, 2, 3, 5, 29}},
    {"012", {1, 3, 5, 29}},
    {"013", {1, 3, 5, 29, 30}},
    {"014", {1, 27}},
    {"015", {1, 2, 3, 5, 14}},
    {"016", {1, 2, 3, 5, 15, 16}},
    {"017", {1, 2, 3, 5, 15, 16, 27, 29}},
    {"018", {1, 2, 3, 5, 15, 16, 27}},
    {"019", {1, 2, 3, 6}},
    {"020", {1, 2, 3, 5, 30}},
    {"021", {1, 30}},
    {"022", {1, 29}},
    {"023", {1, 2, 3, 5, 10, 29}},
    {"024", {1, 3, 6}},
    {"025", {1, 2, 3, 5, 7}},
    {"026", {1, 2, 3, 5, 6, 12, 29}},
    {"027", {1, 2, 3, 5, 7, 10}},
    {"028", {1, 2, 3, 5, 6, 10, 29}},
    {"029", {1, 2, 3, 5, 7, 17, 18, 27, 29, 30}},
    {"030", {1, 2, 3, 5, 7, 14, 17, 18, 27, 29}},
    {"031", {1, 2, 3, 5, 7, 10, 17, 18, 27, 29}},
    {"032", {1, 12}},
    {"033", {1, 3, 7, 24, 25}},
    {"034", {34, 32, 1}},
    {"035", {34, 32, 1, 4}},
    {"036", {34, 32, 1, 8}},
    {"037", {34, 32, 1, 4, 8}},
    {"038", {2, 3, 12}},
    {"039", {1, 2, 3, 5, 10, 12, 14}},
    {"040", {2, 3, 14}},
};

std::vector<Regex> compilePatterns()
{
    std::vector<Regex> patterns;
    for (const IsbtDataIdentifier& kind : kDataIdentifiers)
        patterns.emplace_back(kind.pattern);
    return patterns;
}

} // namespace

std::span<const IsbtDataIdentifier> dataIdentifiers()
{
    return kDataIdentifiers;
}

bool hasValidCoding(const IsbtDataIdentifier& kind, std::string_view content)
{
    // Never destroyed: another thread may still be parsing while the host exits.
    static const auto* const patterns = new std::vector<Regex>(compilePatterns());
    return (*patterns)[static_cast<std::size_t>(kind.number - 1)].matches(content);
}

std::vector<int> ExpStructsIsbt023(std::string_view reference)
{
    const CompoundMessage* row = findRow(kCompoundMessages, &CompoundMessage::reference, reference);
    if (!row)
        return {};
    return {row->structures.begin(), std::ranges::find(row->structures, 0)};
}

} // namespace skaldo::isbt128
