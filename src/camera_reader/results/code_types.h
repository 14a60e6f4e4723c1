#pragma once

#include <array>
#include <string_view>

namespace skaldo {

/** The kinds of code that a multi-code read limits separately. */
enum class SymbologyGroup { LinearStackedPostal, DataMatrix, QRMaxiAztec, DotCode };

/** A number of codes for each group. */
struct GroupCounts {
    std::array<int, 4> counts{};

    int& operator[](SymbologyGroup group) { return counts.at(static_cast<std::size_t>(group)); }
    int operator[](SymbologyGroup group) const { return counts.at(static_cast<std::size_t>(group)); }
};

// Both take a TQResultType.

SymbologyGroup getGroupForSymbology(int type);
/** The name in result documents, from which the host tells the symbology. It is not the engine's own name. */
std::string_view getSymbologyString(int type);

} // namespace skaldo
