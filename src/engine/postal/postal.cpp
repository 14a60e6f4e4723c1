#include "engine/postal/postal.h"

#include "engine/postal/bar_heights.h"

namespace skaldo {
namespace postal {
namespace {

constexpr int kMinElements = 22;

struct Symbology {
    std::uint32_t subcode;
    TQResultType type;
    bool (*hasSize)(std::size_t bars);
    std::optional<std::string> (*decode)(Bars bars);
};

/** In the order in which they are tried. */
constexpr Symbology kSymbologies[] = {
    {kSubcodePostnet, kTypePostnet, isPostnetSize, decode_POSTNET},
    {kSubcodePlanet, kTypePlanet, isPlanetSize, decode_PLANET},
    {kSubcodeIntelligentMail, kTypeIntelligentMail, isIntelligentMailSize, decode_IMB},
    {kSubcodeRoyalMail, kTypeRoyalMail, isRoyalMailSize, decode_ROYAL},
    {kSubcodeAustraliaPost, kTypeAustraliaPost, isAustraliaPostSize, decode_AUSTRALIAN},
};

ONEDLineResult makeRead(TQResultType type, std::string text, const ClassifiedBars& symbol, const GrayView& image)
{
    // The heights are measured across the line, which crosses the bars only nearly square: at the ends of a row
    // that reaches the picture's edge, the corners can lie a little off it.
    Quad corners = symbol.location;
    for (TQPointF& corner : corners)
        corner = ontoPicture(image, corner);
    const int barCount = static_cast<int>(symbol.bars.size());
    return {{.type = type,
             .bytes = std::move(text),
             .location = corners,
             .modulesX = barCount,
             .modulesY = 1,
             .moduleSizeX = meanWidth(corners) / static_cast<float>(2 * barCount - 1),
             .moduleSizeY = meanHeight(corners)},
            {midpoint(corners[0], corners[3]), midpoint(corners[1], corners[2])}};
}

class POSTALCtx final : public LineDecoder {
public:
    explicit POSTALCtx(const ONEDCtx& ctx) : ctx_(ctx) {}

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        // The bars are followed in the image itself, which takes a grey level and knows no smoothing.
        if (line.threshold == kEdgeMode || line.smoothing != 0 || line.elements.size() < kMinElements)
            return std::nullopt;

        const auto row = findBarRow(line.elements, line.threshold, ctx_.area.image);
        if (!row || !isWantedSize(row->barCount()))
            return std::nullopt;
        const auto centers = findBarCenters(*row, line.step);
        if (centers.empty())
            return std::nullopt;

        ClassifiedBars symbol = classifyBars(centers, row->print);
        if (auto read = decode(symbol); read || !symbol.fourState)
            return read;
        symbol.turnOver();
        return decode(symbol);
    }

private:
    bool isActive(const Symbology& symbology) const { return (ctx_.settings.g_POSTALConfig & symbology.subcode) != 0; }

    bool isWantedSize(std::size_t bars) const
    {
        return std::ranges::any_of(
            kSymbologies, [&](const Symbology& symbology) { return isActive(symbology) && symbology.hasSize(bars); });
    }

    std::optional<ONEDLineResult> decode(const ClassifiedBars& symbol) const
    {
        for (const Symbology& symbology : kSymbologies) {
            if (auto text = isActive(symbology) ? symbology.decode(symbol.bars) : std::nullopt)
                return makeRead(symbology.type, std::move(*text), symbol, ctx_.area.image);
        }
        return std::nullopt;
    }

    const ONEDCtx& ctx_;
};

} // namespace
} // namespace postal

std::unique_ptr<LineDecoder> POSTALCtx_init(const ONEDCtx& ctx)
{
    return std::make_unique<postal::POSTALCtx>(ctx);
}

} // namespace skaldo
