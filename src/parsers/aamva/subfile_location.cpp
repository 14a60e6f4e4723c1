#include "parsers/aamva/subfile_location.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace skaldo::aamva {
namespace {

constexpr std::ptrdiff_t kMinSubfileLength = 4;

void correctOffset(SubfileDesignator& designator, std::size_t offset, ParseStatus& status)
{
    if (designator.offset != offset) {
        status.warn(WarningCode::InaccurateSubfileOffset,
                    fmt::format("The {} subfile offset is {}. It doesn't match the expected offset of {}. "
                                "The expected offset will be used.",
                                designator.type, designator.offset, offset));
    }
    designator.offset = offset;
}

bool beginsWithType(std::string_view text, const SubfileDesignator& designator)
{
    // A jurisdiction's identifiers begin with the type of its subfile, so that must stand there twice.
    if (designator.kind == SubfileKind::Jurisdiction && text.starts_with(fmt::format("{0}{0}", designator.type)))
        return true;
    return isStandardSubfileType(text.substr(0, kSubfileTypeLength));
}

/** `start` is the first position after the designators. */
bool locateFirst(std::string_view data, std::size_t start, CardData& card)
{
    const std::string_view text = data.substr(start);
    if (const std::ptrdiff_t available = std::ssize(text) - 1; available < kMinSubfileLength) {
        return card.status.fail(ErrorCode::LengthTooShort,
                                fmt::format("Available length for the first subfile is {}. It is not enough to do "
                                            "subfile-specific data parsing.",
                                            available));
    }

    SubfileDesignator& first = card.designators.front();
    first.beginsWithType = beginsWithType(text, first);
    const std::size_t skip = text[0] == kElementSeparator || text[0] == kSegmentTerminator ? 1 : 0;
    if (!first.beginsWithType && !hasRun(text, skip, kElementIdLength, isLetter)) {
        return card.status.fail(ErrorCode::InvalidStructure,
                                fmt::format("The data after the header and subfileDesignator(s) is [{}]. It doesn't "
                                            "match any subfile type [TD|RG|MC|IR|VS|OW|VH].",
                                            text.substr(0, kSubfileTypeLength)));
    }
    correctOffset(first, start + skip, card.status);
    return true;
}

/** Takes the designators whose subfiles are not in the data off the card, and gives them. */
std::vector<SubfileDesignator> locateOthers(std::string_view data, std::size_t start, CardData& card)
{
    std::vector<SubfileDesignator> located{card.designators.front()};
    std::vector<SubfileDesignator> missing;
    for (SubfileDesignator& designator : std::span(card.designators).subspan(1)) {
        const auto findAfter = [&](char c) { return data.find(fmt::format("{}{}", c, designator.type), start); };
        // The terminator comes first: after a separator, the type may just be how an element's identifier begins.
        std::size_t position = findAfter(kSegmentTerminator);
        if (position == std::string_view::npos)
            position = findAfter(kElementSeparator);

        if (position == std::string_view::npos) {
            missing.push_back(designator);
        } else {
            correctOffset(designator, position + 1, card.status);
            located.push_back(designator);
        }
    }
    card.designators = std::move(located);
    return missing;
}

void sortByOffset(CardData& card)
{
    if (std::ranges::is_sorted(card.designators, {}, &SubfileDesignator::offset))
        return;
    std::ranges::stable_sort(card.designators, {}, &SubfileDesignator::offset);
    card.status.warn(WarningCode::IncorrectSubfileOrder,
                     "The order of located subfiles was different that the order of their subfile designators.");
}

/** Each subfile runs up to the next, and the last to the end of the data. */
void correctLengths(std::size_t dataLength, CardData& card)
{
    for (std::size_t i = 0; i < card.designators.size(); ++i) {
        SubfileDesignator& designator = card.designators[i];
        const bool isLast = i + 1 == card.designators.size();
        const std::size_t end = isLast ? dataLength : card.designators[i + 1].offset;
        const std::size_t length = end - designator.offset;
        if (designator.length != length) {
            card.status.warn(WarningCode::InaccurateSubfileLength,
                             fmt::format("The {} subfile length is {}. It doesn't match the expected length of {}. "
                                         "The expected length ({} end index of {}) will be used.",
                                         designator.type, designator.length, length, isLast ? "input" : "subfile",
                                         isLast ? end - 1 : end));
        }
        designator.length = length;
    }
}

void reportMissing(const std::vector<SubfileDesignator>& missing, CardData& card)
{
    if (missing.empty())
        return;

    std::vector<std::string_view> types(missing.size());
    std::ranges::transform(missing, types.begin(), &SubfileDesignator::type);
    const std::size_t found = card.designators.size();
    card.status.warn(WarningCode::MissingSubfiles,
                     fmt::format("The parser found {} subfiles. It is less than the expected {} subfiles. "
                                 "The subfiles [{}] are missing.",
                                 found, found + missing.size(), fmt::join(types, "|")));
}

} // namespace

std::size_t count_Char(std::string_view text, char c)
{
    return c == '\0' ? 0 : static_cast<std::size_t>(std::ranges::count(text, c));
}

bool locateSubfiles(std::string_view data, CardData& card)
{
    const std::size_t start = card.form->headerLength() + card.form->designatorLength() * card.designators.size();
    if (!locateFirst(data, start, card))
        return false;

    const auto missing = locateOthers(data, start, card);
    sortByOffset(card);
    correctLengths(data.size(), card);
    reportMissing(missing, card);
    return true;
}

} // namespace skaldo::aamva
