/*
 * Parses a complete document with Expat and turns its callbacks into calls of the given events.
 * Expat may deliver text in pieces, so the reader gathers them and hands them over as one run
 * before the next tag or after the parse. Limits on depth, attribute bytes and expansion end the
 * parse with an error.
 */
#include "platform/xml.h"

// Declares the limits on entity expansion.
#define XML_DTD
#include <expat.h>
#include <fmt/core.h>

#include <cstdint>
#include <memory>

namespace skaldo {
namespace {

// Past this much output, entities and the defaults of attributes may no more than multiply the input by the factor.
constexpr std::uint64_t kFreeExpansionBytes = 64 * 1024;
constexpr std::uint64_t kMaxExpansionFactor = 10;

class EventReader {
public:
    // For a document of 1000 bytes, attributes may come to 65536 + 10000 = 75536 bytes in total.
    EventReader(XML_Parser parser, const XmlEvents& events, std::size_t documentSize)
        : parser_(parser), events_(events), maxAttributeBytes_(kFreeExpansionBytes + kMaxExpansionFactor * documentSize)
    {
        // The parser keeps this address, so the reader must stay in place until parsing is over.
        XML_SetUserData(parser, this);
        XML_SetElementHandler(
            parser, [](void* self, const char* name, const char** pairs) { from(self).start(name, pairs); },
            [](void* self, const char* name) { from(self).end(name); });
        XML_SetCharacterDataHandler(parser, [](void* self, const char* text, int length) {
            from(self).text_.append(text, static_cast<std::size_t>(length));
        });
    }

    void flushText()
    {
        if (!text_.empty() && events_.characters)
            events_.characters(text_);
        text_.clear();
    }

private:
    static EventReader& from(void* self) { return *static_cast<EventReader*>(self); }

    void start(const char* name, const char** pairs)
    {
        flushText();
        XmlAttributes attributes;
        // Expat lists names and values in turn and ends the list with a null pointer.
        for (; *pairs; pairs += 2) {
            const auto& [key, value] = attributes.emplace_back(pairs[0], pairs[1]);
            attributeBytes_ += key.size() + value.size();
        }
        // Counted before the check, so the element that goes beyond a limit is not reported.
        // `XML_FALSE` makes the stop final.
        ++depth_;
        if (isBeyondLimits())
            XML_StopParser(parser_, XML_FALSE);
        else if (events_.startElement)
            events_.startElement(name, attributes);
    }

    void end(const char* name)
    {
        // A stopped parser still reports the end of an empty element.
        if (isBeyondLimits())
            return;
        --depth_;
        flushText();
        if (events_.endElement)
            events_.endElement(name);
    }

    bool isBeyondLimits() const { return depth_ > kMaxXmlDepth || attributeBytes_ > maxAttributeBytes_; }

    XML_Parser parser_;
    const XmlEvents& events_;
    /** Expat's own limit leaves out a default value, which it hands to every element anew. */
    const std::uint64_t maxAttributeBytes_;
    std::uint64_t attributeBytes_ = 0;
    std::string text_;
    int depth_ = 0;
};

Error xmlError(XML_Error code, XML_Size line)
{
    return Error::withMessage(kXmlErrorDomain, code, fmt::format("{} in line {}", XML_ErrorString(code), line));
}

} // namespace

std::optional<Error> parseXml(std::string_view document, const XmlEvents& events)
{
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                              XML_ParserFree);
    // `XML_Parse` takes the length as an `int`, so a longer document is turned down here instead
    // of being cut short by the cast.
    if (!parser || !std::in_range<int>(document.size()))
        return xmlError(XML_ERROR_NO_MEMORY, 1);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), kFreeExpansionBytes);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), kMaxExpansionFactor);

    EventReader reader(parser.get(), events, document.size());
    // `XML_TRUE` marks this as the last piece, so an element left open is an error.
    const auto status = XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE);
    // Comes before the check of the status, so text read ahead of an error still reaches the
    // events.
    reader.flushText();
    // A stop by the reader ends up here too, as `XML_ERROR_ABORTED`.
    if (status != XML_STATUS_OK)
        return xmlError(XML_GetErrorCode(parser.get()), XML_GetCurrentLineNumber(parser.get()));
    return std::nullopt;
}

} // namespace skaldo
