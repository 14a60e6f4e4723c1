/*
 * Decides which layout a card's data has, lists the header forms for each layout, and computes the
 * lengths that these forms imply. detectLayout looks for control characters and a file type near
 * the start, and then uses the number after the issuer, its distance to "DL" and a few element
 * identifiers to tell the layouts apart. headerFormsOf gives the candidates for that layout. The
 * lengths depend on the same fields that the header reader walks over, so a change to the fields
 * of HeaderForm has to be made in both.
 */
#include "parsers/aamva/header_forms.h"

#include <algorithm>
#include <array>

namespace skaldo::aamva {
namespace {

constexpr char kFileSeparator = '\x1c';
// Has neither width nor extra characters, so spanOf gives 0 and the fields behind it move forward.
constexpr NumberField kAbsent{};

// A form states only what differs from the defaults in HeaderForm, and its initializers must keep
// the order of the members there. None of these forms sets a jurisdiction version, so that field
// is absent throughout. The name of a form that is not standard is also the text of the warning
// for it.
constexpr HeaderForm kVehicleForms[] = {
    {.name = "AAMVA 2006 non-DL/ID MVA Specification Compliant Data", .isStandard = true, .fileType = "AAMVA"},
    {.name = "Custom dynamic header 1 Missing RS [0x1E]", .recordSeparator = '\0', .fileType = "AAMVA"},
    {.name = "Custom dynamic header 2 Altered RS value [0x1C] instead of [0x1E]",
     .recordSeparator = kFileSeparator,
     .fileType = "AAMVA"},
    {.name = "Custom dynamic header 3 Altered RS value [0x09] (horizontal tab) instead of [0x1E]",
     .recordSeparator = '\t',
     .fileType = "AAMVA"},
    {.name = "Custom dynamic header 4 Altered RS value [0x1C] instead of [0x1E] and Missing AVN",
     .recordSeparator = kFileSeparator,
     .fileType = "AAMVA",
     .version = kAbsent},
    {.name = "Custom dynamic header 5 Altered RS value [0x09] (horizontal tab) instead of [0x1E] and Missing AVN",
     .recordSeparator = '\t',
     .fileType = "AAMVA",
     .version = kAbsent},
    {.name = "Custom dynamic header 6 Missing RS [0x1E] and Missing AVN",
     .recordSeparator = '\0',
     .fileType = "AAMVA",
     .version = kAbsent},
    {.name = "Custom dynamic header 7 Missing AVN", .fileType = "AAMVA", .version = kAbsent},
};

// The standard header takes 4 control characters + 5 + 6 + 2 + 2 = 19; an issuer of five digits or
// the file type "ANSI" makes it 18. Form 9 reads offset and length as {2, 2} and {3, 1}, which
// steps over the padding blanks but still spans 2 + 4 + 4 = 10 characters, like a standard
// designator.
constexpr HeaderForm kDl2000Forms[] = {
    {.name = "AAMVA 2000 DL/ID Specification Compliant Data", .isStandard = true},
    {.name = "Custom dynamic header 1 Missing RS [0x1E]", .recordSeparator = '\0'},
    {.name = "Custom dynamic header 2 MS DLs with 4B FT - missing [0x20] char between 'ANSI' and '636...' in header. "
             "First case from 09.03.2017.",
     .fileType = "ANSI"},
    {.name = "Custom dynamic header 3 'AAMVA' instead of 'ANSI ' FT", .fileType = "AAMVA"},
    {.name = "Custom dynamic header 4 Altered RS value [0x1C] instead of [0x1E] and 'AAMVA' instead of 'ANSI ' FT and "
             "Missing AVN",
     .recordSeparator = kFileSeparator,
     .fileType = "AAMVA",
     .version = kAbsent},
    {.name = "Custom dynamic header 5 'AAMVA' instead of 'ANSI ' FT and Missing AVN",
     .fileType = "AAMVA",
     .version = kAbsent},
    {.name = "Custom dynamic header 6 Missing RS [0x1E] and MS DLs with 4B FT - missing [0x20] char between 'ANSI' and "
             "'636...' in header. First case from 09.03.2017.",
     .recordSeparator = '\0',
     .fileType = "ANSI"},
    {.name = "Custom dynamic header 7 Missing RS [0x1E] and 'AAMVA' instead of 'ANSI ' FT",
     .recordSeparator = '\0',
     .fileType = "AAMVA"},
    {.name = "Custom dynamic header 8 Missing RS [0x1E] and 'AAMVA' instead of 'ANSI ' FT and Missing AVN",
     .recordSeparator = '\0',
     .fileType = "AAMVA",
     .version = kAbsent},
    {.name = "Custom dynamic header 9 Altered RS value [0x1C] instead of [0x1E] and 'AAMVA' instead of 'ANSI ' FT and "
             "Missing AVN and DL SFD offset and length padded with spaces [0x20] instead of 0s ex. 'DL  28 204'",
     .recordSeparator = kFileSeparator,
     .fileType = "AAMVA",
     .version = kAbsent,
     .offset = {2, 2},
     .length = {3, 1}},
    {.name = "Custom dynamic header 10 Altered RS value [0x1C] instead of [0x1E] and 'AAMVA' instead of 'ANSI ' FT",
     .recordSeparator = kFileSeparator,
     .fileType = "AAMVA"},
    {.name = "Custom dynamic header 11 Altered RS value [0x1C] instead of [0x1E]", .recordSeparator = kFileSeparator},
    {.name = "Custom dynamic header 12 Altered RS value [0x1C] instead of [0x1E] and AZ DLs 5B INN (missing first "
             "digit '6' from '636026') in header",
     .recordSeparator = kFileSeparator,
     .issuer = {5}},
};

// The jurisdiction version is absent by default, so each form that has one must say so; form 3 is
// the one that leaves it out. An `extra` lies before its field: length {4, 1} steps over the
// surplus leading 0 and makes a designator 11 characters long instead of 10. In form 10, the two
// single extras step over the '\r' before the element separator and the '\n' after the segment
// terminator.
constexpr HeaderForm kDl2016Forms[] = {
    {.name = "AAMVA 2016 DL/ID Specification Compliant Data", .isStandard = true, .jurisdictionVersion = {2}},
    {.name = "Custom dynamic header 1 Missing RS [0x1E]", .recordSeparator = '\0', .jurisdictionVersion = {2}},
    {.name = "Custom dynamic header 2 Missing AVN", .version = kAbsent, .jurisdictionVersion = {2}},
    {.name = "Custom dynamic header 3 Missing JVN"},
    {.name = "Custom dynamic header 4 Altered RS value [0x1C] instead of [0x1E]",
     .recordSeparator = kFileSeparator,
     .jurisdictionVersion = {2}},
    {.name = "Custom dynamic header 5 SC DLs with 5B for length (or extra leading 0) in DL SFD. First case from "
             "06.09.2017.",
     .jurisdictionVersion = {2},
     .length = {4, 1}},
    {.name = "Custom dynamic header 6 Missing RS [0x1E] and SC DLs with 5B for length (or extra leading 0) in DL SFD. "
             "First case from 06.09.2017.",
     .recordSeparator = '\0',
     .jurisdictionVersion = {2},
     .length = {4, 1}},
    {.name = "Custom dynamic header 7 Missing RS [0x1E] and Missing AVN",
     .recordSeparator = '\0',
     .version = kAbsent,
     .jurisdictionVersion = {2}},
    {.name = "Custom dynamic header 8 Extra space [0x20] on start of input before CI '@'",
     .extraBeforeIndicator = 1,
     .jurisdictionVersion = {2}},
    {.name = "Custom dynamic header 9 Extra delimiter [0x0A] as suffix after each field of Header (starting from FT) "
             "and Subfile Designator",
     .issuer = {6, 1},
     .version = {2, 1},
     .jurisdictionVersion = {2, 1},
     .entryCount = {2, 1},
     .offset = {4, 1},
     .length = {4, 1},
     .extraAfterDesignator = 1},
    {.name = "Custom dynamic header 10 Using CRLF on fields 2 (DES) and 4 (ST) instead of '\\n' [0x0A] and '\\r' "
             "[0x0D] in header of IL DLs.",
     .extraBeforeElementSeparator = 1,
     .extraBeforeFileType = 1,
     .jurisdictionVersion = {2}},
};

// Its size is also the number of control characters that headerLength counts, so an entry added
// here lengthens every header.
constexpr std::array kControlCharacters{kComplianceIndicator, kElementSeparator, kRecordSeparator, kSegmentTerminator};
// One of the four may be missing, which lets through the forms that lack the record separator or
// have another character in its place.
constexpr int kMinControlCharacters = 3;

/** Elements that only the layout of 2000 has. */
constexpr std::string_view kDl2000Markers[] = {"\nDAA", "\nDAR", "\nDAS", "\nDAT"};

std::size_t spanOf(const NumberField& field)
{
    return field.extra + field.width;
}

/** What stands where a standard header has its version number. */
struct VersionClue {
    // Empty when no number can be read there. It then equals no version, so `is` gives false.
    std::optional<int> number;
    /** From the number's first digit to the first "DL". It is 4 when only the number of entries lies between. */
    std::size_t distanceToDl;

    bool is(int version, std::size_t distance) const { return number == version && distanceToDl == distance; }
    bool isOneOrTwo(std::size_t distance) const { return is(1, distance) || is(2, distance); }
};

// Steps over the file type and an issuer number of standard width, whatever the card really has.
// After "ANSI 636000" the rest 0101DL gives the number 1 and the distance 4. Without a version
// number the rest could be 02DL, which gives the 2 of the entries and the distance 2.
std::optional<VersionClue> clueAfter(std::string_view prefix, std::string_view fileType)
{
    const std::size_t start = prefix.find(fileType);
    if (start == std::string_view::npos)
        return std::nullopt;

    constexpr HeaderForm kStandard;
    const std::string_view rest = slice(prefix, start + fileType.size() + kStandard.issuer.width);
    return VersionClue{numberAt(rest, 0, kStandard.version.width), rest.find("DL")};
}

} // namespace

// For the standard form of Dl2016 this is 4 + 5 + 6 + 2 + 2 + 2 = 21, and 20 when the record
// separator is NUL. The result must agree with the fields that readHeader reads, as it is both the
// length checked beforehand and the place of the first designator.
std::size_t HeaderForm::headerLength() const
{
    const std::size_t controls = kControlCharacters.size() - (recordSeparator == '\0' ? 1 : 0);
    return extraBeforeIndicator + extraBeforeElementSeparator + controls + extraBeforeFileType + fileType.size() +
           spanOf(issuer) + spanOf(version) + spanOf(jurisdictionVersion) + spanOf(entryCount);
}

// Also the step from one designator to the next. The standard form gives 2 + 4 + 4 = 10.
std::size_t HeaderForm::designatorLength() const
{
    return kSubfileTypeLength + spanOf(offset) + spanOf(length) + extraAfterDesignator;
}

std::optional<Layout> detectLayout(std::string_view data)
{
    // Leaves out a blank before the compliance indicator, so that the prefix begins with the
    // indicator itself.
    const std::size_t blanks = data.starts_with(" @\n") ? 1 : 0;
    const std::string_view prefix = slice(data, blanks, kPrefixLength);
    if (std::ranges::count_if(kControlCharacters, [&](char c) { return contains(prefix, c); }) < kMinControlCharacters)
        return std::nullopt;

    // Layout 2000 needs both a fitting header and one of its marker elements, which are searched
    // for in all of the data and not just the prefix. The newline in a marker keeps the same
    // letters inside a value from counting. If either sign is absent, the other layout that goes
    // with the file type is taken.
    const auto dl2000If = [data](bool headerFits, Layout otherwise) {
        const auto isPresent = [data](std::string_view marker) { return contains(data, marker); };
        return headerFits && std::ranges::any_of(kDl2000Markers, isPresent) ? Layout::Dl2000 : otherwise;
    };
    // Without a version number, "DL" is 2 away from what is then the number of entries.
    if (const auto clue = clueAfter(prefix, "AAMVA"))
        return dl2000If(clue->isOneOrTwo(4 - blanks) || clue->isOneOrTwo(2 - blanks), Layout::Vehicle2006);
    // After an issuer number of five digits, version 01 reads as 10.
    if (const auto clue = clueAfter(prefix, "ANSI "))
        return dl2000If(clue->isOneOrTwo(4) || clue->is(10, 3), Layout::Dl2016);
    // Has to follow the test for "ANSI ", which contains this text as well: there the blank would
    // count as the first character of the issuer number and shift the clue by one.
    if (const auto clue = clueAfter(prefix, "ANSI"))
        return dl2000If(clue->is(1, 4), Layout::Dl2016);
    return std::nullopt;
}

// The spans view constant arrays that last as long as the program, so a pointer to one of the
// forms stays valid.
std::span<const HeaderForm> headerFormsOf(Layout layout)
{
    switch (layout) {
    case Layout::Vehicle2006: return kVehicleForms;
    case Layout::Dl2000: return kDl2000Forms;
    case Layout::Dl2016: return kDl2016Forms;
    }
    return {};
}

} // namespace skaldo::aamva
