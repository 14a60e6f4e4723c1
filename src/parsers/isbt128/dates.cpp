#include "parsers/isbt128/interpreters.h"

#include <chrono>
#include <optional>

namespace skaldo::isbt128 {
namespace {

using IsbtDate = std::chrono::year_month_day;

struct IsbtDateTime {
    IsbtDate date;
    /** hh:mm as written, unchecked. */
    std::string time;
};

constexpr int kThisCentury = 2000;
constexpr int kLastCentury = 1900;
constexpr int kLastCenturyDigit = 9;

constexpr std::string_view kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

constexpr std::string_view kLocations[] = {
    "Not used",
    "Wrist band",
    "Order form",
    "Sample Tube",
    "Working list/Lab list/form",
    "Test report",
    "Delivery note/issue documentation",
    "Intended recipient label (attached to container)",
    "Label affixed to product",
};
constexpr int kFirstLocalLocation = 80;

constexpr CodedText kTimeZones[] = {
    {"1", "Local time zone of facility assigning the date"},
    {"2", "Coordinated Universal Time (abbreviated UTC)"},
};

constexpr CodedText kDateKinds[] = {
    {"01", "Expiration date and time "},
    {"02", "Collection date and time "},
    {"03", "Production date and time "},
    {"04", "Cross Clamp date and time"},
};

std::string_view nameOf(std::chrono::month month)
{
    return kMonthNames[static_cast<unsigned>(month) - 1];
}

std::chrono::month takeMonth(Content& content)
{
    return std::chrono::month(static_cast<unsigned>(content.takeNumber(2)));
}

/** Takes cyyjjj: the last three digits of the year, and the day of the year. None when the year has no such day. */
std::optional<IsbtDate> GetDate(Content& content)
{
    const int century = content.takeNumber(1) == kLastCenturyDigit ? kLastCentury : kThisCentury;
    const std::chrono::year year(century + content.takeNumber(2));
    const std::chrono::sys_days newYear = year / std::chrono::January / 1;
    const IsbtDate date = newYear + std::chrono::days(content.takeNumber(3) - 1);
    if (date.year() != year)
        return std::nullopt;
    return date;
}

std::string GetStrDate(const IsbtDate& date)
{
    return fmt::format("{} {} {}", static_cast<unsigned>(date.day()), nameOf(date.month()),
                       static_cast<int>(date.year()));
}

/** Takes yyyymmdd and gives it in words, day and year with their leading zeros. None when there is no such day. */
std::optional<std::string> takeCalendarDate(Content& content)
{
    const int year = content.takeNumber(4);
    const std::chrono::month month = takeMonth(content);
    const int day = content.takeNumber(2);
    if (!(std::chrono::year(year) / month / day).ok())
        return std::nullopt;
    return fmt::format("{:02} {} {:04}", day, nameOf(month), year);
}

/** Takes hhmm. */
std::string takeTime(Content& content)
{
    const std::string_view hour = content.take(2);
    return fmt::format("{}:{}", hour, content.take(2));
}

/** Takes cyyjjjhhmm. */
std::optional<IsbtDateTime> GetDateTime(Content& content)
{
    const auto date = GetDate(content);
    if (!date)
        return std::nullopt;
    return IsbtDateTime{*date, takeTime(content)};
}

std::string GetStrDateTime(const IsbtDateTime& moment)
{
    return fmt::format("{} {}", GetStrDate(moment.date), moment.time);
}

void addDate(std::string_view label, Content content, Lines& lines)
{
    lines.addHeading(label, content);
    if (const auto date = GetDate(content))
        lines.add("{}", GetStrDate(*date));
}

void addDateAndTime(std::string_view label, Content content, Lines& lines)
{
    lines.addHeading(label, content);
    if (const auto moment = GetDateTime(content))
        lines.add("{}", GetStrDateTime(*moment));
}

/** Takes the code that says where a patient's data was read from. */
void addLocation(Content& content, Lines& lines)
{
    const int code = content.takeNumber(2);
    if (code < std::ssize(kLocations))
        lines.add("{} ", kLocations[code]);
    else if (code < kFirstLocalLocation)
        lines.add("Reserved");
    else
        lines.add("For local or national use");
}

} // namespace

void InterIsbt004(Content content, Lines& lines)
{
    addDate("Expiration Date", content, lines);
}

void InterIsbt005(Content content, Lines& lines)
{
    addDateAndTime("Expiration Date and Time", content, lines);
}

void InterIsbt006(Content content, Lines& lines)
{
    addDate("Collection Date", content, lines);
}

void InterIsbt007(Content content, Lines& lines)
{
    addDateAndTime("Collection Date and Time", content, lines);
}

void InterIsbt008(Content content, Lines& lines)
{
    addDate("Production Date", content, lines);
}

void InterIsbt009(Content content, Lines& lines)
{
    addDateAndTime("Production Date and Time", content, lines);
}

void InterIsbt024(Content content, Lines& lines)
{
    lines.addHeading("Patient Date of Birth", content);
    addLocation(content, lines);
    if (const auto date = takeCalendarDate(content))
        lines.add("{}", *date);
}

void InterIsbt025(Content content, Lines& lines)
{
    lines.addHeading("Patient Identification Number", content);
    addLocation(content, lines);
    content.take(2); // the number's length
    lines.add("Patient ID # {}", content.rest());
}

void InterIsbt026(Content content, Lines& lines)
{
    lines.addHeading("Expiration Month and Year", content);
    const std::string_view year = content.take(4);
    if (const std::chrono::month month = takeMonth(content); month.ok())
        lines.add("Expires {} {}", nameOf(month), year);
}

void InterIsbt031(Content content, Lines& lines)
{
    lines.addHeading("Flexible Date and Time", content);
    if (const CodedText* zone = findRow(kTimeZones, &CodedText::code, content.take(1)))
        lines.add("{}", zone->text);
    content.take(1); // reserved
    lines.addTextOf(content.take(2), kDateKinds);
    if (const auto date = takeCalendarDate(content))
        lines.add("{} {} ", *date, takeTime(content));
}

} // namespace skaldo::isbt128
