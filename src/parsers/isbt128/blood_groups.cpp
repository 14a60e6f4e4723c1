/*
 * Looks up the blood group part of an ISBT 128 code and writes its meaning as lines of text.
 * InterIsbt002 takes two characters for the group and intended use, or for a special message, and
 * then one for the phenotypes. Each piece is searched in the constant tables here, and a piece
 * found in none of them adds no line.
 */
#include "parsers/isbt128/interpreters.h"

#include "parsers/text/lookup.h"

#include <array>

namespace skaldo::isbt128 {
namespace {

// A position in this list is the index into BloodGroup::codes. Moving an entry would therefore
// change the use reported for every blood group.
constexpr std::string_view kIntendedUses[] = {
    "Default: Intended Use Not Specified",
    "Directed (Dedicated/Designated) Collection Use Only",
    "For Emergency Use Only",
    "Directed (Dedicated/ Designated) Collection/Biohazardous",
    "Directed (Dedicated/Designated) Collection/ Eligible for Crossover",
    "Autologous Collection/ Eligible for Crossover",
    "For Autologous Use Only",
    "For Autologous Use Only/ Biohazardous",
};

// One row per group, with one code for each way the unit may be used. A single code thus tells
// both the group and the intended use.
struct BloodGroup {
    std::string_view name;
    /** One for each of kIntendedUses. */
    std::array<std::string_view, std::size(kIntendedUses)> codes;
};

// The default use comes first, so the codes are not in ascending order: among 47 to 54, "51" is
// the default and "47" the first directed use. Sorting a row would attach the wrong uses. The
// codes follow no single rule either, as "55" and "P2" share a row, hence a full table. Rows with
// one code leave the other seven empty, and a two-character code never equals those.
constexpr BloodGroup kBloodGroups[] = {
    {"O RhD negative", {"95", "91", "92", "93", "94", "96", "97", "98"}},
    {"O RhD positive", {"51", "47", "48", "49", "50", "52", "53", "54"}},
    {"A RhD negative", {"06", "02", "03", "04", "05", "07", "08", "09"}},
    {"A RhD positive", {"62", "58", "59", "60", "61", "63", "64", "65"}},
    {"B RhD negative", {"17", "13", "14", "15", "16", "18", "19", "20"}},
    {"B RhD positive", {"73", "69", "70", "71", "72", "74", "75", "76"}},
    {"AB RhD negative", {"28", "24", "25", "26", "27", "29", "30", "31"}},
    {"AB RhD positive", {"84", "80", "81", "82", "83", "85", "86", "87"}},
    {"O", {"55", "P2", "P3", "P4", "P5", "P7", "P8", "P9"}},
    {"A", {"66", "A2", "A3", "A4", "A5", "A7", "A8", "A9"}},
    {"B", {"77", "B2", "B3", "B4", "B5", "B7", "B8", "B9"}},
    {"AB", {"88", "C2", "C3", "C4", "C5", "C7", "C8", "C9"}},
    {"para-Bombay, RhD negative", {"D6", "D2", "D3", "D4", "D5", "D7", "D8", "D9"}},
    {"para-Bombay. RhD positive", {"E6", "E2", "E3", "E4", "E5", "E7", "E8", "E9"}},
    {"Bombay, RhD negative", {"G6", "G2", "G3", "G4", "G5", "G7", "G8", "G9"}},
    {"Bombay, RhD positive", {"H6", "H2", "H3", "H4", "H5", "H7", "H8", "H9"}},
    {"O para-Bombay, Rh D negative", {"I6", "I2", "I3", "I4", "I5", "I7", "I8", "I9"}},
    {"O para-Bombay, RhD positive", {"J6", "J2", "J3", "J4", "J5", "J7", "J8", "J9"}},
    {"A para-Bombay, RhD negative", {"K6", "K2", "K3", "K4", "K5", "K7", "K8", "K9"}},
    {"B para-Bombay, RhD negative", {"L6", "L2", "L3", "L4", "L5", "L7", "L8", "L9"}},
    {"AB para-Bombay, RhD negative", {"M6", "M2", "M3", "M4", "M5", "M7", "M8", "M9"}},
    {"A para-Bombay, RhD positive", {"N6", "N2", "N3", "N4", "N5", "N7", "N8", "N9"}},
    {"B para-Bombay, RhD positive", {"O6", "O2", "O3", "O4", "O5", "O7", "O8", "O9"}},
    {"AB para-Bombay, RhD positive", {"Q6", "Q2", "Q3", "Q4", "Q5", "Q7", "Q8", "Q9"}},
    {"Group A, Pooled RhD [Pooled Products]", {"A0"}},
    {"Group B, Pooled RhD [Pooled Products]", {"B0"}},
    {"Group AB, Pooled RhD [Pooled Products]", {"C0"}},
    {"Group O, Pooled RhD [Pooled Products]", {"D0"}},
    {"Pooled ABO, RhD Positive [Pooled Products]", {"E0"}},
    {"Pooled ABO, RhD Negative [Pooled Products]", {"F0"}},
    {"Pooled ABO, Pooled RhD [Pooled Products]", {"G0"}},
    {"Pooled ABO (RhD not specified) [Pooled Products]", {"H0"}},
    {"A1", {"I0"}},
    {"A2", {"J0"}},
    {"A1B", {"K0"}},
    {"A2B", {"L0"}},
};

// Matched with regard to case, so "Ma" is found and "MA" is not. None of these codes occurs in
// kBloodGroups, so a code gives either a group or a message. The asterisks are part of the printed
// text.
constexpr CodedText kSpecialMessages[] = {
    {"00", "No ABO or Rh information is available"},
    {"Ma", "Autologous collection"},
    {"Mb", "Biohazardous"},
    {"Md", "Discard (to be destroyed)"},
    {"Mf", "For fractionation use only"},
    {"Mq", "Quarantine/hold for further testing or processing"},
    {"Mr", "For research use only"},
    {"Mx", "Not for transfusion based on test results"},
    {"T1", "RhD positive*"},
    {"T2", "RhD negative*"},
    {"T3", "RhD not specified*"},
    {"T4", "Autologous collection/in quarantine*"},
    {"T5", "See outer packaging for product status*"},
    {"T6", "Must be sterilized before release*"},
};

// These words go into the output as they stand, so a change here changes what callers read.
constexpr std::string_view kNotTested = "not tested";
constexpr std::string_view kNegative = "negative";
constexpr std::string_view kPositive = "positive";

struct Phenotype {
    char code;
    /** K, C, c, E, e */
    std::array<std::string_view, 5> results;
};

// K is not tested for the digits and 'X', negative for 'S', 'A' to 'I' and 'Y', and positive for
// 'T', 'J' to 'R' and 'Z'. The other four results repeat in the same order for '1' to '9', 'A' to
// 'I' and 'J' to 'R', so '1', 'A' and 'J' differ only in K. An edit to one row can be checked
// against its two counterparts.
constexpr Phenotype kPhenotypes[] = {
    {'0', {kNotTested, kNotTested, kNotTested, kNotTested, kNotTested}},
    {'1', {kNotTested, kNegative, kPositive, kNegative, kPositive}},
    {'2', {kNotTested, kPositive, kPositive, kNegative, kPositive}},
    {'3', {kNotTested, kPositive, kPositive, kPositive, kPositive}},
    {'4', {kNotTested, kPositive, kPositive, kPositive, kNegative}},
    {'5', {kNotTested, kNegative, kPositive, kPositive, kPositive}},
    {'6', {kNotTested, kNegative, kPositive, kPositive, kNegative}},
    {'7', {kNotTested, kPositive, kNegative, kNegative, kPositive}},
    {'8', {kNotTested, kPositive, kNegative, kPositive, kPositive}},
    {'9', {kNotTested, kPositive, kNegative, kPositive, kNegative}},
    {'X', {kNotTested, kNegative, kNotTested, kNegative, kNotTested}},
    {'S', {kNegative, kNotTested, kNotTested, kNotTested, kNotTested}},
    {'A', {kNegative, kNegative, kPositive, kNegative, kPositive}},
    {'B', {kNegative, kPositive, kPositive, kNegative, kPositive}},
    {'C', {kNegative, kPositive, kPositive, kPositive, kPositive}},
    {'D', {kNegative, kPositive, kPositive, kPositive, kNegative}},
    {'E', {kNegative, kNegative, kPositive, kPositive, kPositive}},
    {'F', {kNegative, kNegative, kPositive, kPositive, kNegative}},
    {'G', {kNegative, kPositive, kNegative, kNegative, kPositive}},
    {'H', {kNegative, kPositive, kNegative, kPositive, kPositive}},
    {'I', {kNegative, kPositive, kNegative, kPositive, kNegative}},
    {'Y', {kNegative, kNegative, kNotTested, kNegative, kNotTested}},
    {'T', {kPositive, kNotTested, kNotTested, kNotTested, kNotTested}},
    {'J', {kPositive, kNegative, kPositive, kNegative, kPositive}},
    {'K', {kPositive, kPositive, kPositive, kNegative, kPositive}},
    {'L', {kPositive, kPositive, kPositive, kPositive, kPositive}},
    {'M', {kPositive, kPositive, kPositive, kPositive, kNegative}},
    {'N', {kPositive, kNegative, kPositive, kPositive, kPositive}},
    {'O', {kPositive, kNegative, kPositive, kPositive, kNegative}},
    {'P', {kPositive, kPositive, kNegative, kNegative, kPositive}},
    {'Q', {kPositive, kPositive, kNegative, kPositive, kPositive}},
    {'R', {kPositive, kPositive, kNegative, kPositive, kNegative}},
    {'Z', {kPositive, kNegative, kNotTested, kNegative, kNotTested}},
};

// These characters say nothing about the five results above, so they have texts of their own. None
// of them is a code in kPhenotypes, so the order of the two searches does not matter.
constexpr CodedText kOtherPhenotypeCodes[] = {
    {"U", "Mia/Mur negative"},
    {"V", "Mia/Mur positive"},
    {"W", "Special Testing bar code present and must be scanned and interpreted"},
};

// Searches by code and gets the use from the column. "53" is found in the row of "O RhD positive"
// at index 6, which gives "For Autologous Use Only".
void addBloodGroup(std::string_view code, Lines& lines)
{
    for (const BloodGroup& group : kBloodGroups) {
        // The search goes on after a match, but each code stands in the table once, so at most one
        // group is written. A duplicate added to the table would be written too.
        for (std::size_t use = 0; use < group.codes.size(); ++use) {
            if (group.codes[use] == code)
                lines.add("{}  \n{} \n", group.name, kIntendedUses[use]);
        }
    }
    if (const CodedText* message = findRow(kSpecialMessages, &CodedText::code, code))
        lines.add("{} \n", message->text);
}

// `code` must hold at least one character, because front() on an empty view is undefined.
void addPhenotype(std::string_view code, Lines& lines)
{
    if (const Phenotype* phenotype = findRow(kPhenotypes, &Phenotype::code, code.front())) {
        const auto& results = phenotype->results;
        // The arguments follow the order of the array: K, C, c, E, e. For 'J' the line begins "K
        // (positive ),C (negative ),c (positive )". The blanks before the closing brackets belong
        // to the output.
        lines.add("K ({} ),C ({} ),c ({} ),E ({} ),e ({} ) \n", results[0], results[1], results[2], results[3],
                  results[4]);
    } else if (const CodedText* other = findRow(kOtherPhenotypeCodes, &CodedText::code, code)) {
        // Shows the character itself as well: 'U' gives "(U) K (Mia/Mur negative )".
        lines.add("({}) K ({} )\n", code, other->text);
    }
}

} // namespace

// The group must be taken before the phenotype, since the two calls read on from each other. "510"
// gives O RhD positive with the default use, then five results of "not tested".
void InterIsbt002(Content content, Lines& lines)
{
    lines.addHeading("Blood Groups", content);
    addBloodGroup(content.take(2), lines);
    addPhenotype(content.take(1), lines);
}

} // namespace skaldo::isbt128
