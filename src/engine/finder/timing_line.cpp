#include "engine/finder/timing_line.h"

#include "engine/finder/ratio.h"
#include "engine/image/pixel.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

namespace skaldo {
namespace {

constexpr int kFinderModules = 7;
constexpr float kMaxPitchRatio = 2;

using Points = std::vector<TQPointF>;

struct Probe {
    GrayView image;
    int threshold;

    bool isDark(TQPointF p) const { return G_getPixel_f(image, p) < static_cast<float>(threshold); }

    /** The first points beyond a finder's centre, its inner ring and its outer ring; nothing at the image's edge. */
    std::optional<std::array<TQPointF, 3>> finderEdges(TQPointF center, TQPointF step) const
    {
        std::array<TQPointF, 3> edges;
        TQPointF p = center;
        for (TQPointF& edge : edges) {
            for (const bool dark = isDark(p); isDark(p) == dark;) {
                p += step;
                if (!isInterior(image, p))
                    return std::nullopt;
            }
            edge = p;
        }
        return edges;
    }
};

/** About a tenth of a module along the line; nothing for a line that is too short or too long. */
std::optional<TQPointF> stepAlong(TQPointF line, int modules)
{
    constexpr float kMaxLength = 10000; // pixels
    constexpr float kStepsPerModule = 10;
    constexpr float kMinStep = 0.25f; // pixels
    constexpr float kMaxStep = 2;

    const float size = length(line);
    if (size <= 1 || size > kMaxLength)
        return std::nullopt;
    return line / size * std::clamp(size / static_cast<float>(modules) / kStepsPerModule, kMinStep, kMaxStep);
}

/** Each edge was seen up to a step too late. */
Points centersBetween(std::span<const TQPointF> edges, TQPointF step)
{
    Points centers;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        centers.push_back((edges[i] + edges[i + 1] - step) / 2);
    return centers;
}

/** A finder's seven module centres along the step; nothing when the walk leaves the image. */
std::optional<TrackedModules> profileFinder(const Probe& probe, TQPointF center, TQPointF step)
{
    const auto before = probe.finderEdges(center, -step);
    const auto after = probe.finderEdges(center, step);
    if (!before || !after)
        return std::nullopt;

    // The edges inside the centre cannot be seen. They lie as far in as the outer ring is wide.
    const auto [e2, e1, e0] = *before;
    const auto [e5, e6, e7] = *after;
    const std::array edges{e0, e1, e2, e2 + (e1 - e0), e5 - (e7 - e6), e5, e6, e7};
    std::array<float, kFinderModules> widths{};
    std::transform(edges.begin(), edges.end() - 1, edges.begin() + 1, widths.begin(), distanceF);
    const float mean = std::reduce(widths.begin(), widths.end()) / kFinderModules;

    TrackedModules modules(kFinderModules);
    if (std::ranges::all_of(widths, [mean](float width) { return sizeRatio(width, mean) <= kMaxPitchRatio; }))
        std::ranges::copy(centersBetween(edges, step), modules.begin());
    return modules;
}

/** The colour changes from the end of one finder's ring to the other finder; none when there are far too many. */
Points findEdges(const Probe& probe, TQPointF from, TQPointF to, TQPointF step, bool darkRing, int modules)
{
    constexpr int kMaxRingModules = 5;
    constexpr int kMaxExtraRuns = 10;

    const int steps = toInt(distanceF(from, to) / length(step));
    const auto at = [&](int i) { return from + step * static_cast<float>(i); };
    int i = 0;
    while (i < kMaxRingModules * steps / modules && probe.isDark(at(i)) == darkRing)
        ++i;

    Points edges{at(i)};
    for (bool dark = probe.isDark(at(i)); i++ <= steps;) {
        if (probe.isDark(at(i)) == dark)
            continue;
        if (std::ssize(edges) > modules + kMaxExtraRuns)
            return {};
        dark = !dark;
        edges.push_back(at(i));
    }
    return edges;
}

/** The runs of one line, while they are being repaired. Run i lies between the edges i and i + 1. */
class Runs {
public:
    /** There are at least two edges. */
    explicit Runs(Points edges) : edges_(std::move(edges)), lengths_(edges_.size() - 1)
    {
        std::transform(edges_.begin(), edges_.end() - 1, edges_.begin() + 1, lengths_.begin(), distanceF);
        const float mean = std::reduce(lengths_.begin(), lengths_.end()) / static_cast<float>(count());
        float sum = 0;
        float longRuns = 0;
        for (const float run : lengths_) {
            if (run > mean / 2) {
                sum += run;
                ++longRuns;
            }
        }
        typical_ = sum / longRuns;
    }

    const Points& edges() const { return edges_; }

    /** Two short runs in a row are noise inside one module. */
    void mergeSpecks()
    {
        for (int i = 1; i < count() - 1;) {
            if (std::max(lengths_[i], lengths_[i + 1]) >= typical_ / 2) {
                ++i;
                continue;
            }
            const bool intoNext = i + 2 < count() && lengths_[i + 2] <= lengths_[i - 1];
            lengths_[intoNext ? i + 2 : i - 1] += lengths_[i] + lengths_[i + 1];
            lengths_.erase(lengths_.begin() + i, lengths_.begin() + i + 2);
            edges_.erase(edges_.begin() + i + 1, edges_.begin() + i + 3);
            i += intoNext ? 1 : 0;
        }
    }

    /** A very long run is three modules, of which the middle one was missed. */
    void splitLongRuns()
    {
        constexpr int kMaxSplits = 3;

        for (int i = 1, splits = 0; i < count() - 1 && splits < kMaxSplits; ++i) {
            if (lengths_[i] <= 2 * typical_)
                continue;
            const float later = i + 2 < count() ? lengths_[i + 2] : 0;
            lengths_[i] = lengths_[i - 1];
            lengths_.insert(lengths_.begin() + i + 1, 2, later);
            edges_.insert(edges_.begin() + i + 1, {2 * edges_[i] - edges_[i - 1], 2 * edges_[i + 1] - edges_[i + 2]});
            ++splits;
        }
    }

private:
    int count() const { return static_cast<int>(lengths_.size()); }

    Points edges_;
    std::vector<float> lengths_;
    float typical_ = 0;
};

bool hasRegularPitch(const Points& centers)
{
    for (std::size_t i = 1; i + 1 < centers.size(); ++i) {
        if (!(sizeRatio(distanceF(centers[i - 1], centers[i]), distanceF(centers[i], centers[i + 1])) <=
              kMaxPitchRatio))
            return false;
    }
    return true;
}

/** The module centres between two points in the finders' outer rings, if they are as many as expected. */
std::optional<Points> trackLine(const Probe& probe, TQPointF from, TQPointF to, bool darkRing, int modules)
{
    const auto step = stepAlong(to - from, modules);
    Points edges = step ? findEdges(probe, from, to, *step, darkRing, modules) : Points{};
    if (edges.size() < 2)
        return std::nullopt;

    Runs runs(std::move(edges));
    runs.mergeSpecks();
    runs.splitLongRuns();
    Points centers = centersBetween(runs.edges(), *step);
    if (std::ssize(centers) != modules || !hasRegularPitch(centers))
        return std::nullopt;
    return centers;
}

/** Of the lines through the finders' outer rings that show the timing pattern, the one in the middle. */
std::optional<Points> trackBand(const Probe& probe, TQPointF a, TQPointF b, TQPointF step, int modules, int lines)
{
    // Points into a symbol that stands upright or upside down. One that lies on its side is not tracked.
    const TQPointF inwards{step.y, step.x};
    const auto edgesA = probe.finderEdges(a, inwards);
    const auto edgesB = probe.finderEdges(b, inwards);
    if (!edgesA || !edgesB)
        return std::nullopt;

    std::vector<std::pair<int, Points>> accepted;
    for (int line = 0; line < lines; ++line) {
        const float depth = static_cast<float>(line) / static_cast<float>(lines);
        const auto inRing = [depth](const auto& edges) { return lerp(edges[1], edges[2], depth); };
        if (auto centers = trackLine(probe, inRing(*edgesA), inRing(*edgesB), probe.isDark(a), modules))
            accepted.emplace_back(line, std::move(*centers));
    }
    if (accepted.empty())
        return std::nullopt;
    const int middle = (accepted.front().first + accepted.back().first) / 2;
    return std::ranges::lower_bound(accepted, middle, {}, &std::pair<int, Points>::first)->second;
}

} // namespace

std::optional<TrackedModules> getTrackingPoints(const GrayView& image, TQPointF a, TQPointF b, int threshold,
                                                int timingModules, int lines)
{
    const Probe probe{image, threshold};
    const auto step = stepAlong(b - a, timingModules);
    if (!step || !isInterior(image, a) || !isInterior(image, b) || probe.isDark(a) != probe.isDark(b))
        return std::nullopt;

    auto modules = profileFinder(probe, a, *step);
    const auto lastFinder = profileFinder(probe, b, *step);
    const auto timing = modules && lastFinder ? trackBand(probe, a, b, *step, timingModules, lines) : std::nullopt;
    if (!timing)
        return std::nullopt;
    modules->insert(modules->end(), timing->begin(), timing->end());
    modules->insert(modules->end(), lastFinder->begin(), lastFinder->end());
    return modules;
}

} // namespace skaldo
