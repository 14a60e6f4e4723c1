/*
 * Cuts one located subfile into pieces at the element separators, assigns the pieces to the
 * elements expected for its kind and version, and checks the values found. Control runs from
 * readSubfile through cutIntoPieces to readElements, or to readCodes for a jurisdiction subfile.
 * The steps share the isMatched flag of the pieces: a matched piece is not tried again, and
 * non-empty pieces left without a match end up in the subfile's unmatched list. Matching has to be
 * finished before the checks, which read each slot's piece and raw value. Pieces and codes are
 * views, so the card's data must outlive them.
 */
#include "parsers/aamva/elements.h"

#include "parsers/aamva/conversions.h"
#include "parsers/text/lookup.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace skaldo::aamva {
namespace {

// Pieces past this number are dropped in cutIntoPieces, so they show up neither as elements nor
// among the unmatched texts.
constexpr std::size_t kMaxPieces = 78;

/** What lies between two element separators. */
struct ElementPiece {
    std::string_view text;
    /** In the card's data. */
    std::size_t position;
    bool isMatched = false;
};

/** An expected element and, once it is found, its place. */
struct Slot {
    DataElement element;
    // Points into the vector of pieces, which must not grow or shrink while the slots are in use.
    // Null means that the element was not found.
    const ElementPiece* piece = nullptr;
    std::size_t strayLength = 0;
};

// The designator's offset must not lie past the end of the data, where substr throws. Positions
// count from the start of the card's data: with offset 31, a type of two characters and a first
// piece DAQ123, the pieces begin at 33 and at 33 + 6 + 1 = 40, the 1 being the separator that
// split takes out.
std::vector<ElementPiece> cutIntoPieces(std::string_view data, const SubfileDesignator& designator)
{
    const std::size_t typeLength = designator.beginsWithType ? kSubfileTypeLength : 0;
    std::string_view text = slice(data.substr(designator.offset, designator.length), typeLength);
    // Just one trailing character goes. A text that ends in "\n\r\n" therefore leaves a last piece
    // of "\r", which readSubfile drops later.
    if (text.ends_with(kElementSeparator) || text.ends_with(kSegmentTerminator))
        text.remove_suffix(1);

    std::vector<ElementPiece> pieces;
    std::size_t position = designator.offset + typeLength;
    for (const std::string_view piece : split(text, kElementSeparator)) {
        if (pieces.size() == kMaxPieces)
            break;
        pieces.push_back({piece, position});
        position += piece.size() + 1;
    }
    return pieces;
}

void match(Slot& slot, ElementPiece& piece, std::size_t strayLength)
{
    piece.isMatched = true;
    slot.piece = &piece;
    slot.strayLength = strayLength;
    // The value begins after the stray characters and the identifier: xxDAQ123 with a stray length
    // of 2 gives 123, from index 5.
    slot.element.rawValue = piece.text.substr(strayLength + kElementIdLength);
}

void matchAtStart(std::span<Slot> slots, ElementPiece& piece)
{
    // Filled slots are skipped, so the first occurrence of a repeated element keeps its place and
    // a later one does not overwrite it.
    const auto slot = std::ranges::find_if(
        slots, [&piece](const Slot& each) { return !each.piece && piece.text.starts_with(each.element.id); });
    if (slot != slots.end())
        match(*slot, piece, 0);
}

/** Whether an identifier found at `position` rather belongs to the value of an element that we have no name for. */
bool liesInValue(std::string_view piece, std::size_t position)
{
    // In DZZGOLDBA, DBA is found at 6. The piece begins with three capitals, and its first letter
    // is the D found at 6, so DZZ is taken for the real identifier and DBA for a part of its
    // value.
    return position >= kElementIdLength && piece[0] == piece[position] && hasRun(piece, 0, kElementIdLength, isUpper);
}

void matchAfterStrayCharacters(std::span<Slot> slots, ElementPiece& piece)
{
    // A repeated element, or one of another version, is not stray characters.
    if (isStandardElementId(piece.text.substr(0, kElementIdLength)))
        return;

    // The leftmost identifier wins, whatever the order of the table: with DBA and DBB both free,
    // 12DBB5DBA becomes DBB with two stray characters and the value 5DBA.
    Slot* nearest = nullptr;
    std::size_t nearestPosition = std::string_view::npos;
    for (Slot& slot : slots) {
        // A filled slot and an absent identifier both give npos, which is never below
        // nearestPosition, so liesInValue is not asked about it.
        const std::size_t position = slot.piece ? std::string_view::npos : piece.text.find(slot.element.id);
        if (position < nearestPosition && !liesInValue(piece.text, position)) {
            nearest = &slot;
            nearestPosition = position;
        }
    }
    if (nearest)
        match(*nearest, piece, nearestPosition);
}

/** Values can hold what looks like an identifier (GOLDBACH holds DBA), so the starts of all pieces come first. */
void matchPieces(std::span<Slot> slots, std::span<ElementPiece> pieces)
{
    // There must be at least one piece: the second loop takes size() - 1 of them, which would wrap
    // around for none.
    for (ElementPiece& piece : pieces) {
        if (!piece.isMatched)
            matchAtStart(slots, piece);
    }
    // The last piece may hold anything that follows the subfile.
    for (ElementPiece& piece : pieces.first(pieces.size() - 1)) {
        if (!piece.isMatched)
            matchAfterStrayCharacters(slots, piece);
    }
}

/** Some issuers write the number of axles in an IRP subfile under the identifier that it has in the others. */
void matchAxlesUnderOtherId(std::span<Slot> slots, std::span<ElementPiece> pieces)
{
    const auto axles = std::ranges::find_if(slots, [](const Slot& slot) { return slot.element.id == "RAP"; });
    if (axles == slots.end() || axles->piece || std::ranges::all_of(pieces, &ElementPiece::isMatched))
        return;
    // The definition stays that of RAP, so length and type are still checked against it, while
    // warnings name VBC. Running both passes again can fill only this slot, because a piece that
    // matched none of the free slots before finds no new one among the others.
    axles->element.id = "VBC";
    matchPieces(slots, pieces);
}

struct CharacterClass {
    CharacterType type;
    std::string_view name;
    bool (*includes)(char);
};

// Each CharacterType needs a row, since checkElement dereferences the result of findRow without a
// test.
constexpr CharacterClass kCharacterClasses[] = {
    {CharacterType::A, "A", isLetter},
    {CharacterType::AN, "AN", isLetterOrDigit},
    {CharacterType::ANS, "ANS", isPrintable},
    {CharacterType::N, "N", isDigit},
};

/** Sets a found element's value, and warns of what departs from its definition. */
void checkElement(Slot& slot, std::string_view tableName, ParseStatus& status)
{
    DataElement& element = slot.element;
    const auto warn = [&](WarningCode code, std::string_view details) {
        element.warningIndexes.push_back(
            status.warn(code, fmt::format("The {} {} field {}", element.id, tableName, details)));
    };
    const std::string_view raw = element.rawValue;

    const CharacterClass& allowed = *findRow(kCharacterClasses, &CharacterClass::type, element.definition->type);
    // Counts over the whole raw value, including the part that is cut off below for being too
    // long.
    if (const auto count = std::ranges::count_if(raw, [&](char c) { return c != ' ' && !allowed.includes(c); })) {
        warn(WarningCode::InvalidDataType,
             fmt::format("contains {} char(s) with data different than the expected {} type.", count, allowed.name));
    }

    if (slot.strayLength > 0) {
        warn(WarningCode::ExtraDataBeforeField,
             fmt::format("is located at index {}. It is {} chars further than the expected position at index {}. "
                         "The extra data is [{}].",
                         slot.piece->position + slot.strayLength, slot.strayLength, slot.piece->position,
                         slot.piece->text.substr(0, slot.strayLength)));
    }

    const ElementLength length = element.definition->length;
    const bool isDashedDate = cleanDashes_in_dateFormat(raw).has_value();
    // With a maximum of 3, the raw value 12345 is kept as 123 and the warning shows 45. A date
    // written with dashes may exceed the maximum by its dashes and gets no length warning for
    // that. An empty value gets NoData alone, even when its length is fixed, because that test
    // comes first.
    element.value = raw.substr(0, length.max + (isDashedDate ? kDateDashCount : 0));
    if (raw.size() > length.max && !isDashedDate) {
        warn(WarningCode::LongerLength,
             fmt::format("contains data with length {}. It is higher than the expected length of {}. "
                         "The extra data is [{}].",
                         raw.size(), length.max, raw.substr(length.max)));
    } else if (raw.empty()) {
        warn(WarningCode::NoData, "contains no data.");
    } else if (raw.size() < length.max && length.isFixed) {
        warn(WarningCode::ShorterLength,
             fmt::format("contains data with length {}. It is lower than the expected fixed length of {}.", raw.size(),
                         length.max));
    }
}

/**
 * Checks the found elements of one table and gives their number. The warnings follow the order of the data when there
 * are fewer pieces to choose from than expected elements, and that of the table otherwise.
 */
std::size_t checkTable(std::span<Slot> slots, std::size_t pieceCount, std::string_view name, ParseStatus& status)
{
    // Holds pointers, so that sorting leaves the slots in table order while checkElement still
    // writes to the slots themselves.
    std::vector<Slot*> found;
    for (Slot& slot : slots) {
        if (slot.piece)
            found.push_back(&slot);
    }
    if (pieceCount < slots.size())
        std::ranges::sort(found, {}, [](const Slot* slot) { return slot->piece->position; });

    for (Slot* slot : found)
        checkElement(*slot, name, status);
    return found.size();
}

// Gives one warning for all missing elements together. With 22 expected and 2 not found, it
// reports 20 fields and lists the 2 identifiers.
void reportMissing(std::span<const Slot> mandatory, std::string_view subfileType, ParseStatus& status)
{
    std::vector<std::string_view> missing;
    for (const Slot& slot : mandatory) {
        if (!slot.piece)
            missing.push_back(slot.element.id);
    }
    if (missing.empty())
        return;

    status.warn(WarningCode::MissingMandatoryElements,
                fmt::format("The parser found {} mandatory fields in {} subfile. It is less than the expected {} "
                            "fields. The fields [{}] are missing.",
                            mandatory.size() - missing.size(), subfileType, mandatory.size(), fmt::join(missing, "|")));
}

std::vector<DataElement> readElements(std::span<ElementPiece> pieces, const SubfileDesignator& designator, int version,
                                      ParseStatus& status)
{
    const ExpectedElements expected = expectedElements(designator.kind, version);
    // The mandatory slots come first, so the tables can be split again at
    // expected.mandatory.size(). Both are matched together, which lets a piece go to either.
    std::vector<Slot> slots;
    for (const auto* table : {&expected.mandatory, &expected.optional}) {
        for (const ElementDefinition* definition : *table)
            slots.push_back({{definition->id, definition}});
    }

    matchPieces(slots, pieces);
    if (designator.kind == SubfileKind::Irp)
        matchAxlesUnderOtherId(slots, pieces);

    const auto mandatory = std::span(slots).first(expected.mandatory.size());
    const std::size_t foundCount = checkTable(mandatory, pieces.size(), "mandatory", status);
    reportMissing(mandatory, designator.type, status);
    // The difference cannot wrap around, as every found slot has a piece of its own. With 20
    // pieces and 18 mandatory elements found, 2 are left for the optional table.
    checkTable(std::span(slots).subspan(mandatory.size()), pieces.size() - foundCount, "optional", status);

    std::vector<DataElement> elements;
    // The elements come out in table order, not in that of the data.
    for (Slot& slot : slots) {
        if (slot.piece)
            elements.push_back(std::move(slot.element));
    }
    return elements;
}

// Jurisdiction subfiles are not compared with a table: a piece counts when it starts with three
// capitals, the first a Z. The whole piece is kept, identifier included.
std::vector<std::string_view> readCodes(std::span<ElementPiece> pieces)
{
    std::vector<std::string_view> codes;
    for (ElementPiece& piece : pieces) {
        piece.isMatched = piece.text.starts_with('Z') && hasRun(piece.text, 0, kElementIdLength, isUpper);
        if (piece.isMatched)
            codes.push_back(piece.text);
    }
    return codes;
}

} // namespace

Subfile readSubfile(std::string_view data, const SubfileDesignator& designator, int version, ParseStatus& status)
{
    std::vector<ElementPiece> pieces = cutIntoPieces(data, designator);

    Subfile subfile{designator.kind};
    if (designator.kind == SubfileKind::Jurisdiction)
        subfile.codes = readCodes(pieces);
    else
        subfile.elements = readElements(pieces, designator, version, status);

    if (pieces.back().text == std::string_view(&kSegmentTerminator, 1))
        pieces.pop_back();
    for (const ElementPiece& piece : pieces) {
        if (!piece.isMatched && !piece.text.empty())
            subfile.unmatched.push_back(piece.text);
    }
    return subfile;
}

} // namespace skaldo::aamva
