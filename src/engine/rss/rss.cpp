/*
 * Offers each scan line to the DataBar readers in turn and stops at the first read: one-row forms,
 * then stacked halves, then the expanded form. The readers are members, so what they gather on one
 * line is still there for the next. A read from a line or from the saved lines leaves through the
 * same last step, which marks it as GS1.
 */
#include "engine/rss/rss.h"

#include "engine/rss/databar14.h"
#include "engine/rss/expanded.h"
#include "engine/rss/limited.h"
#include "engine/rss/stacked.h"

namespace skaldo {
namespace rss {
namespace {

class RSSCtx final : public LineDecoder {
public:
    explicit RSSCtx(const ONEDCtx& ctx) : settings_(ctx.settings), stacked_(ctx), expanded_(ctx) {}

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        // Only the variants that one line can read have their outlines searched for.
        if (line.confirming) {
            // A fresh context, so a confirming line neither draws on dataBar14_ nor adds to it.
            RSS14Ctx withoutVotes;
            return asGs1(readOneRow(line.elements, withoutVotes));
        }

        auto read = readOneRow(line.elements, dataBar14_);
        for (const Elements& elements : line.elements.bothWays()) {
            if (!read && isActive(kSubcodeDataBarStacked))
                read = stacked_.RSS14_STACK_findCandidate(elements, line);
        }
        if (!read && isActive(kSubcodeDataBarExpanded))
            read = expanded_.RSS_EXP_findCandidate(line);
        return asGs1(std::move(read));
    }

    std::optional<ONEDLineResult> savedRead() override
    {
        // Holds just when DataBar is the only active family; with another one beside it the saved
        // lines are scanned.
        if (settings_.g_activeCodes == kCodeMaskDataBar)
            return std::nullopt;
        return asGs1(expanded_.RSS_EXP_scanSavedLines());
    }

private:
    bool isActive(std::uint32_t subcode) const { return (settings_.g_rssConfig & subcode) != 0; }

    std::optional<ONEDLineResult> readOneRow(const Elements& line, RSS14Ctx& dataBar14) const
    {
        std::optional<ONEDLineResult> read;
        // Both readers try one direction before the line is turned round. Once something is read,
        // the remaining rounds do nothing.
        for (const Elements& elements : line.bothWays()) {
            if (!read && isActive(kSubcodeDataBar14))
                read = dataBar14.RSS14_findCandidate(elements);
            if (!read && isActive(kSubcodeDataBarLimited))
                read = RSSLIM_findCandidate(elements);
        }
        return read;
    }

    std::optional<ONEDLineResult> asGs1(std::optional<ONEDLineResult> read) const
    {
        if (read) {
            read->code.gs1 = true;
            // The prefix goes before the data, so the result grows by three bytes.
            if (settings_.RSS_USE_PREFIX_RESULT == kResultPrefixAlways)
                read->code.bytes.insert(0, "]e0");
        }
        return read;
    }

    // A reference: the settings must outlive this reader.
    const EngineSettings& settings_;
    RSS14Ctx dataBar14_;
    RSSSTACKCtx stacked_;
    RSSEXPCtx expanded_;
};

} // namespace
} // namespace rss

std::unique_ptr<LineDecoder> RSSCtx_init(const ONEDCtx& ctx)
{
    return std::make_unique<rss::RSSCtx>(ctx);
}

} // namespace skaldo
