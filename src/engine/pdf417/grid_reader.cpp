#include "engine/pdf417/grid_reader.h"

#include "engine/image/pixel.h"
#include "engine/pdf417/symbol_characters.h"
#include "engine/settings.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace skaldo::pdf417 {
namespace {

/** Offsets are in modules across and rows down. */
struct GridEffort {
    TQPointF step;
    TQPointF untrackedRange;
    TQPointF trackedRange;
    /** How far the thresholds reach to either side of a profile's mean, as a share of its contrast. */
    float thresholdSpread;
    int thresholds;
    bool triesUnsharpened;
};

constexpr GridEffort kEfforts[kEffortLevelCount] = {
    {{0.5f, 0.4f}, {1.0f, 0.4f}, {0.5f, 0.2f}, 0.2f, 5, false},
    {{0.4f, 0.4f}, {1.2f, 0.6f}, {0.6f, 0.2f}, 0.3f, 10, false},
    {{0.4f, 0.3f}, {1.6f, 0.9f}, {1.0f, 0.6f}, 0.4f, 15, true},
    {{0.2f, 0.2f}, {1.6f, 1.0f}, {1.0f, 0.6f}, 0.5f, 30, true},
    {{0.2f, 0.2f}, {1.4f, 1.2f}, {1.0f, 0.4f}, 0.5f, 70, true},
};

constexpr float kMinVoteWeight = 0.01f;
/** A cell with more votes than this shows where the next one lies. */
constexpr float kGuidingWeight = 0.4f;

/** The grey values of the last module before a codeword, and of its own. */
using Profile = std::array<float, kCodewordModules + 1>;

struct Vote {
    int codeword = CodeMatrix::kUnread;
    float weight = 0;
};

Profile sharpened(const Profile& raw)
{
    Profile profile{};
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float neighbors = raw[i == 0 ? i : i - 1] + raw[std::min(i + 1, raw.size() - 1)];
        profile[i] = std::clamp<float>(4 * raw[i] - neighbors, kBlack, kWhite);
    }
    return profile;
}

/** Bit i is set when module i of the profile is light. The first and the last are, and the second is not. */
std::optional<Codeword> codewordOfModules(std::uint32_t light)
{
    std::uint32_t runEnds = (light ^ (light >> 1)) >> 1;
    if (std::popcount(runEnds) != kCodewordElements)
        return std::nullopt;

    std::array<int, kCodewordElements> widths{};
    for (int& width : widths) {
        width = std::countr_zero(runEnds) + 1;
        runEnds >>= width;
    }
    return codewordOf(widths);
}

/** Improves the vote with the threshold that parts light from dark most widely, and gives a word of the cluster. */
void sweepThresholds(const Profile& profile, int cluster, const GridEffort& effort, Vote& best)
{
    constexpr float kMinSweep = 0.1f; // grey levels

    // A codeword begins with a bar after a space, and ends with a space.
    float tried = profile[1];
    const float limit = std::min(profile.front(), profile.back());
    if (tried >= limit)
        return;

    const auto [darkest, lightest] = std::ranges::minmax(profile);
    const float contrast = lightest - darkest;
    const float sweep = 2 * effort.thresholdSpread * contrast;
    const float first = std::accumulate(profile.begin(), profile.end(), 0.0f) / profile.size() - sweep / 2;
    for (int k = 0; k < effort.thresholds && sweep >= kMinSweep; ++k) {
        const float threshold = first + sweep * static_cast<float>(k) / static_cast<float>(effort.thresholds);
        if (threshold < tried || threshold >= limit)
            continue;

        std::uint32_t light = 0;
        float below = darkest;
        float above = lightest;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const bool isLight = profile[i] > threshold;
            light |= static_cast<std::uint32_t>(isLight) << i;
            below = std::max(below, isLight ? darkest : profile[i]);
            above = std::min(above, isLight ? profile[i] : lightest);
        }
        // Every threshold up to there parts the modules in the same way.
        tried = above;

        const float separation = (above - below) / contrast;
        const auto codeword = separation > best.weight ? codewordOfModules(light) : std::nullopt;
        if (codeword && codeword->cluster == cluster)
            best = {codeword->value, separation};
    }
}

Vote PDF_voteMatrixSymbol(const Profile& profile, int cluster, const GridEffort& effort)
{
    Vote best;
    if (effort.triesUnsharpened)
        sweepThresholds(profile, cluster, effort, best);
    sweepThresholds(sharpened(profile), cluster, effort, best);
    return best;
}

/** Sums the votes for the two leading codewords of a cell. */
class Ballot {
public:
    void add(const Vote& vote, TQPointF offset)
    {
        Choice& choice = vote.codeword == first_.total.codeword ? first_ : second_;
        if (vote.codeword == choice.total.codeword) {
            choice.total.weight += vote.weight;
            choice.low = {std::min(choice.low.x, offset.x), std::min(choice.low.y, offset.y)};
            choice.high = {std::max(choice.high.x, offset.x), std::max(choice.high.y, offset.y)};
        } else if (vote.weight > choice.total.weight) {
            choice = {vote, offset, offset};
        }
        if (second_.total.weight > first_.total.weight)
            std::swap(first_, second_);
    }

    const Vote& winner() const { return first_.total; }
    /** The middle of the offsets at which the winner was seen. */
    TQPointF winnerOffset() const { return midpoint(first_.low, first_.high); }

private:
    struct Choice {
        Vote total;
        TQPointF low;
        TQPointF high;
    };

    Choice first_;
    Choice second_;
};

class GridReader {
public:
    GridReader(const GrayView& image, const Layout& layout, int level)
        : image_(image), layout_(layout), effort_(kEfforts[level]), matrix_(layout.rows, layout.columns)
    {
    }

    /** The layout is most exact at the sides, so each row is read from both towards its middle. */
    CodeMatrix read()
    {
        const int leftColumns = layout_.columns / 2 + 1;
        float leftDrift = 0;
        float rightDrift = 0;
        for (int row = 0; row < layout_.rows; ++row) {
            readInwards(row, 0, 1, leftColumns, leftDrift);
            readInwards(row, layout_.columns - 1, -1, layout_.columns - leftColumns, rightDrift);
        }
        return std::move(matrix_);
    }

private:
    /** The outer drift is that of the outermost cell, in rows; it is handed down from row to row. */
    void readInwards(int row, int outerColumn, int direction, int count, float& outerDrift)
    {
        TQPointF drift{0, outerDrift};
        bool tracked = false;
        for (int i = 0; i < count; ++i) {
            const int column = outerColumn + direction * i;
            const Ballot ballot = poll(row, column, drift, tracked ? effort_.trackedRange : effort_.untrackedRange);
            matrix_.offer(row, column, ballot.winner().codeword, ballot.winner().weight);
            if (ballot.winner().weight > kGuidingWeight) {
                drift += ballot.winnerOffset();
                tracked = true;
            }
            if (i == 0)
                outerDrift = drift.y;
        }
    }

    Ballot poll(int row, int column, TQPointF drift, TQPointF range) const
    {
        constexpr float kSlack = 0.01f;

        const TQPointF origin = TQPointF{columnStart(column) - 1, static_cast<float>(row)} + drift;
        const PointI last{toInt((2 * range.x + kSlack) / effort_.step.x),
                          toInt((2 * range.y + kSlack) / effort_.step.y)};
        Ballot ballot;
        for (int y = 0; y <= last.y; ++y) {
            for (int x = 0; x <= last.x; ++x) {
                const TQPointF offset =
                    TQPointF{effort_.step.x * static_cast<float>(x), effort_.step.y * static_cast<float>(y)} - range;
                const Vote vote = PDF_voteMatrixSymbol(sample(origin + offset), row % kClusterCount, effort_);
                if (vote.weight > kMinVoteWeight)
                    ballot.add(vote, offset);
            }
        }
        return ballot;
    }

    Profile sample(TQPointF from) const
    {
        Profile profile{};
        for (std::size_t i = 0; i < profile.size(); ++i)
            profile[i] = G_getPixel_f(image_, layout_.pdfTransform(TQPointF{from.x + static_cast<float>(i), from.y}));
        return profile;
    }

    GrayView image_;
    const Layout& layout_;
    const GridEffort& effort_;
    CodeMatrix matrix_;
};

} // namespace

CodeMatrix PDF_scanCodewordsByMatrix(const GrayView& image, const Layout& layout, int level)
{
    return GridReader(image, layout, level).read();
}

} // namespace skaldo::pdf417
