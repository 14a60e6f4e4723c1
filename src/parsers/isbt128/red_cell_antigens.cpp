/*
 * Interprets three kinds of content about red cell antigens. Two of them start with a digit for
 * the Rh phenotype, followed by digits that each pack the results of two antigens. The third is a
 * counted list that names antigens by number, with a result and a test history. The helpers share
 * one Content and move it forward, so they must run in the order of the data.
 */
#include "parsers/isbt128/interpreters.h"

#include "parsers/isbt128/test_results.h"

#include <array>

namespace skaldo::isbt128 {
namespace {

/** By digit. The digit 9 gives no information. */
constexpr std::string_view kRhPhenotypes[] = {"C+c-E+e-", "C+c+E+e-", "C-c+E+e-", "C+c-E+e+", "C+c+E+e+",
                                              "C-c+E+e+", "C+c-E-e+", "C+c+E-e+", "C-c+E-e+"};

// One pair per digit, in the order of the data: 15 digits after the Rh digit. Moving or removing a
// pair would assign the later results to the wrong antigens.
constexpr TestPair kGeneralAntigens[] = {{"K", "k"},     {"Cw", "Mia†"}, {"M", "N"},     {"S", "s"},
                                         {"U", "P1"},    {"Lua", "Kpa"}, {"Lea", "Leb"}, {"Fya", "Fyb"},
                                         {"Jka", "Jkb"}, {"Doa", "Dob"}, {"Ina", "Cob"}, {"Dia", "VS/V"},
                                         {"Jsa", "C"},   {"c", "E"},     {"e", "CMV"}};

// The first ten pairs equal those of the general set. The "res" names hold their places, since
// their digits must still be taken and decoded.
constexpr TestPair kSecondSetAntigens[] = {{"K", "k"},     {"Cw", "Mia†"}, {"M", "N"},     {"S", "s"},
                                           {"U", "P1"},    {"Lua", "Kpa"}, {"Lea", "Leb"}, {"Fya", "Fyb"},
                                           {"Jka", "Jkb"}, {"Doa", "Dob"}, {"Cx", "Cob"},  {"WESa", "LWb"},
                                           {"Ula", "Lsa"}, {"Ana", "res"}, {"res", "CMV"}};

constexpr std::string_view kReserved = "reserved for future use";

/** By number. */
// clang-format off
constexpr std::array<std::string_view, 100> kExtraAntigens = {
    "information elsewhere", "Ena", "‘N’", "Vw", "Mur*", "Hut", "Hil", "P", "PP1Pk", "hrS", // 00
    "hrB", "f", "Ce", "G", "Hr0", "CE", "cE", "Cx", "Ew", "Dw", // 10
    "hrH", "Goa", "Rh32", "Rh33", "Tar", "Kpb", "Kpc", "Jsb", "Ula", "K11", // 20
    "K12", "K13", "K14", "K17", "K18", "K19", "K22", "K23", "K24", "Lub", // 30
    "Lu3", "Lu4", "Lu5", "Lu6", "Lu7", "Lu8", "Lu11", "Lu12", "Lu13", "Lu20", // 40
    "Aua", "Aub", "Fy4", "Fy5", "Fy6", "removed", "Sda", "Wrb", "Ytb", "Xga", // 50
    "Sc1", "Sc2", "Sc3", "Joa", "Dob", "Hy", "Gya", "Co3", "LWa", "LWb", // 60
    "Kx", "Ge2", "Ge3", "Wb", "Lsa", "Ana", "Dha", "Cra", "IFC", "Kna", // 70
    "Inb", "Csa", "I", "Era", "Vel", "Lan", "Ata", "Jra", "Oka", "Wra", // 80
    kReserved, kReserved, kReserved, kReserved, kReserved, // 90
    kReserved, kReserved, kReserved, "IgA deficient", "no information provided", // 95
};
// clang-format on

constexpr std::size_t kAntigensPerSystem = 12;

/** By the numbers of the blood group system and of the antigen, which both start at 1. Some have no antigen. */
constexpr std::string_view kNumberedAntigens[][kAntigensPerSystem] = {
    {"A", "B", "A,B", "A1"},                                                              // ABO
    {"M", "N", "S", "s", "U", "He", "Mia", "Mc", "Vw", "Mur", "Mg", "Vr"},                // MNS
    {"P1", "Pk"},                                                                         // P1PK
    {"D", "C", "E", "c", "e", "f", "Ce", "Cw", "Cx", "V", "Ew", "G"},                     // RH
    {"Lua", "Lub", "Lu3", "Lu4", "Lu5", "Lu6", "Lu7", "Lu8", "Lu9", "", "Lu11", "Lu12"},  // LU
    {"K", "k", "Kpa", "Kpb", "Ku", "Jsa", "Jsb", "", "", "Ula", "K11", "K12"},            // KEL
    {"Lea", "Leb", "Leab", "LebH", "ALeb", "BLeb"},                                       // LE
    {"Fya", "Fyb", "Fy3", "", "Fy5", "Fy6"},                                              // FY
    {"Jka", "Jkb", "Jk3"},                                                                // JK
    {"Dia", "Dib", "Wra", "Wrb", "Wda", "Rba", "WARR", "ELO", "Wu", "Bpa", "Moa", "Hga"}, // DI
};

// Each method has two codes, the odd one for negative and the even one for positive.
constexpr CodedText kAntigenResults[] = {
    {"01", "Negative – Test methodology not specified"},
    {"02", "Positive – Test methodology not specified"},
    {"03", "Negative – Serological testing"},
    {"04", "Positive – Serological testing"},
    {"05", "Negative – Predicted phenotype based on genotyping"},
    {"06", "Positive – Predicted phenotype based on genotyping"},
};

constexpr CodedText kTestHistories[] = {
    {"01", "Tested once on this donation"},
    {"02", "Tested once on prior donation"},
    {"03", "Tested = twice on different donations (current and historic) with concordant results"},
    {"04", "Tested = twice on different donations (historic only) with concordant results"},
    {"05", "Tested = twice on this donation only, different samples with concordant results"},
};

// Takes the digit even when it has no phenotype, so the antigen pairs that follow start at the
// right place. The digits 0 to 8 index the table, and 9 gives nullopt.
std::optional<std::string_view> takeRhPhenotype(Content& content)
{
    // As an unsigned number, a negative value would become huge and fail the range check below as
    // well.
    const auto digit = static_cast<std::size_t>(content.takeNumber(1));
    if (digit >= std::size(kRhPhenotypes))
        return std::nullopt;
    return kRhPhenotypes[digit];
}

// Takes one digit per pair and adds at most one line for it. For K and k the digit 5 means 5 / 3 =
// 1, negative, and 5 % 3 = 2, positive, which gives "K- k+ ". The digit 3 gives just "K- ",
// because k was not tested.
void addAntigenPairs(Content& content, std::span<const TestPair> pairs, Lines& lines)
{
    for (const TestPair& pair : pairs) {
        std::string line;
        for (const auto& [name, result] : decodeResults(pair, content.takeNumber(1))) {
            if (result != TestResult::NotTested)
                line += fmt::format("{}{} ", name, result == TestResult::Positive ? '+' : '-');
        }
        // The digits 0 and 9 leave the line empty, as neither test has a result.
        if (!line.empty())
            lines.add("{}", line);
    }
}

/** Empty when there is none. */
std::string_view numberedAntigen(int system, int antigen)
{
    // Both numbers come from the data, so they are checked before they become indexes. System 4
    // with antigen 1 gives "D". Rows shorter than 12 are filled up with empty names, so a gap such
    // as system 5, antigen 10 also comes back empty.
    if (system < 1 || system > std::ssize(kNumberedAntigens) || antigen < 1 ||
        antigen > std::ssize(kNumberedAntigens[0]))
        return {};
    return kNumberedAntigens[system - 1][antigen - 1];
}

} // namespace

void InterIsbt012(Content content, Lines& lines)
{
    lines.addHeading("Special Testing", content);
    // The digit 9 adds no line here, whereas the second set writes "ni" for it.
    if (const auto phenotype = takeRhPhenotype(content))
        lines.add("Rh {} ", *phenotype);
    addAntigenPairs(content, kGeneralAntigens, lines);
}

void InterIsbt013(Content content, Lines& lines)
{
    lines.addHeading("Special Testing", content);
    lines.add("{} ", takeRhPhenotype(content).value_or("ni"));
    addAntigenPairs(content, kSecondSetAntigens, lines);
    const int extra = content.takeNumber(2);
    // The table has 100 entries, one for each number that two digits can form, so the index needs
    // no check of its own. The number 7 shows as "07" with the antigen "P".
    lines.add("Value ({:02}) Antigen ({} )  ", extra, kExtraAntigens[static_cast<std::size_t>(extra)]);
}

// A count of three digits comes first, then 10 characters per antigen: system 3, antigen 3, result
// 2 and history 2. Two antigens take 3 + 20 = 23 characters.
void InterIsbt030(Content content, Lines& lines)
{
    for (int count = content.takeNumber(3); count > 0; --count) {
        // Taken in a statement of its own, because C++ does not fix the order in which the
        // arguments of one call are evaluated. With both takes in the call below, system and
        // antigen could change places.
        const int system = content.takeNumber(3);
        if (const std::string_view antigen = numberedAntigen(system, content.takeNumber(3)); !antigen.empty())
            lines.add("{} ", antigen);
        else
            lines.add("Error!!!");
        // Also taken after an unknown antigen, so that the next round starts at a system number.
        lines.addTextOf(content.take(2), kAntigenResults);
        lines.addTextOf(content.take(2), kTestHistories);
    }
    lines.addHeading("Red Cell Antigens with Test History", content);
}

} // namespace skaldo::isbt128
