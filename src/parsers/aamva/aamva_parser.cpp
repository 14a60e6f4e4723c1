#include "parsers/aamva/aamva_parser.h"

#include "parsers/aamva/elements.h"
#include "parsers/aamva/header.h"
#include "parsers/aamva/output.h"
#include "parsers/aamva/subfile_location.h"
#include "parsers/documents.h"

namespace skaldo {
namespace aamva {
namespace {

ParserOutput failure(ErrorCode code)
{
    return {static_cast<double>(code)};
}

/** Fills a card whose layout and form are set. False when the data does not fit the form. */
bool parseCardData(std::string_view data, CardData& card)
{
    if (!readHeader(data, card) || !readDesignators(data, card) || !locateSubfiles(data, card))
        return false;

    for (const SubfileDesignator& designator : card.designators)
        card.subfiles.push_back(readSubfile(data, designator, card.header.version, card.status));
    return true;
}

ParserOutput parseData(std::string_view data, OutputMode mode)
{
    data = untilNul(data);
    if (data.size() < kPrefixLength)
        return failure(ErrorCode::LengthTooShort);
    const auto layout = detectLayout(data);
    if (!layout)
        return failure(ErrorCode::InvalidHeader);

    for (const HeaderForm& form : headerFormsOf(*layout)) {
        CardData card{*layout, &form};
        if (parseCardData(data, card))
            return textOutput(mode == OutputMode::Json ? writeJson(card) : writeText(card));

        // These two say that the form was the right one, and the card is not one that we can read.
        const ErrorCode code = card.status.error()->code;
        if (code == ErrorCode::VersionZero || code == ErrorCode::MaxSubfilesExceeded)
            return failure(code);
    }
    return {kNotParsed};
}

} // namespace
} // namespace aamva

ParserOutput AAMVA_getJSON(std::string_view data)
{
    return aamva::parseData(data, OutputMode::Json);
}

ParserOutput AAMVA_getFormattedText(std::string_view data)
{
    return aamva::parseData(data, OutputMode::Text);
}

} // namespace skaldo
