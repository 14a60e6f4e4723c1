/** What is known about one card. Its views point into the card's data. */
#pragma once

#include "parsers/aamva/header_forms.h"
#include "parsers/aamva/status.h"
#include "parsers/aamva/subfile_kinds.h"

#include <string_view>
#include <vector>

namespace skaldo::aamva {

struct CardHeader {
    std::string_view issuerText;
    /** Empty when the header has no version number; `version` is then the one that its layout implies. */
    std::string_view versionText;
    int issuer = 0;
    int version = 0;
    int jurisdictionVersion = 0;
    int entryCount = 0;
};

struct SubfileDesignator {
    std::string_view type;
    SubfileKind kind = SubfileKind::Jurisdiction;
    std::size_t offset = 0;
    std::size_t length = 0;
    /** False for a first subfile that begins right with its elements. */
    bool beginsWithType = true;
};

/** An element that the card holds. */
struct DataElement {
    std::string_view id;
    const ElementDefinition* definition = nullptr;
    /** All that follows the identifier. */
    std::string_view rawValue;
    /** As much of it as the definition allows. */
    std::string_view value;
    /** Into ParseStatus::warnings(). */
    std::vector<std::size_t> warningIndexes;
};

struct Subfile {
    SubfileKind kind = SubfileKind::Jurisdiction;
    /** The mandatory ones first, each group in the order of its definitions. */
    std::vector<DataElement> elements;
    /** What a jurisdiction's own subfile holds in place of elements, each with its identifier. */
    std::vector<std::string_view> codes;
    std::vector<std::string_view> unmatched;
};

struct CardData {
    Layout layout = Layout::Dl2016;
    const HeaderForm* form = nullptr;
    CardHeader header;
    /** In the end only those of the subfiles that the data holds, in its order and with their true extents. */
    std::vector<SubfileDesignator> designators;
    /** One for each designator. */
    std::vector<Subfile> subfiles;
    ParseStatus status;
};

} // namespace skaldo::aamva
