#pragma once

#include "parsers/aamva/element_definitions.h"
#include "parsers/aamva/header_forms.h"

#include <optional>
#include <string_view>
#include <vector>

namespace skaldo::aamva {

/** In the order in which the outputs list them. */
enum class SubfileKind {
    Title,
    Registration,
    MotorCarrier,
    Irp,
    Inspection,
    Owner,
    Vehicle,
    Dl2000,
    Dl,
    Id,
    Jurisdiction,
};

/** None when the layout has no subfile of this two-letter type. */
std::optional<SubfileKind> subfileKindOf(std::string_view type, Layout layout);

/** Whether any layout defines the elements of this type of subfile. */
bool isStandardSubfileType(std::string_view type);

/** Whether any subfile of any version has an element with this identifier. */
bool isStandardElementId(std::string_view id);

/** The elements that a subfile should or may hold. */
struct ExpectedElements {
    std::vector<const ElementDefinition*> mandatory;
    std::vector<const ElementDefinition*> optional;
};

ExpectedElements expectedElements(SubfileKind kind, int version);

} // namespace skaldo::aamva
