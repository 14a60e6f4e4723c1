/*
 * Gathers the sides of PDF417 and MicroPDF417 symbols from the lines of a scan and reads a symbol
 * from them afterwards. findCandidate yields no result of its own: it fills one search for each
 * polarity, and searchArea, which has to run after the lines, turns these into at most one result.
 */
#include "engine/pdf417/pdf417.h"

#include "engine/pdf417/area_pass.h"
#include "engine/pdf417/micro_pass.h"

#include <functional>
#include <utility>

namespace skaldo {
namespace pdf417 {
namespace {

bool isOnAxis(float angle)
{
    return angle == 0 || angle == 90;
}

class PDFCtx final : public LineDecoder {
public:
    explicit PDFCtx(const ONEDCtx& ctx) : ctx_(ctx) {}

    /** The patterns are tall, so lines along the axes find them at most angles. What that saves goes into finer steps.
     */
    void adjustPlan(LinePlan& plan) const override
    {
        constexpr float kFineStep = 0.5f;

        if (!isOnlyFamily())
            return;
        // Slanting lines stay only in an omnidirectional scan whose plan does not detect the
        // angle; otherwise 0 and 90 degrees are all that is left.
        if (plan.detectsAngle || !(ctx_.settings.ONED_scanDirectionMode & kDirectionOmni))
            std::erase_if(plan.angles, std::not_fn(isOnAxis));
        plan.detectsAngle = false;
        if (ctx_.g_level > 0)
            plan.step = kFineStep;
    }

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        // This comes before the angle is stored, so a skipped line does not count as a change of
        // angle.
        if (!isOnAxis(line.angle) && !isOnlyFamily())
            return std::nullopt;

        // Stores the new angle and compares the old one. The finders settle before the first line
        // at a new angle adds its patterns to them.
        const bool isNewAngle = std::exchange(angle_, line.angle) != line.angle;
        const LineEnds ends = cutByPicture(line.elements, ctx_.area.image);
        for (Search& search : searches_) {
            const Elements elements = seenAs(search.polarity, line.elements);
            if (isNewAngle)
                search.startStops.settle();
            if (reads(kSubcodeMicroPDF417))
                MPDF_findCandidate(elements, ends, search.rowAddresses);
            if (reads(kSubcodePDF417))
                search.startStops.PDF_findStartStops(elements);
        }
        return std::nullopt;
    }

    void searchArea() override
    {
        for (const Search& search : searches_) {
            LineProbe probe(ctx_, search.polarity);
            auto result = ONED_scanRectPDFNew(probe, search.startStops.candidates());
            // MicroPDF417 is tried only where PDF417 gave nothing, and the second polarity only
            // where the first gave neither.
            if (!result)
                result = MPDF_scanRect(probe, search.rowAddresses);
            if (result) {
                ctx_.engine.addCodeResult(std::move(*result));
                return;
            }
        }
    }

private:
    /** The polarities are kept apart, or a quiet zone would pass for the wide bar of a pattern. */
    struct Search {
        Polarity polarity;
        StartStopFinder startStops{};
        Candidates rowAddresses{};
    };

    bool isOnlyFamily() const { return ctx_.settings.g_activeCodes == kCodeMaskPDF417; }
    bool reads(std::uint32_t subcode) const { return (ctx_.settings.g_PDFActiveSubcodes & subcode) != 0; }

    // Borrowed, so it has to outlive the decoder.
    const ONEDCtx& ctx_;
    float angle_ = 0;
    std::array<Search, 2> searches_{{{Polarity::DarkOnLight}, {Polarity::LightOnDark}}};
};

} // namespace
} // namespace pdf417

std::unique_ptr<LineDecoder> PDFCtx_init(const ONEDCtx& ctx)
{
    return std::make_unique<pdf417::PDFCtx>(ctx);
}

} // namespace skaldo
