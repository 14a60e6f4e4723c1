#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo::hibc {

/** A lot or a serial number. */
struct HibcLot {
    std::string_view description;
    std::string_view value;
};

struct HibcItem {
    std::optional<std::string_view> quantity;
    /** Its parts in the order written, joined by "/". */
    std::optional<std::string> date;
    std::optional<HibcLot> lot;
};

/**
 * Reads secondary data: items separated by "/", without the link and check characters that end a message.
 * Items of unknown kinds are left out. None when a quantity or a date is cut short or malformed.
 */
std::optional<std::vector<HibcItem>> parseSecondaryFields(std::string_view data);

} // namespace skaldo::hibc
