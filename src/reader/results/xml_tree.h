#pragma once

#include "platform/xml.h"

#include <skaldo/error.h>

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

std::optional<std::string_view> findAttribute(const XmlAttributes& attributes, std::string_view name);

struct QSKXMLElement {
    std::string name;
    XmlAttributes attributes;
    /** The text before the first child. */
    std::optional<std::string> value;
    std::vector<QSKXMLElement> children;

    std::optional<std::string_view> attribute(std::string_view key) const { return findAttribute(attributes, key); }

    /** The first child of that name, or else an empty element, so that lookups can be chained. */
    const QSKXMLElement& childForName(std::string_view childName) const;
    std::vector<const QSKXMLElement*> childrenForName(std::string_view childName) const;

    /** The element as a document that reads back the same. */
    std::string xmlString() const;
    std::string description() const;
};

/** Reads a whole document into a tree. */
class QSKXMLParser {
public:
    explicit QSKXMLParser(std::string data) : data_(std::move(data)) {}
    explicit QSKXMLParser(std::istream& stream);

    /** None unless the root was closed before any error. */
    std::optional<QSKXMLElement> rootElement();
    const std::optional<Error>& parseError() const { return parseError_; }

private:
    std::string data_;
    std::optional<Error> parseError_;
};

} // namespace skaldo
