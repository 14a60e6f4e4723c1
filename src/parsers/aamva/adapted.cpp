/*
 * Boils the elements of licence and identification subfiles down to seven facts, with a second, US
 * form for dates and heights. A table of sources gives the element identifiers for the subfile's
 * kind and version, the adapters turn the elements found into values, and these fill only the gaps
 * in the caller's set. When several subfiles are adapted into one set, the earlier one therefore
 * wins. The finished set is then paired with fixed texts as views, so it must outlive that result
 * and stay unchanged meanwhile.
 */
#include "parsers/aamva/adapted.h"

#include "parsers/aamva/conversions.h"
#include "parsers/text/lookup.h"

#include <fmt/format.h>

#include <initializer_list>
#include <utility>

namespace skaldo::aamva {
namespace {

constexpr std::size_t kMaxJoinedLength = 99;
constexpr int kFirstVersionWithSplitNames = 4;

/** The identifier of the element that holds a fact, and of one that may stand in for it. Empty for none. */
struct Source {
    std::string_view id;
    std::string_view fallbackId;
};

// A source left out of a table stays empty and adds nothing to the result. Designated initialisers
// must follow the order of these fields.
struct Sources {
    Source fullName, prefix, firstName, middleName, givenNames, lastName, suffix;
    Source birthDate, issueDate, expiryDate;
    Source street, city, jurisdiction;
    Source gender, height;
};

constexpr Sources kDl2000Sources{
    .fullName = {"DAA"},
    .prefix = {"DAF"},
    .firstName = {"DAC"},
    .middleName = {"DAD"},
    .lastName = {"DAB"},
    .suffix = {"DAE"},
    .birthDate = {"DBB", "DBL"},
    .issueDate = {"DBD", "PAD"},
    .expiryDate = {"DBA", "PAB"},
    .street = {"DAG", "DAL"},
    .city = {"DAI", "DAN"},
    .jurisdiction = {"DAJ", "DAO"},
    .gender = {"DBC"},
    .height = {"DAU", "DAV"},
};

// Holds both ways of storing given names, so it must pass through
// update_ADES_indexes_in_different_versions before use; otherwise a card with both would have them
// joined twice.
constexpr Sources kDlSources{
    .firstName = {"DAC"},
    .middleName = {"DAD"},
    .givenNames = {"DCT"},
    .lastName = {"DCS"},
    .suffix = {"DCU"},
    .birthDate = {"DBB"},
    .issueDate = {"DBD"},
    .expiryDate = {"DBA"},
    .street = {"DAG"},
    .city = {"DAI"},
    .jurisdiction = {"DAJ"},
    .gender = {"DBC"},
    .height = {"DAU"},
};

/** Drops the sources that a version does not have. */
Sources update_ADES_indexes_in_different_versions(Sources sources, int version)
{
    // Version 3 keeps DCT and drops DAC and DAD; version 4 does the reverse.
    if (version >= kFirstVersionWithSplitNames)
        sources.givenNames = {};
    else
        sources.firstName = sources.middleName = {};
    return sources;
}

/** The first of a source's elements whose value is not blank; an empty element when there is none. */
DataElement locate_best_match_DE_assign_to_ADE(const Subfile& subfile, const Source& source)
{
    // A blank value counts as missing, so the fallback is tried then too: with a blank DBB, a
    // filled DBL supplies the birth date.
    for (const std::string_view id : {source.id, source.fallbackId}) {
        const DataElement* element = findRow(subfile.elements, &DataElement::id, id);
        if (element && !trimBlanks(element->value).empty())
            return *element;
    }
    return {};
}

std::string_view valueOf(const Subfile& subfile, const Source& source)
{
    // The element is a temporary copy, but its value is a view into the card's data, so the
    // returned text stays valid after the copy is gone.
    return trimBlanks(locate_best_match_DE_assign_to_ADE(subfile, source).value);
}

AdaptedValue join(const Subfile& subfile, std::initializer_list<Source> sources, std::string_view separator)
{
    std::string joined;
    for (const Source& source : sources) {
        // Blank parts are skipped along with their separator: street "1 MAIN ST", no city and
        // jurisdiction "CA" give "1 MAIN ST, CA".
        if (const std::string_view part = valueOf(subfile, source); !part.empty())
            joined += fmt::format("{}{}", joined.empty() ? "" : separator, part);
    }
    // The cut can fall just after a separator's blank, hence the trim after it.
    return {std::string(trimBlanks(slice(joined, 0, kMaxJoinedLength)))};
}

AdaptedValue adaptName(const Subfile& subfile, const Sources& from)
{
    // A full name is taken whole, without the length limit of joined names, and the separate parts
    // are then ignored.
    if (const std::string_view fullName = valueOf(subfile, from.fullName); !fullName.empty())
        return {std::string(fullName)};
    return join(subfile, {from.prefix, from.firstName, from.middleName, from.givenNames, from.lastName, from.suffix},
                " ");
}

AdaptedValue adaptDate(const Subfile& subfile, const Source& source)
{
    // The raw value has room for dashes, but in a subfile's last element it may run on past the terminator.
    std::string_view raw = locate_best_match_DE_assign_to_ADE(subfile, source).rawValue;
    // Without a terminator, find gives npos and substr keeps the whole text.
    raw = raw.substr(0, raw.find(kSegmentTerminator));
    // Trimming comes first so that leading blanks do not use up the ten characters that a dashed
    // date needs. The second trim drops what the cut leaves behind a shorter date.
    const std::string date(trimBlanks(trimBlanks(raw).substr(0, kDateLength + kDateDashCount)));
    // The first member keeps the card's own spelling, dashes included; only the US form is
    // rearranged. "01-15-1970" gives "01-15-1970" and "01151970". Text without the dashed pattern
    // goes to the conversion as it is.
    return {date, convertDateFormat(cleanDashes_in_dateFormat(date).value_or(date))};
}

AdaptedValue adaptGender(const Subfile& subfile, const Source& source)
{
    // Only the first character counts, so "MALE" becomes "1". Codes other than M and F pass
    // through, which keeps a numeric "1", "2" or "9" as it is.
    const std::string_view code = valueOf(subfile, source).substr(0, 1);
    if (code == "M")
        return {"1"};
    if (code == "F")
        return {"2"};
    return {std::string(code)};
}

AdaptedValue adaptHeight(const Subfile& subfile, const Source& source)
{
    const std::string_view height = valueOf(subfile, source);
    // The two kinds write heights differently: "509" in a Dl2000 subfile and "069 in" in the
    // others both give "069". An unreadable height keeps its value and has an empty US form.
    return {std::string(height),
            subfile.kind == SubfileKind::Dl2000 ? inchesOfFeetAndInches(height) : inchesOfMeasure(height)};
}

// Both forms are replaced together, and only the plain value decides. A date that is present but
// could not be converted therefore still blocks one from a later subfile.
void provide(AdaptedValue& target, AdaptedValue value)
{
    if (target.value.empty())
        target = std::move(value);
}

} // namespace

void adapt_DataElements(const Subfile& subfile, int version, AdaptedValues& values)
{
    if (subfile.kind != SubfileKind::Dl2000 && subfile.kind != SubfileKind::Dl && subfile.kind != SubfileKind::Id)
        return;
    // The version matters only for the newer kinds; a Dl2000 subfile uses its table unchanged.
    const Sources from = subfile.kind == SubfileKind::Dl2000
                             ? kDl2000Sources
                             : update_ADES_indexes_in_different_versions(kDlSources, version);

    provide(values.name, adaptName(subfile, from));
    provide(values.birthDate, adaptDate(subfile, from.birthDate));
    provide(values.issueDate, adaptDate(subfile, from.issueDate));
    provide(values.expiryDate, adaptDate(subfile, from.expiryDate));
    provide(values.address, join(subfile, {from.street, from.city, from.jurisdiction}, ", "));
    provide(values.gender, adaptGender(subfile, from.gender));
    provide(values.height, adaptHeight(subfile, from.height));
}

std::array<AdaptedElement, 7> serialize_ADE_data(const AdaptedValues& values)
{
    // Dates and height always carry a US form, which is empty text when the conversion failed. For
    // the other facts it is left unset, so a reader can tell "not applicable" from "not readable".
    return {{
        {"NAME", "Complete name of cardholder",
         "Can contain Prefix First Middle Last Suffix in that order if present. Driver Licenses from year 2000 (AVN "
         "01) can have a full name which may contain commas for separation.",
         values.name.value},
        {"DOB", "Date of Birth",
         "Value element - Date on which the cardholder was born (MMDDCCYY for U.S., CCYYMMDD for Canada). Value_US "
         "element - MMDDCCYY (U.S.) date format.",
         values.birthDate.value, values.birthDate.usValue},
        {"ISSUED", "Document Issue Date",
         "Value element - Date on which the document was issued (MMDDCCYY for U.S., CCYYMMDD for Canada). Value_US "
         "element - MMDDCCYY (U.S.) date format.",
         values.issueDate.value, values.issueDate.usValue},
        {"EXPIRES", "Document Expiration Date",
         "Value element - Date on which the driving and identification privileges granted by the document are no "
         "longer valid. (MMDDCCYY for U.S., CCYYMMDD for Canada). Value_US element - MMDDCCYY (U.S.) date format.",
         values.expiryDate.value, values.expiryDate.usValue},
        {"ADDRESS", "Complete address of cardholder", "Can contain Street, City, State in that order if present.",
         values.address.value},
        {"GENDER", "Physical Description - Sex", "Gender of the cardholder. 1 = male, 2 = female, 9 = not specified.",
         values.gender.value},
        {"HEIGHT", "Physical Description - Height",
         "Value element - Height of cardholder. Inches (in): number of inches followed by ' in' ex. 6'1'' = '073 in' "
         "Centimeters (cm): number of centimeters followed by ' cm' ex. 181 centimeters='181 cm'. Driver Licenses from "
         "year 2000 (AVN 01) may have 3 chars: 1st char represents feet followed by 2 chars representing remaining "
         "inches ex. 5'9'' = '509'. Value_US element - complete height in inches.",
         values.height.value, values.height.usValue},
    }};
}

} // namespace skaldo::aamva
