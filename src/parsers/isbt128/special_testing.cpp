/*
 * Interprets three kinds of test content: a single code that is looked up as a whole, a set of HLA
 * types with platelet antigens, and a set of infectious markers. The last two are read from the
 * front, one digit for two tests, so their tables must keep the order of the data. A result that
 * was not tested is left out for platelets but written out for markers.
 */
#include "parsers/isbt128/interpreters.h"

#include "parsers/isbt128/test_results.h"
#include "parsers/text/lookup.h"

#include <algorithm>

namespace skaldo::isbt128 {
namespace {

// The codes 00 (not tested) and 99 (no information) name no type, so they count as not decoded.
constexpr CodedText kHlaATypes[] = {
    {"01", "A1"},  {"02", "A2 A203 A210"}, {"03", "A3"},  {"09", "A9"},  {"10", "A10"}, {"11", "A11"}, {"19", "A19"},
    {"23", "A23"}, {"24", "A24 A2403"},    {"25", "A25"}, {"26", "A26"}, {"28", "A28"}, {"29", "A29"}, {"30", "A30"},
    {"31", "A31"}, {"32", "A32"},          {"33", "A33"}, {"34", "A34"}, {"36", "A36"}, {"43", "A43"}, {"66", "A66"},
    {"68", "A68"}, {"69", "A69"},          {"74", "A74"}, {"80", "A80"},
};

constexpr CodedText kHlaBTypes[] = {
    {"05", "B5"},        {"07", "B7 B703"},   {"08", "B8"},  {"12", "B12"},
    {"13", "B13"},       {"14", "B14"},       {"15", "B15"}, {"16", "B16"},
    {"17", "B17"},       {"18", "B18"},       {"21", "B21"}, {"22", "B22"},
    {"27", "B27 B2708"}, {"35", "B35"},       {"37", "B37"}, {"38", "B38"},
    {"39", "B39"},       {"40", "B40 B4005"}, {"41", "B41"}, {"42", "B42"},
    {"44", "B44"},       {"45", "B45"},       {"46", "B46"}, {"47", "B47"},
    {"48", "B48"},       {"49", "B49"},       {"50", "B50"}, {"51", "B51 B5102 B5103"},
    {"52", "B52"},       {"53", "B53"},       {"54", "B54"}, {"55", "B55"},
    {"56", "B56"},       {"57", "B57"},       {"58", "B58"}, {"59", "B59"},
    {"60", "B60"},       {"61", "B61"},       {"62", "B62"}, {"63", "B63"},
    {"64", "B64"},       {"65", "B65"},       {"67", "B67"}, {"70", "B70"},
    {"71", "B71"},       {"72", "B72"},       {"73", "B73"}, {"75", "B75"},
    {"76", "B76"},       {"77", "B77"},       {"78", "B78"}, {"81", "B81"},
    {"82", "B82"},       {"83", "B83"},
};

// One pair per digit, after the eight characters of the HLA codes. The two sides of a pair need
// not belong together: HPA-15a shares its digit with HPA-6bw.
constexpr TestPair kPlateletAntigens[] = {
    {"HPA-1a", "HPA-1b"}, {"HPA-2a", "HPA-2b"},   {"HPA-3a", "HPA-3b"},   {"HPA-4a", "HPA-4b"},
    {"HPA-5a", "HPA-5b"}, {"HPA-15a", "HPA-6bw"}, {"HPA-15b", "HPA-7bw"}, {"IgA", "CMV"},
};

/** The irregular blanks are part of the output. */
constexpr TestPair kInfectiousMarkers[] = {
    {"Antibody: HIV-1/2 ", "Antigen HIV-p24 "},
    {" Genome: HIV", "Antibody : HCV"},
    {"Antigen HCV ", " Genome:HCV "},
    {"Antibody: HBc ", "Antigen Hbs"},
    {"Genome HBV  ", "Antibody HTLV-I/II "},
    {"Antibody Syphilis", "Antibody CMV "},
    {"Genome CMV", "Genome EBV"},
    {"Genome WNV", "Antibody Parvo B19"},
    {"Genome Parvo B19", "Antibody Chagas"},
};

/** Whether the standard assigns a code, though we may not have its text. */
bool isAssignedTestingCode(std::string_view code)
{
    // The codes are compared as text, which for codes of equal length follows their numbers. N0095
    // lies between the two ranges and is not assigned. "N000A" falls within the first range, so
    // the check for digits has to reject it.
    const bool isInRange = (code >= "N0000" && code <= "N0091") || (code >= "N0100" && code <= "N0121");
    return isInRange && hasRun(code, 1, code.size() - 1, isDigit);
}

/** Takes the two codes of one locus. Their types are listed in the order of the table. */
void addHlaTypes(Content& content, char locus, std::span<const CodedText> table, Lines& lines)
{
    // Holds pointers to rows of the constant table, which outlive the call.
    std::vector<const CodedText*> found;
    for (const std::string_view ordinal : {"first", "second"}) {
        // The code is taken whether or not it is known, so a failed first code does not shift the
        // second.
        if (const CodedText* type = findRow(table, &CodedText::code, content.take(2)))
            found.push_back(type);
        else
            lines.add("HLA-{0} ({1} {0}{0} pair) could not be decoded!!!", locus, ordinal);
    }

    // Sorting by code makes the output independent of the order in the data: for locus A, "24" and
    // then "02" give "HLA-A A2 A203 A210, A24 A2403". Two equal codes list their type twice.
    std::ranges::sort(found, {}, &CodedText::code);
    if (found.size() == 1)
        lines.add("HLA-{} {}", locus, found[0]->text);
    else if (found.size() == 2)
        lines.add("HLA-{} {}, {}", locus, found[0]->text, found[1]->text);
}

std::string_view inWords(TestResult result)
{
    switch (result) {
    case TestResult::NotTested: return "Not tested";
    case TestResult::Negative: return "Negative";
    case TestResult::Positive: return "Positive";
    }
    // Reached just for a value outside the enum. The digits 0 to 9 do not decode to one.
    return {};
}

} // namespace

// There are three outcomes. A code in the list shows its text, an assigned code without a text
// shows the heading alone, and any other code adds the error line.
void InterIsbt010(Content content, Lines& lines)
{
    lines.addHeading("Special Testing", content);
    if (const auto text = lines.lists().specialTesting.find(content.whole()))
        lines.add("{}", *text);
    else if (!isAssignedTestingCode(content.whole()))
        lines.add("(ERROR) - NCODE NOT FOUND!!! \n");
}

void InterIsbt014(Content content, Lines& lines)
{
    lines.addHeading("Special Testing", content);
    // Locus A must come before locus B, as each call takes the next four characters.
    addHlaTypes(content, 'A', kHlaATypes, lines);
    addHlaTypes(content, 'B', kHlaBTypes, lines);
    for (const TestPair& pair : kPlateletAntigens) {
        std::string line;
        for (const auto& [name, result] : decodeResults(pair, content.takeNumber(1))) {
            // The digit 7 gives 7 / 3 = 2 and 7 % 3 = 1, so the first pair reads "HPA-1a  pos
            // HPA-1b  neg ". The digits 0 and 9 add no line.
            if (result != TestResult::NotTested)
                line += fmt::format("{}  {} ", name, result == TestResult::Positive ? "pos" : "neg");
        }
        if (!line.empty())
            lines.add("{}", line);
    }
}

void InterIsbt027(Content content, Lines& lines)
{
    lines.addHeading("Infectious Markers", content);
    for (const TestPair& pair : kInfectiousMarkers) {
        // Adds a line for both tests whatever their results, so the nine digits give 18 lines. The
        // digit 9 gives "Not tested" twice.
        for (const auto& [name, result] : decodeResults(pair, content.takeNumber(1)))
            lines.add("({}) {}", name, inWords(result));
    }
}

} // namespace skaldo::isbt128
