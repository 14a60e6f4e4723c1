/** The standard forms of a card's header, and the ways in which real cards depart from them. */
#pragma once

#include "parsers/text/strings.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace skaldo::aamva {

constexpr char kComplianceIndicator = '@';
constexpr char kElementSeparator = '\n';
constexpr char kSegmentTerminator = '\r';

/** Dl2016 also serves every later version. */
enum class Layout { Vehicle2006, Dl2000, Dl2016 };

/** A run of digits, after `extra` characters that may be anything. A width of 0 means that the field is absent. */
struct NumberField {
    std::size_t width = 0;
    std::size_t extra = 0;
};

/** The members follow the order of the fields in the data. */
struct HeaderForm {
    std::string_view name;
    bool isStandard = false;
    std::size_t extraBeforeIndicator = 0;
    std::size_t extraBeforeElementSeparator = 0;
    /** NUL when there is none. */
    char recordSeparator = kRecordSeparator;
    std::size_t extraBeforeFileType = 0;
    std::string_view fileType = "ANSI ";
    NumberField issuer{6};
    NumberField version{2};
    NumberField jurisdictionVersion{};
    NumberField entryCount{2};

    // Each subfile designator: a type, then these.
    NumberField offset{4};
    NumberField length{4};
    std::size_t extraAfterDesignator = 0;

    std::size_t headerLength() const;
    std::size_t designatorLength() const;
};

constexpr std::size_t kSubfileTypeLength = 2;

/** How much of the data decides its layout. No card is shorter. */
constexpr std::size_t kPrefixLength = 25;

/** None when the data does not begin with anything like a header. */
std::optional<Layout> detectLayout(std::string_view data);

/** The forms to try, the standard one first. */
std::span<const HeaderForm> headerFormsOf(Layout layout);

} // namespace skaldo::aamva
