/*
 * Reads a card's header and then its subfile designators in one given HeaderForm. The form's
 * widths drive a FieldReader, which moves a single position through the data and stops at the
 * first character that does not fit. readHeader must succeed before readDesignators, which takes
 * the number of entries from the header that it fills. Failures and warnings go to the status in
 * CardData, and the results go to its header and designators.
 */
#include "parsers/aamva/header.h"

#include <fmt/format.h>

namespace skaldo::aamva {
namespace {

// Compared with the designators really read, not with the announced number of entries.
constexpr std::size_t kMaxSubfiles = 10;

/** Walks over fields that are known to lie within the data. A field that does not fit fails the card. */
class FieldReader {
public:
    FieldReader(std::string_view data, std::size_t position, ParseStatus& status)
        : data_(data), position_(position), status_(status)
    {
    }

    // Skips `extra` characters unseen, then compares one by one, so that the message names the
    // exact position of the first difference. The index is not checked against the size of the
    // data; readHeader and readDesignator compare lengths before they read.
    bool expect(std::string_view field, std::string_view text, std::size_t extra = 0)
    {
        position_ += extra;
        for (std::size_t i = 0; i < text.size(); ++i, ++position_) {
            if (data_[position_] != text[i])
                return reject(field, position_, data_.substr(position_, 1), text.substr(i, 1));
        }
        return true;
    }

    /** NUL stands for a field that is absent. */
    bool expect(std::string_view field, char c, std::size_t extra = 0)
    {
        // For an absent field the position stays where it is, and `extra` is not skipped either.
        return c == '\0' || expect(field, std::string_view(&c, 1), extra);
    }

    /** Leaves `number` as it is when the field is absent. */
    bool read(std::string_view field, const NumberField& form, int& number, std::string_view* text = nullptr)
    {
        // With form {4, 1} at position 31, the digits are taken from 32 to 35 and the position
        // ends at 36. A width of 0 moves nothing beyond `extra` and gives an empty `text`.
        const std::size_t start = position_ + form.extra;
        for (position_ = start; position_ < start + form.width; ++position_) {
            if (!isDigit(data_[position_]))
                return reject(field, position_, data_.substr(position_, 1), "[0-9]");
        }
        number = numberAt(data_, start, form.width).value_or(number);
        if (text)
            *text = data_.substr(start, form.width);
        return true;
    }

    // Takes the position as an argument because callers also reject whole fields, such as an
    // unknown type or a count of zero, away from where the reader stands.
    bool reject(std::string_view field, std::size_t position, std::string_view found, std::string_view expected)
    {
        return status_.fail(ErrorCode::InvalidHeader, noMatchMessage(field, position, found, expected));
    }

private:
    std::string_view data_;
    std::size_t position_;
    ParseStatus& status_;
};

std::string visible(std::string_view text)
{
    // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
    // where char is signed. A text that begins with a control character is shown as the code of
    // that character alone.
    if (text.empty() || static_cast<unsigned char>(text[0]) >= ' ')
        return std::string(text);
    std::string code = "0x";
    tqs_concatStringHex(code, static_cast<unsigned char>(text[0]));
    return code;
}

// Only fills the error message. What is accepted is decided by subfileKindOf, so a new type has to
// be added in both places.
std::string_view acceptedTypes(Layout layout)
{
    switch (layout) {
    case Layout::Vehicle2006: return "[TD|RG|MC|IR|VS|OW|VH] or [ZX]";
    case Layout::Dl2000: return "[DL] or [ZX]";
    case Layout::Dl2016: return "[DL|ID] or [ZX]";
    }
    return {};
}

bool looksLikeDesignator(std::string_view text, const HeaderForm& form)
{
    // The extra characters are stepped over without a look. For "DL  28 204" with offset {2, 2}
    // and length {3, 1}, the offset starts at 2 + 2 = 4 and the length at 4 + 2 + 1 = 7, which
    // gives 28 and 204.
    const std::size_t offsetStart = kSubfileTypeLength + form.offset.extra;
    const std::size_t lengthStart = offsetStart + form.offset.width + form.length.extra;
    return hasRun(text, 0, kSubfileTypeLength, isUpper) && hasRun(text, offsetStart, form.offset.width, isDigit) &&
           hasRun(text, lengthStart, form.length.width, isDigit);
}

bool readDesignator(std::string_view data, std::size_t position, CardData& card)
{
    // The end includes extraAfterDesignator, so even the last designator must have those
    // characters behind it.
    const std::size_t end = position + card.form->designatorLength();
    if (end > data.size()) {
        return card.status.fail(ErrorCode::LengthTooShort,
                                fmt::format("Input length is {}. It is smaller than the expected Header and Subfile "
                                            "aggregate length of {}.",
                                            data.size(), end));
    }

    FieldReader reader(data, position + kSubfileTypeLength, card.status);
    const std::string_view type = data.substr(position, kSubfileTypeLength);
    const auto kind = subfileKindOf(type, card.layout);
    if (!kind)
        return reader.reject("Subfile Type", position, type, acceptedTypes(card.layout));

    int offset = 0;
    int length = 0;
    if (!reader.read("Offset", card.form->offset, offset) || !reader.read("Length", card.form->length, length))
        return false;
    // The casts cannot meet a negative number, since the reader has let only digits through.
    card.designators.push_back({type, *kind, static_cast<std::size_t>(offset), static_cast<std::size_t>(length)});
    return true;
}

} // namespace

// Both texts pass through visible, as the expected one can be a control character too, for example
// a separator.
std::string noMatchMessage(std::string_view field, std::size_t position, std::string_view found,
                           std::string_view expected)
{
    return fmt::format("The field {} has a value of '{}' on position {}. It cannot be casted to {}.", field,
                       visible(found), position, visible(expected));
}

bool readHeader(std::string_view data, CardData& card)
{
    const HeaderForm& form = *card.form;
    // This has to come before any reading, because FieldReader indexes the data without a test of
    // its own.
    if (form.headerLength() > data.size()) {
        return card.status.fail(
            ErrorCode::LengthTooShort,
            fmt::format("Input length is {}. It is smaller than the expected {}Header length of {}.", data.size(),
                        form.isStandard ? "" : "Custom ", form.headerLength()));
    }

    CardHeader& header = card.header;
    // Stands in when the form has no version field, since read leaves the number alone then.
    header.version = card.layout == Layout::Dl2016 ? kNewestKnownVersion : 1;

    constexpr std::string_view kEntryCountField = "Number Of Entries";
    FieldReader reader(data, 0, card.status);
    const bool fits =
        reader.expect("Compliance Indicator", kComplianceIndicator, form.extraBeforeIndicator) &&
        reader.expect("Data Element Separator", kElementSeparator, form.extraBeforeElementSeparator) &&
        reader.expect("Record Separator", form.recordSeparator) &&
        reader.expect("Segment Terminator", kSegmentTerminator) &&
        reader.expect("File Type", form.fileType, form.extraBeforeFileType) &&
        reader.read("Issuer Identification Number", form.issuer, header.issuer, &header.issuerText) &&
        reader.read("AAMVA Version Number", form.version, header.version, &header.versionText) &&
        reader.read("Jurisdiction Version Number", form.jurisdictionVersion, header.jurisdictionVersion) &&
        reader.read(kEntryCountField, form.entryCount, header.entryCount);
    if (!fits)
        return false;

    // The number of entries is the last field, so it starts its own width before the end of the
    // header: at 21 - 2 = 19 in the standard form of Dl2016.
    if (header.entryCount == 0)
        return reader.reject(kEntryCountField, form.headerLength() - form.entryCount.width, "00", "[01-99]");
    // Checked after the number of entries, so a header with zeros in both fails for the entries.
    if (header.version == 0)
        return card.status.fail(ErrorCode::VersionZero, {});
    return true;
}

bool readDesignators(std::string_view data, CardData& card)
{
    const HeaderForm& form = *card.form;
    for (int i = 0; i < card.header.entryCount; ++i) {
        // With a header of 21 characters and designators of 10, they start at 21, 31, 41 and so
        // on.
        const std::size_t position = form.headerLength() + form.designatorLength() * static_cast<std::size_t>(i);
        // Some cards announce more designators than they have.
        if (i > 0 && position < data.size() && !looksLikeDesignator(data.substr(position), form))
            continue;
        if (!readDesignator(data, position, card))
            return false;
    }

    if (card.designators.size() > kMaxSubfiles) {
        return card.status.fail(
            ErrorCode::MaxSubfilesExceeded,
            fmt::format("The parser found {} subfile designators. It exceeds the max number of {} subfiles.",
                        card.designators.size(), kMaxSubfiles));
    }
    // Comes last, so a form whose designators fail leaves no such warning behind.
    if (!form.isStandard)
        card.status.warn(WarningCode::UsingCustomHeader, form.name);
    return true;
}

} // namespace skaldo::aamva
