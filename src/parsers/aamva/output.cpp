#include "parsers/aamva/output.h"

#include "parsers/aamva/adapted.h"
#include "parsers/aamva/jurisdictions.h"
#include "parsers/documents.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace skaldo::aamva {
namespace {

/** What the text and the failure document call this parser. */
constexpr std::string_view kInternalName = "VAZUD2";

using Subfiles = std::vector<const Subfile*>;

Subfiles inOutputOrder(const CardData& card)
{
    Subfiles subfiles;
    for (const Subfile& subfile : card.subfiles)
        subfiles.push_back(&subfile);
    std::ranges::stable_sort(subfiles, {}, &Subfile::kind);
    return subfiles;
}

std::string_view cardType(const CardData& card)
{
    if (card.layout == Layout::Vehicle2006)
        return "non-DL/ID Card";
    return card.designators.front().kind == SubfileKind::Id ? "Identification Card" : "Driver License";
}

/** An error or a warning. */
template <typename Finding>
Json describeFinding(const Finding& finding)
{
    Json object = Json::object();
    object.add("Code", static_cast<int>(finding.code));
    object.add("Description", nameOf(finding.code));
    object.add("Details", finding.details);
    return object;
}

Json describeElement(const DataElement& element)
{
    Json field = Json::object();
    field.add("ID", element.id);
    field.add("Description", element.definition->name);
    field.add("Detailed Description", element.definition->definition);
    field.add("Value", element.value);
    if (!element.warningIndexes.empty()) {
        Json indexes = Json::array();
        for (const std::size_t index : element.warningIndexes)
            indexes.append(Json::number(static_cast<double>(index)));
        field.add("WarningCount", static_cast<double>(element.warningIndexes.size()));
        field.add("WarningIndexes", std::move(indexes));
    }
    return field;
}

Json describeCode(std::string_view code)
{
    Json object = Json::object();
    object.add("ID", code.substr(0, kElementIdLength));
    object.add("Value", code.substr(kElementIdLength));
    return object;
}

Json describeUnmatched(std::string_view piece)
{
    Json object = Json::object();
    object.add("Raw Value", piece);
    return object;
}

void addUnlessEmpty(Json& document, const char* key, Json array)
{
    if (!array.isEmpty())
        document.add(key, std::move(array));
}

void addSubfiles(Json& document, const CardData& card)
{
    Json fields = Json::array();
    Json unmatchedFields = Json::array();
    Json codes = Json::array();
    Json unmatchedCodes = Json::array();
    for (const Subfile* subfile : inOutputOrder(card)) {
        for (const DataElement& element : subfile->elements)
            fields.append(describeElement(element));
        for (const std::string_view code : subfile->codes)
            codes.append(describeCode(code));
        Json& unmatched = subfile->kind == SubfileKind::Jurisdiction ? unmatchedCodes : unmatchedFields;
        for (const std::string_view piece : subfile->unmatched)
            unmatched.append(describeUnmatched(piece));
    }

    document.add("Fields", std::move(fields));
    addUnlessEmpty(document, "Non-matched Fields", std::move(unmatchedFields));
    document.add("Jurisdiction-specific Codes", std::move(codes));
    addUnlessEmpty(document, "Non-matched Codes", std::move(unmatchedCodes));
}

Json describeAdapted(const CardData& card)
{
    AdaptedValues values;
    for (const Subfile& subfile : card.subfiles)
        adapt_DataElements(subfile, card.header.version, values);

    Json adapted = Json::array();
    for (const AdaptedElement& element : serialize_ADE_data(values)) {
        Json object = Json::object();
        object.add("ID", element.id);
        object.add("Description", element.description);
        object.add("Details", element.details);
        object.add("Value", element.value);
        if (element.usValue)
            object.add("Value_US", *element.usValue);
        adapted.append(std::move(object));
    }
    return adapted;
}

} // namespace

std::string writeJson(const CardData& card)
{
    if (const auto& error = card.status.error()) {
        Json document = beginDocument(kInternalName);
        document.add("Status", "Failed");
        document.add("Error", describeFinding(*error));
        return document.print();
    }

    Json document = beginDocument("AAMVA");
    document.add("Version", card.header.versionText);
    document.add("File Type", card.form->fileType);
    document.add("Card Type", cardType(card));
    document.add("Issuer Identification Number", card.header.issuerText);
    document.add("State", jurisdictionName(card.header.issuer));
    document.add("Status", "Success");
    addSubfiles(document, card);
    if (card.layout != Layout::Vehicle2006)
        document.add("Adapted", describeAdapted(card));

    Json warnings = Json::array();
    for (const ParseWarning& warning : card.status.warnings())
        warnings.append(describeFinding(warning));
    addUnlessEmpty(document, "Warnings", std::move(warnings));
    return document.print();
}

std::string writeText(const CardData& card)
{
    if (card.status.error())
        return {};

    std::string text;
    const auto addLine = [&text](std::string_view name, std::string_view value) {
        text += fmt::format("{}: {}\n", name, toUtf8(value));
    };
    addLine("Parser", kInternalName);
    addLine("Version", card.header.versionText);
    addLine("File Type", card.form->fileType);
    addLine("Card Type", cardType(card));
    addLine("INN", card.header.issuerText);
    addLine("State", jurisdictionName(card.header.issuer));
    addLine("Status", "Success");
    for (const Subfile* subfile : inOutputOrder(card)) {
        for (const DataElement& element : subfile->elements)
            addLine(element.definition->name, element.value);
        for (const std::string_view code : subfile->codes)
            addLine(code.substr(0, kElementIdLength), code.substr(kElementIdLength));
    }
    return text;
}

} // namespace skaldo::aamva
