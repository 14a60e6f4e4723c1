#include "reader/results/xml_text_reader.h"

#include "reader/decimal.h"
#include "reader/results/xml_tree.h"

namespace skaldo {

XmlTextReader::XmlTextReader(std::string_view xml)
{
    int depth = 0;
    std::size_t firstRecording = tags_.size();

    XmlEvents events;
    events.startElement = [&](std::string_view name, const XmlAttributes& attributes) {
        tags_.push_back({std::string(name), attributes, depth++, text_.size()});
    };
    events.characters = [&](std::string_view text) { text_ += text; };
    events.endElement = [&](std::string_view) {
        --depth;
        for (; firstRecording < tags_.size(); ++firstRecording)
            tags_[firstRecording].textEnd = text_.size();
    };
    parseXml(xml, events);
}

bool XmlTextReader::readToFollowing(std::string_view name)
{
    for (std::size_t index = currentIndex_ + 1; index < tags_.size(); ++index) {
        if (tags_[index].name == name) {
            currentIndex_ = index;
            return true;
        }
    }
    return false;
}

std::optional<std::string_view> XmlTextReader::getAttribute(std::string_view name) const
{
    return findAttribute(current().attributes, name);
}

std::optional<std::int32_t> XmlTextReader::getAttributeInteger(std::string_view name) const
{
    const auto text = getAttribute(name);
    return text ? std::optional(leadingInteger(*text).value_or(0)) : std::nullopt;
}

std::string_view XmlTextReader::getTextOfCurrentTag() const
{
    return std::string_view(text_).substr(0, current().textEnd).substr(current().textStart);
}

} // namespace skaldo
