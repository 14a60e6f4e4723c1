#include "parsers/hibc/secondary.h"

#include "parsers/text/lookup.h"
#include "parsers/text/strings.h"

#include <array>

namespace skaldo::hibc {
namespace {

constexpr std::size_t kMaxLotLength = 18;
constexpr std::string_view kLot = "Lot Number: ";
// Applications tell the two forms of a serial number apart by this capital.
constexpr std::string_view kSerial = "Serial Number: ";
constexpr std::string_view kSerialAfterDate = "Serial number: ";

struct DateFormat {
    char flag;
    /** 0 where the flag is also the first digit of the month. */
    std::size_t flagLength;
    std::array<std::size_t, 4> partLengths;
};

constexpr DateFormat kDateFormats[] = {
    {'0', 0, {2, 2}},       // MMYY
    {'1', 0, {2, 2}},       // MMYY
    {'2', 1, {2, 2, 2}},    // MMDDYY
    {'3', 1, {2, 2, 2}},    // YYMMDD
    {'4', 1, {2, 2, 2, 2}}, // YYMMDDHH
    {'5', 1, {2, 3}},       // YYJJJ
    {'6', 1, {2, 3, 2}},    // YYJJJHH
    {'7', 1, {}},           // no date
};
constexpr DateFormat kBareJulianDate{'\0', 0, {2, 3}};

struct QuantityFormat {
    char flag;
    std::size_t length;
};

constexpr QuantityFormat kQuantityFormats[] = {{'8', 2}, {'9', 5}};

/** Takes the date that `text` begins with off it and puts it in the item. False when its digits are not all there. */
bool convertDate(std::string_view& text, const DateFormat& format, HibcItem& item)
{
    text.remove_prefix(format.flagLength);
    for (const std::size_t length : format.partLengths) {
        if (length == 0)
            break;
        if (!hasRun(text, 0, length, isDigit))
            return false;
        item.date = item.date ? *item.date + '/' : std::string();
        *item.date += text.substr(0, length);
        text.remove_prefix(length);
    }
    return true;
}

HibcLot copyLotOrSerial(std::string_view description, std::string_view text)
{
    return {description, text.substr(0, kMaxLotLength)};
}

/** Reads what follows "$$" or "$$+": a quantity, or a date and a lot, or all three. */
std::optional<HibcItem> readQuantityDateLot(std::string_view text, std::string_view lotDescription)
{
    if (text.empty())
        return std::nullopt;

    HibcItem item;
    if (const QuantityFormat* format = findRow(kQuantityFormats, &QuantityFormat::flag, text[0])) {
        if (!hasRun(text, 1, format->length, isDigit))
            return std::nullopt;
        item.quantity = text.substr(1, format->length);
        text.remove_prefix(1 + format->length);
        if (text.empty())
            return item;
    }

    const DateFormat* format = findRow(kDateFormats, &DateFormat::flag, text[0]);
    if (!format || !convertDate(text, *format, item))
        return std::nullopt;
    item.lot = copyLotOrSerial(lotDescription, text);
    return item;
}

std::optional<HibcItem> readJulianDateLot(std::string_view text)
{
    HibcItem item;
    if (!convertDate(text, kBareJulianDate, item))
        return std::nullopt;
    if (text.size() <= kMaxLotLength)
        item.lot = copyLotOrSerial(kLot, text);
    return item;
}

/** Supplemental data is not interpreted, and its two date identifiers must not pass for a Julian date. */
bool isKnownKind(std::string_view text)
{
    if (text.starts_with("14D") || text.starts_with("16D"))
        return false;
    return text.starts_with('$') || hasRun(text, 0, 1, isDigit);
}

bool hasUnknownFlag(std::string_view text)
{
    return text.starts_with("$$") && text.size() > 2 && text[2] != '+' && !isDigit(text[2]);
}

std::optional<HibcItem> readItem(std::string_view text)
{
    if (text.starts_with("$$+"))
        return readQuantityDateLot(text.substr(3), kSerialAfterDate);
    if (text.starts_with("$$"))
        return readQuantityDateLot(text.substr(2), kLot);
    if (text.starts_with("$+"))
        return HibcItem{.lot = copyLotOrSerial(kSerial, text.substr(2))};
    if (text == "$")
        return std::nullopt;
    if (text.starts_with('$'))
        return HibcItem{.lot = copyLotOrSerial(kLot, text.substr(1))};
    return readJulianDateLot(text);
}

} // namespace

std::optional<std::vector<HibcItem>> parseSecondaryFields(std::string_view data)
{
    std::vector<HibcItem> items;
    for (const std::string_view text : split(data, '/')) {
        if (hasUnknownFlag(text))
            break;
        if (!isKnownKind(text))
            continue;
        auto item = readItem(text);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

} // namespace skaldo::hibc
