#include "reader/results/xml_tree.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace skaldo {
namespace {

// A parser turns CR into LF everywhere, and in an attribute all white space into blanks.
constexpr std::string_view kSpecialInText = "&<>\r";
constexpr std::string_view kSpecialInAttribute = "&<>\"\r\n\t";

std::string referenceTo(char character)
{
    switch (character) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return fmt::format("&#{};", static_cast<int>(character));
    }
}

void appendEscaped(std::string& xml, std::string_view text, std::string_view special)
{
    for (const char character : text) {
        if (special.find(character) == std::string_view::npos)
            xml += character;
        else
            xml += referenceTo(character);
    }
}

void appendElement(std::string& xml, const QSKXMLElement& element)
{
    xml += '<' + element.name;
    for (const auto& [key, text] : element.attributes) {
        xml += ' ' + key + "=\"";
        appendEscaped(xml, text, kSpecialInAttribute);
        xml += '"';
    }
    xml += '>';
    if (element.value)
        appendEscaped(xml, *element.value, kSpecialInText);
    for (const auto& child : element.children)
        appendElement(xml, child);
    xml += "</" + element.name + '>';
}

} // namespace

std::optional<std::string_view> findAttribute(const XmlAttributes& attributes, std::string_view name)
{
    const auto found = std::ranges::find(attributes, name, &XmlAttributes::value_type::first);
    return found == attributes.end() ? std::nullopt : std::optional<std::string_view>(found->second);
}

const QSKXMLElement& QSKXMLElement::childForName(std::string_view childName) const
{
    static const QSKXMLElement kMissing;
    const auto child = std::ranges::find(children, childName, &QSKXMLElement::name);
    return child == children.end() ? kMissing : *child;
}

std::vector<const QSKXMLElement*> QSKXMLElement::childrenForName(std::string_view childName) const
{
    std::vector<const QSKXMLElement*> found;
    for (const auto& child : children) {
        if (child.name == childName)
            found.push_back(&child);
    }
    return found;
}

std::string QSKXMLElement::xmlString() const
{
    std::string xml;
    appendElement(xml, *this);
    return xml;
}

std::string QSKXMLElement::description() const
{
    std::string text = name;
    if (value)
        text += fmt::format(" ({})", *value);
    for (const auto& [key, attributeValue] : attributes)
        text += fmt::format(" {}={}", key, attributeValue);
    if (children.empty())
        return text;

    text += " [";
    for (const auto& child : children)
        text += child.description();
    return text + "]\n";
}

QSKXMLParser::QSKXMLParser(std::istream& stream) : data_(std::istreambuf_iterator<char>(stream), {}) {}

std::optional<QSKXMLElement> QSKXMLParser::rootElement()
{
    std::optional<QSKXMLElement> root;
    std::vector<QSKXMLElement> open;

    XmlEvents events;
    events.startElement = [&](std::string_view name, const XmlAttributes& attributes) {
        open.push_back({std::string(name), attributes});
    };
    events.characters = [&](std::string_view text) {
        if (!open.empty() && open.back().children.empty())
            open.back().value = std::move(open.back().value).value_or("").append(text);
    };
    events.endElement = [&](std::string_view) {
        QSKXMLElement closed = std::move(open.back());
        open.pop_back();
        if (open.empty())
            root = std::move(closed);
        else
            open.back().children.push_back(std::move(closed));
    };
    parseError_ = parseXml(data_, events);
    return root;
}

} // namespace skaldo
