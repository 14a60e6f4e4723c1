#pragma once

#include "platform/xml.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

/** Finds the elements of a document one after another, as far as the document is well formed. */
class XmlTextReader {
public:
    explicit XmlTextReader(std::string_view xml);

    /** Moves to the next element of that name, if there is one. The functions below describe the element moved to. */
    bool readToFollowing(std::string_view name);

    /** The root's is 0. */
    int depth() const { return current().depth; }
    std::optional<std::string_view> getAttribute(std::string_view name) const;
    /** None when the attribute is absent; 0 when it is no number. */
    std::optional<std::int32_t> getAttributeInteger(std::string_view name) const;
    /** The text from the element's start tag to the next end tag, whichever element that closes. */
    std::string_view getTextOfCurrentTag() const;

private:
    struct Tag {
        std::string name;
        XmlAttributes attributes;
        int depth = -1;
        /** Offsets into text_. */
        std::size_t textStart = 0;
        std::size_t textEnd = std::string::npos;
    };

    const Tag& current() const { return tags_[currentIndex_]; }

    /** The first stands for the place before the root. */
    std::vector<Tag> tags_{Tag{.textEnd = 0}};
    std::string text_;
    std::size_t currentIndex_ = 0;
};

} // namespace skaldo
