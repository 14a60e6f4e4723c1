/*
 * Interprets product codes and lists of dimensions. Both interpreters take their content from the
 * front, so the order and the sizes of the takes are the layout of the data, and a part that is
 * not shown must still be taken.
 */
#include "parsers/isbt128/interpreters.h"

namespace skaldo::isbt128 {
namespace {

// By the first letter of a product description code: what the rest of a product code means.
constexpr std::string_view kLettersWithDonationType = "EFSP";
// A code whose first letter is in neither group gets no line beyond its heading and description.
constexpr std::string_view kLettersWithPackCode = "MNRTVW";

constexpr CodedText kDonationTypes[] = {
    {"0", "Not specified (null value)"},
    {"V", "Volunteer homologous (allogeneic) donor (default)"},
    {"R", "Volunteer research donor"},
    {"S", "Volunteer source donor"},
    {"T", "Volunteer therapeutic collection"},
    {"P", "Paid homologous (allogeneic) collection"},
    {"r", "Paid research collection"},
    {"s", "Paid source collection"},
    {"A", "Autologous collection, eligible for crossover"},
    {"1", "For autologous use only"},
    {"X", "For autologous use only, biohazard"},
    {"D", "Volunteer directed collection, eligible for crossover"},
    {"d", "Paid directed collection, eligible for crossover"},
    {"2", "For directed recipient use only"},
    {"L", "For directed recipient use only, limited exposure"},
    {"E", "Medical exception, for specified recipient only (allogeneic)"},
    {"Q", "See (i.e., read [scan]) Special Testing bar code"},
    {"3", "For directed recipient use only, biohazard"},
    {"4", "Designated collection"},
    {"5", "Dedicated collection"},
    {"6", "Designated collection, biohazard"},
    {"F", "Family reserved"},
    {"C", "Replacement collection"},
};

constexpr CodedText kDimensionQualifiers[] = {
    {"01", "Dimension is equal to the expressed value within a tolerance defined by the facility"},
    {"02", "Dimension is greater than the expressed value"},
    {"03", "Dimension is greater than or equal to the expressed value"},
    {"04", "Dimension is less than the expressed value"},
    {"05", "Dimension is less than or equal to the expressed value"},
    {"06", "Dimension is the nominal value as defined within a circular of information/package insert for the product"},
};

constexpr CodedText kDimensionUnits[] = {
    {"0001", "mL"},          {"0002", "mm"}, {"0003", "mm"}, {"0004", "mm"}, {"0005", "mm"},    {"0006", "cm2"},
    {"0007", "10000000000"}, {"0008", "g"},  {"0009", "g"},  {"0010", "g"},  {"0011", "rings"},
};

// The code equals the number of decimals in the five-digit value: 12345 with code 2 reads 123.45,
// and with code 5 reads .12345.
constexpr CodedText kDecimalPoints[] = {
    {"0", "Integer value"},
    {"1", "Decimal point between fourth and fifth numbers"},
    {"2", "Decimal point between third and fourth numbers"},
    {"3", "Decimal point between second and third numbers"},
    {"4", "Decimal point between first and second numbers"},
    {"5", "Decimal point is in the first position"},
};

} // namespace

// The first five characters are the key of the product list, and their first letter decides how
// the rest is read. "E0001V00" gives the text of E0001, then the donation type V, then "Undivided
// Product", as the division is "00". A code that the list lacks loses its description but is still
// read to the end.
void InterIsbt003(Content content, Lines& lines)
{
    lines.addHeading("Product Code", content);
    const std::string_view code = content.take(5);
    if (const auto description = lines.lists().productDescriptions.find(code))
        lines.add("{}", *description);

    // `front()` needs a code that is not empty.
    if (contains(kLettersWithDonationType, code.front())) {
        lines.addTextOf(content.take(1), kDonationTypes);
        if (content.rest() == "00")
            lines.add("Undivided Product");
        else
            lines.add("(Division Code) {}", content.rest());
    } else if (contains(kLettersWithPackCode, code.front())) {
        lines.add("(Division or Pack Code) {}", content.rest());
    }
}

// A count of two digits comes first, then 14 characters per dimension: qualifier 2, unit 4, value
// 5, decimal point 1 and a last 2. Two dimensions therefore take 2 + 28 = 30 characters. A count
// of 00 leaves just the heading.
void InterIsbt029(Content content, Lines& lines)
{
    for (int count = content.takeNumber(2); count > 0; --count) {
        lines.addTextOf(content.take(2), kDimensionQualifiers);
        lines.addTextOf(content.take(4), kDimensionUnits);
        content.take(5); // The value shows only in the heading.
        lines.addTextOf(content.take(1), kDecimalPoints);
        // Taken without output, so that the next round starts at a qualifier.
        content.take(2);
    }
    // Added after the loop, unlike the heading of the product code, so it follows the lines of the
    // dimensions.
    lines.addHeading("Dimensions", content);
}

} // namespace skaldo::isbt128
