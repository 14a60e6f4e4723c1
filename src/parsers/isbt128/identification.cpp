#include "parsers/isbt128/interpreters.h"

namespace skaldo::isbt128 {
namespace {

constexpr std::string_view kDonationFlags[] = {
    "Flag not used; null value",
    "Container 1 of a set",
    "Container 2 of a set",
    "Container 3 of a set",
    "Container 4 of a set",
    "Second (or repeated) “demand-printed” label",
    "Pilot tube label",
    "Test tube label",
    "Donor record label",
    "Sample tube for NAT testing",
    "Samples for bacterial testing",
    "Match with Unit label",
    "Affixed partial label",
    "Attached label (intended to be used with affixed partial label)",
    "Reserved for future assignment",
    "Container 5 of a set",
    "Container 6 of a set",
    "Container 7 of a set",
    "Container 8 of a set",
    "Container 9 of a set",
};
constexpr int kFlagTextWidth = 64;
constexpr std::size_t kFirstChecksumFlag = 60;
constexpr std::size_t kFirstReservedFlag = 97;

void addDonationFlag(std::string_view characters, Lines& lines)
{
    const auto flag = static_cast<std::size_t>(tqs_substringToInt(characters, 0, 1, 10));
    if (flag == 0)
        lines.add("{}\n", kDonationFlags[flag]);
    else if (flag < std::size(kDonationFlags))
        lines.add("{:<{}}\n", kDonationFlags[flag], kFlagTextWidth);
    else if (flag < kFirstChecksumFlag)
        lines.add("* Reserved for assignment and use by each local facility\n");
    else if (flag < kFirstReservedFlag)
        lines.add("Value is assigned as 60 plus the modulo 37-2 checksum\n");
    else
        lines.add("Reserved for future assignment\n");
}

void addContainerSet(char type, Lines& lines)
{
    if (type == '0')
        lines.add("Transfer Container Set");
    else if (isDigit(type))
        lines.add("Whole Blood Collection Set");
    else if (isUpper(type))
        lines.add("Apheresis Collection Set");
    else if (type == 'y')
        lines.add("Integrally Attached Containers Set");
    else if (type == 'z')
        lines.add("Cartons Containing Blood Collection Containers");
}

/** Takes the facility identification number, with which many contents begin. */
void addFacility(Content& content, Lines& lines)
{
    lines.add("*(FIN) {}", content.take(5));
}

std::string_view IsbtTrimZeroes(std::string_view text)
{
    return slice(text, text.find_first_not_of('0'));
}

} // namespace

void InterIsbt001(Content content, Lines& lines)
{
    lines.add("(DIN) {}", Content(content).take(13));
    addFacility(content, lines);
    lines.add("*(YEAR) {}", content.take(2));
    lines.add("*(SEQ NUM) {}", content.take(6));
    addDonationFlag(content.rest(), lines);
}

void InterIsbt017(Content content, Lines& lines)
{
    lines.addHeading("Container Manufacturer and Catalog Number", content);
    lines.add("(code) ({})", content.whole());
    addContainerSet(content.take(1).front(), lines);
    if (const auto name = lines.lists().manufacturers.find(content.take(2)))
        lines.add("{} ", *name);
    lines.add("Manufacturer's catalog number ({})", content.rest());
}

void InterIsbt018(Content content, Lines& lines)
{
    lines.addHeading("Container Lot Number", content);
    lines.add("Container Lot Number = {}", IsbtTrimZeroes(content.whole()));
}

void InterIsbt019(Content content, Lines& lines)
{
    lines.addHeading("Donor Identification Number", content);
    addFacility(content, lines);
    lines.add("*(ID) {}", IsbtTrimZeroes(content.rest()));
}

void InterIsbt020(Content content, Lines& lines)
{
    lines.addHeading("Staff Member Identification Number", content);
    addFacility(content, lines);
    lines.add("*(Staff ID) #{}", IsbtTrimZeroes(content.rest()));
}

void InterIsbt021(Content content, Lines& lines)
{
    lines.addHeading("Manufacturer and Catalog Number", content);
    if (const auto name = lines.lists().manufacturers.find(content.take(2)))
        lines.add("{}  #{}", *name, IsbtTrimZeroes(content.rest()));
}

void InterIsbt022(Content content, Lines& lines)
{
    lines.addHeading("Lot Number", content);
    lines.add("Lot Number = {}", IsbtTrimZeroes(content.whole()));
}

void InterIsbt028(Content content, Lines& lines)
{
    lines.addHeading("Product Consignment", content);
    addFacility(content, lines);
    lines.add("*(Year) {}", content.take(2));
    lines.add("*(Serial number) {}", content.take(5));
    lines.add("*(Number of the container within consignment) {}", content.take(2));
    lines.add("*(Total number of containers in consignment) {}", content.take(2));
}

void InterIsbt032(Content content, Lines& lines)
{
    lines.addHeading("Product Divisions", content);
    lines.add("Product Divisions {}", content.whole());
}

void InterIsbt033(Content content, Lines& lines)
{
    lines.addHeading("Processing Facility Information Code", content);
    addFacility(content, lines);
    lines.add("*(FPC) {}", content.take(6));
}

void InterIsbt034(Content content, Lines& lines)
{
    lines.addHeading("Processor Product Identification Code", content);
    addFacility(content, lines);
    lines.add("*(FPC) {}", content.take(6));
    lines.add("*(PDC) {}", content.take(5));
}

void InterIsbt035(Content content, Lines& lines)
{
    lines.addHeading("MPHO Lot Number", content);
    lines.add("Facility defined lot number {}", content.whole());
}

void InterIsbt036(Content content, Lines& lines)
{
    lines.addHeading("MPHO Supplemental Identification Number", content);
    lines.add("Facility defined identification number {}", content.whole());
}

void InterIsbt037(Content content, Lines& lines)
{
    lines.addHeading("Global Registry Identifier for Donors", content);
    lines.add("(RIN) {}", content.take(4));
    lines.add("(Registry donor identifier) {}", content.rest());
}

} // namespace skaldo::isbt128
