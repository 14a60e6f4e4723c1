#pragma once

#include <skaldo/error.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skaldo {

inline constexpr char kXmlErrorDomain[] = "xml";

/** Deeper documents are refused, so that a tree built from the events can be walked by recursion. */
inline constexpr int kMaxXmlDepth = 256;

/** Names and values, in document order. */
using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

/** What to do at each event; any may be left out. All text is UTF-8, and valid only during the call. */
struct XmlEvents {
    std::function<void(std::string_view name, const XmlAttributes& attributes)> startElement;
    std::function<void(std::string_view name)> endElement;
    /** All the text between two tags in one piece, with references resolved and CDATA sections included. */
    std::function<void(std::string_view text)> characters;
};

/**
 * Reports the document's events up to its end or its first error, which is returned. Safe for hostile input: nothing
 * external is loaded, and what entities and default attributes add is bounded.
 */
std::optional<Error> parseXml(std::string_view document, const XmlEvents& events);

} // namespace skaldo
