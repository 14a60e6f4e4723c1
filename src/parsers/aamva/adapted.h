/** The facts about a card's holder in one form, whichever elements its version keeps them in. */
#pragma once

#include "parsers/aamva/card.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skaldo::aamva {

/** Empty while no subfile has provided it. */
struct AdaptedValue {
    std::string value;
    /** A date as MMDDCCYY, or a height in inches. */
    std::string usValue;
};

struct AdaptedValues {
    AdaptedValue name, birthDate, issueDate, expiryDate, address, gender, height;
};

/** Sets those values that are still empty from a DL or ID subfile. Other subfiles provide none. */
void adapt_DataElements(const Subfile& subfile, int version, AdaptedValues& values);

struct AdaptedElement {
    std::string_view id;
    std::string_view description;
    std::string_view details;
    std::string_view value;
    std::optional<std::string_view> usValue;
};

/** The values with their fixed texts, in the order of the output. The result points into `values`. */
std::array<AdaptedElement, 7> serialize_ADE_data(const AdaptedValues& values);

} // namespace skaldo::aamva
