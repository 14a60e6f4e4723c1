/** Dates and heights in one form, whatever the card's. Each function gives an empty text for what it cannot read. */
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skaldo::aamva {

constexpr std::size_t kDateLength = 8;
constexpr std::size_t kDateDashCount = 2;

/** MMDDCCYY when the text begins with MM-DD-CCYY. */
std::optional<std::string> cleanDashes_in_dateFormat(std::string_view text);

/** MMDDCCYY of a text that begins with that or, as in Canada, with CCYYMMDD. */
std::string convertDateFormat(std::string_view text);

/** The inches, in three digits, of feet and inches written like "509", "5-09" or "5'09". */
std::string inchesOfFeetAndInches(std::string_view height);

/** The inches, in three digits, of a height written like "069 in" or "175 cm". */
std::string inchesOfMeasure(std::string_view height);

} // namespace skaldo::aamva
