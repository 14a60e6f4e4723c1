#pragma once

#include <skaldo/read_results.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace skaldo {

struct XmlIds {
    std::vector<std::int32_t> containedResultIds;
    std::vector<std::int32_t> referredImageIds;
    std::int32_t xmlVersion = 1;
};

struct SvgIds {
    std::optional<std::int32_t> referredImageId;
    std::vector<std::int32_t> referredResultIds;
};

// Both keep what they found before a syntax error.
XmlIds extractIdsFromReadXml(std::string_view xml);
SvgIds extractIdsFromSvg(std::string_view svg);

/** The document that a part holds, as text or as bytes. None for other data, and for bytes that are not UTF-8. */
std::optional<std::string_view> documentText(const SimpleResult::Data& data);

} // namespace skaldo
