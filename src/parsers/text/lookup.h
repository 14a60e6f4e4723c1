#pragma once

#include <algorithm>
#include <iterator>
#include <ranges>

namespace skaldo::inline parsing {

/** The first row of a table whose member `key` equals `value`, or null. */
template <typename Table, typename Key, typename Value>
auto* findRow(Table& table, Key key, const Value& value)
{
    const auto row = std::ranges::find(table, value, key);
    return row == std::ranges::end(table) ? nullptr : &*row;
}

} // namespace skaldo::inline parsing
