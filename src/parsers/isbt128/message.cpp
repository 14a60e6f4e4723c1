#include "parsers/isbt128/message.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

namespace skaldo::isbt128 {
namespace {

constexpr std::string_view kIdentifierStarts = "=&";

/** In a compound message, after the number of structures. */
constexpr std::size_t kReferenceStart = 2;
constexpr std::size_t kReferenceLength = 3;

bool beginsWith(std::string_view text, const IsbtDataIdentifier& kind)
{
    if (text.size() <= kind.identifier.size() || !text.starts_with(kind.identifier))
        return false;
    // A lone "=" is the start of many other identifiers.
    return kind.number != kDonationNumber || isLetterOrDigit(text[1]);
}

/** The length of the content that `text` begins with. */
std::size_t parseLength(const ContentLength& length, std::string_view text)
{
    if (length.countDigits == 0)
        return length.base;
    if (const auto count = numberAt(text, length.countStart, length.countDigits))
        return length.base + length.unit * static_cast<std::size_t>(*count);
    // Without a count the content is what lies before the next structure, and that fails the check of its coding.
    return std::min(text.find_first_of(kIdentifierStarts), text.size());
}

class MessageReader {
public:
    explicit MessageReader(std::string_view text) : text_(text) {}

    Message read() &&
    {
        do {
            if (!readAscendingRun())
                report(ErrorCode::WrongIdentifier, "INVALID MESSAGE: Wrong data identifier used");
        } while (message_.errors.empty() && position_ < text_.size());
        return std::move(message_);
    }

private:
    /** Reads structures, with errors or without, for as long as their numbers rise. False when there is none. */
    bool readAscendingRun()
    {
        const std::size_t start = position_;
        for (const IsbtDataIdentifier& kind : dataIdentifiers()) {
            if (beginsWith(slice(text_, position_), kind))
                readStructure(kind);
        }
        return position_ > start;
    }

    void readStructure(const IsbtDataIdentifier& kind)
    {
        const std::size_t start = position_ + kind.identifier.size();
        const std::size_t length = parseLength(kind.length, text_.substr(start));
        position_ = start + length;

        // The whole message stands in for a content that is cut off: it holds an identifier, so it counts as too short.
        const Structure structure{&kind, position_ <= text_.size() ? text_.substr(start, length) : text_};
        message_.structures.push_back(structure);
        CheckForErrors(structure);
        checkAgainstCompoundMessage(structure);
    }

    void CheckForErrors(const Structure& structure)
    {
        const auto reportField = [&](ErrorCode code, std::string_view text) {
            report(code, fmt::format("Data identifier {} INVALID MESSAGE: {}", structure.kind->identifier, text));
        };
        if (!hasValidCoding(*structure.kind, structure.content))
            reportField(ErrorCode::WrongCoding, "Wrong coding values used");

        if (structure.content.find_first_of(kIdentifierStarts) != std::string_view::npos)
            reportField(ErrorCode::FieldTooShort, "Field length shorter than expected");
        else if (position_ < text_.size() && !contains(kIdentifierStarts, text_[position_]))
            reportField(ErrorCode::FieldTooLong, "Field length longer than expected");
    }

    void checkAgainstCompoundMessage(const Structure& structure)
    {
        const bool isCompound = structure.kind->number == kCompoundMessage;
        if (isCompound) {
            const auto announced = ExpStructsIsbt023(slice(structure.content, kReferenceStart, kReferenceLength));
            expected_.insert(expected_.end(), announced.begin(), announced.end());
        } else {
            ++foundCount_;
        }
        if (expected_.empty())
            return;

        if (position_ == text_.size() && foundCount_ < expected_.size())
            report(ErrorCode::TooFewStructures, "INVALID MESSAGE: Wrong number of data structures (too few)");
        if (position_ == text_.size() && foundCount_ > expected_.size())
            report(ErrorCode::TooManyStructures, "INVALID MESSAGE: Wrong number of data structures (too many)");
        if (!isCompound && foundCount_ <= expected_.size() && expected_[foundCount_ - 1] != structure.kind->number) {
            report(ErrorCode::WrongOrder,
                   "INVALID MESSAGE: Wrong data structure message order or incorrect reference to Table W2");
        }
    }

    void report(ErrorCode code, std::string text)
    {
        message_.errors.push_back(std::move(text));
        message_.errorCode = code;
    }

    std::string_view text_;
    /** Past the end of the text after a content that is cut off. */
    std::size_t position_ = 0;
    /** The numbers of the structures that a compound message has announced. */
    std::vector<int> expected_;
    /** Compound messages do not count. */
    std::size_t foundCount_ = 0;
    Message message_;
};

} // namespace

Message IsbtParse(std::string_view data)
{
    return MessageReader(trimBlanks(untilNul(data))).read();
}

void stampaj(const Message& message)
{
    for (const Structure& structure : message.structures)
        std::fputs(fmt::format("key   ({})\nvalue ({})\n", structure.kind->identifier, structure.content).c_str(),
                   stdout);
}

} // namespace skaldo::isbt128
