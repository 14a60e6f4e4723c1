#include "reader/results/document_ids.h"

#include "platform/bytes.h"
#include "platform/text_encoding.h"
#include "reader/results/xml_text_reader.h"

namespace skaldo {

XmlIds extractIdsFromReadXml(std::string_view xml)
{
    XmlIds ids;
    bool hasVersion = false;
    for (XmlTextReader reader(xml); reader.readToFollowing("result");) {
        if (const auto id = reader.getAttributeInteger("id"); id >= 1)
            ids.containedResultIds.push_back(*id);
        if (const auto imageId = reader.getAttributeInteger("image_id"); imageId >= 1)
            ids.referredImageIds.push_back(*imageId);
        if (const auto version = reader.getAttributeInteger("version").value_or(0); version != 0) {
            ids.xmlVersion = version;
            hasVersion = true;
        }
    }

    // Readers that write no version give the image the id of the first result.
    if (!hasVersion && !ids.containedResultIds.empty() && ids.referredImageIds.empty())
        ids.referredImageIds.push_back(ids.containedResultIds.front());
    return ids;
}

SvgIds extractIdsFromSvg(std::string_view svg)
{
    SvgIds ids;
    XmlTextReader reader(svg);
    if (!reader.readToFollowing("svg"))
        return ids;

    if (const auto id = reader.getAttributeInteger("id"); reader.depth() == 0 && id >= 1)
        ids.referredImageId = id;
    while (reader.readToFollowing("g")) {
        if (const auto id = reader.getAttributeInteger("id"); id && reader.depth() == 1)
            ids.referredResultIds.push_back(*id);
    }
    return ids;
}

std::optional<std::string_view> documentText(const SimpleResult::Data& data)
{
    if (const auto* text = std::get_if<std::string>(&data))
        return *text;
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&data); bytes && isValidUtf8(asChars(*bytes)))
        return asChars(*bytes);
    return std::nullopt;
}

} // namespace skaldo
