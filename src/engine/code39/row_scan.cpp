/*
 * Reads a vehicle identification number from the grey levels of single rows. RowReader doubles a
 * row into samples, finds the dips that bars leave, measures the bars in groups of five and lets
 * classify turn each group into a character; findVin then judges the text between start and stop.
 * The trackers are tried in turn, forwards and then backwards, and the first number found ends the
 * work on that row. CODE39_scanGrayscale compares the rows by score and gives the engine at most
 * one result.
 */
#include "engine/code39/row_scan.h"

#include "engine/checks/vin.h"
#include "engine/code39/characters.h"
#include "engine/code39/text.h"
#include "engine/image/levels.h"
#include "engine/image/resample.h"
#include "engine/oned/outline.h"

namespace skaldo::code39 {
namespace {

constexpr int kMinRows = 4;
constexpr int kSamplesPerPixel = 2;
// Start, 17 characters and stop have 19 * 5 = 95 bars, so a row with fewer dips than this is not
// worth reading.
constexpr std::size_t kMinDips = 90;
constexpr std::size_t kBarsPerChar = 5;
/** With start, import mark and stop. */
constexpr std::size_t kMaxLetters = kVinLength + 3;
constexpr int kMaxBarReach = 50; // samples
constexpr int kQuietZone = 3;    // times the distance of the first two bars

// By how much the widest of the two wide bars, and of the three narrow bars, may exceed the narrowest.
constexpr float TOLLERANCE_VIN_MAXMAX = 0.6f;
constexpr float TOLLERANCE_VIN_MINMIN = 0.75f;

/** How the grey level is followed. */
struct Tracker {
    /** Changes up to this size are ignored. */
    int levelChange;
    /** Whether a change counts from the sample before, or from the last change that counted. */
    bool bySlope;
};
constexpr Tracker kTrackers[] = {{1, false}, {9, false}, {17, false}, {1, true}, {5, true}, {9, true}};

/** The sample after which the grey level rises out of a bar, and the level that it then reaches. */
struct Dip {
    int position;
    int levelAfter;
};

struct Bar {
    int left;
    int right;
    /** Weighted by darkness, because a blurred narrow bar is less dark rather than less wide. */
    float width;
};

struct RowRead {
    std::string vin;
    /** Lower is better. */
    float score = 0;
    /** Pixels along the row. */
    float start = 0;
    // Less than start when the row was read backwards.
    float end = 0;
};

struct Letter {
    char letter;
    float deviation;
};

// No threshold parts narrow from wide: the two widest bars and the widest of the four spaces are
// taken as the wide elements. Characters with three wide spaces, such as $ and %, therefore never
// result.
std::optional<Letter> classify(const std::array<Bar, kBarsPerChar>& bars)
{
    std::array<std::size_t, kBarsPerChar> byWidth{0, 1, 2, 3, 4};
    std::ranges::sort(byWidth, std::greater{}, [&](std::size_t i) { return bars[i].width; });
    const auto width = [&](std::size_t rank) { return bars[byWidth[rank]].width; };
    // The widths run from the widest down, so this also keeps both divisors below above zero.
    if (width(4) <= 0)
        return std::nullopt;
    const float wideSpread = width(0) / width(1) - 1;
    const float narrowSpread = width(2) / width(4) - 1;
    if (wideSpread > TOLLERANCE_VIN_MAXMAX || narrowSpread > TOLLERANCE_VIN_MINMIN)
        return std::nullopt;

    const std::array<std::size_t, kBarsPerChar - 1> spaces{0, 1, 2, 3};
    const std::size_t widestSpace =
        std::ranges::max(spaces, {}, [&](std::size_t i) { return bars[i + 1].left - bars[i].right; });

    // Bars are the even elements and spaces the odd ones. Wide bars 2 and 3 with wide space 0 are
    // elements 4, 6 and 1, which gives 0b010010100, the start.
    const auto bit = [](std::size_t element) { return 1u << (kCharElements - 1 - element); };
    const auto letter = characterOf(bit(2 * byWidth[0]) | bit(2 * byWidth[1]) | bit(2 * widestSpace + 1), true);
    return letter ? std::optional(Letter{*letter, wideSpread + narrowSpread}) : std::nullopt;
}

class RowReader {
public:
    std::optional<RowRead> scanLineLinear39(std::span<const std::uint8_t> row)
    {
        samples_.clear();
        // Sample 2 * x is pixel x, and the one after it lies halfway to pixel x + 1.
        for (std::size_t x = 0; x + 2 < row.size(); ++x) {
            samples_.push_back(row[x]);
            samples_.push_back(row[x] / 2 + row[x + 1] / 2);
        }
        if (auto read = readSamples())
            return read;

        // The samples stay reversed until the next row clears them, so the positions found must be
        // mirrored: with 200 samples, 10 becomes 199 / 2 - 10 = 89.5.
        std::ranges::reverse(samples_);
        auto read = readSamples();
        if (read) {
            const float last = static_cast<float>(samples_.size() - 1) / kSamplesPerPixel;
            read->start = last - read->start;
            read->end = last - read->end;
        }
        return read;
    }

private:
    std::optional<RowRead> readSamples()
    {
        for (const Tracker& tracker : kTrackers) {
            findDips(tracker);
            if (dips_.size() < kMinDips)
                continue;
            for (std::size_t k = 0; k + kBarsPerChar <= dips_.size(); ++k) {
                // The first dip has no distance before it to compare, so it is tried without this
                // test.
                if (k > 0 && distanceAfter(k - 1) < kQuietZone * distanceAfter(k))
                    continue;
                if (auto read = readSymbol(k))
                    return read;
            }
        }
        return std::nullopt;
    }

    int distanceAfter(std::size_t dip) const { return dips_[dip + 1].position - dips_[dip].position; }

    // A dip is recorded at the sample before the first rise that counts. With a levelChange of 9
    // and not bySlope, the samples 200, 60, 55, 62, 70 give a dip at the 62: 55 and 62 are too
    // near the reference of 60, while 70 is 10 above it.
    void findDips(const Tracker& tracker)
    {
        constexpr int kMidGrey = 127;

        dips_.clear();
        int reference = kMidGrey;
        bool inBar = false;
        for (int i = 0; i < std::ssize(samples_); ++i) {
            const int change = samples_[i] - reference;
            const bool counts = std::abs(change) > tracker.levelChange;
            if (counts && inBar == (change > 0)) {
                // kWhite only holds the place until the fall into the next bar, or the end of the
                // samples, supplies the level of the space.
                if (inBar)
                    dips_.push_back({i - 1, kWhite});
                else if (!dips_.empty())
                    dips_.back().levelAfter = reference;
                inBar = !inBar;
            }
            if (counts || tracker.bySlope)
                reference = samples_[i];
        }
        // Where the samples end in a space, no later fall has recorded its level.
        if (!inBar && !dips_.empty())
            dips_.back().levelAfter = reference;
    }

    // Works on the dips that findDips left last. The gap between two characters falls between two
    // groups of five and is not measured.
    std::optional<RowRead> readSymbol(std::size_t firstDip) const
    {
        RowRead read;
        std::string letters;
        for (std::size_t k = firstDip; k + kBarsPerChar <= dips_.size() && letters.size() < kMaxLetters;
             k += kBarsPerChar) {
            const auto bars = measureBars(k);
            const auto letter = classify(bars);
            if (!letter || (letters.empty() && letter->letter != kStartStop))
                break;
            read.score += letter->deviation;
            read.end = static_cast<float>(bars.back().right) / kSamplesPerPixel;

            if (letters.empty()) {
                read.start = static_cast<float>(bars.front().left) / kSamplesPerPixel;
            } else if (letter->letter == kStartStop) {
                // The stop is not among the letters and substr drops the start, so findVin gets
                // the data alone. If no stop is reached, vin stays empty and nothing is returned.
                read.vin = findVin(letters.substr(1)).value_or("");
                break;
            }
            letters += letter->letter;
        }
        return read.vin.empty() ? std::nullopt : std::optional(read);
    }

    /** Each bar reaches from its dip to where the level is halfway up to that of the space on either side. */
    std::array<Bar, kBarsPerChar> measureBars(std::size_t firstDip) const
    {
        const std::size_t nextDip = firstDip + kBarsPerChar;
        // The dips of the neighbouring groups bound the growth, and at the ends of the row the
        // samples do, so grow never reads outside them.
        const int lowest = firstDip > 0 ? dips_[firstDip - 1].position : 0;
        const int highest = (nextDip < dips_.size() ? dips_[nextDip].position : static_cast<int>(samples_.size())) - 1;

        std::array<Bar, kBarsPerChar> bars{};
        for (std::size_t k = firstDip; k < nextDip; ++k) {
            const auto [position, levelAfter] = dips_[k];
            // No space was measured before the first dip, so the level after it serves for both
            // sides.
            const int levelBefore = k > 0 ? dips_[k - 1].levelAfter : levelAfter;
            const int left = grow(position, std::max(position - kMaxBarReach, lowest), levelBefore);
            const int right = grow(position, std::min(position + kMaxBarReach, highest), levelAfter);

            const int sum = std::accumulate(samples_.begin() + left, samples_.begin() + right + 1, 0);
            const float darkness = 1 - static_cast<float>(sum) / static_cast<float>((right - left + 1) * kWhite);
            // Samples 10 to 16 at half of white give 6 * 0.5 = 3. A bar of a single sample gets 0,
            // which classify refuses.
            bars[k - firstDip] = {left, right, static_cast<float>(right - left) * darkness};
        }
        return bars;
    }

    // Returns the last sample in a row that is not above halfway: from a dip of 60 beside a space
    // of 200, growth goes on up to a level of 130.
    int grow(int position, int limit, int lightLevel) const
    {
        const int direction = limit > position ? 1 : -1;
        const int halfway = samples_[position] + (lightLevel - samples_[position]) / 2;
        while (position != limit && samples_[position + direction] <= halfway)
            position += direction;
        return position;
    }

    std::vector<std::uint8_t> samples_;
    std::vector<Dip> dips_;
};

} // namespace

void CODE39_scanGrayscale(const ONEDCtx& ctx)
{
    constexpr std::array<int, kEffortLevelCount> kRowSteps{4, 2, 1, 1, 1};

    const RectI crop = ctx.engine.cropRect(kCodeMaskCode39);
    GrayImage rows = resizeH2Crop(ctx.area.image, crop);
    if (rows.height() < kMinRows)
        return;

    RowReader reader;
    std::optional<RowRead> best;
    int bestRow = 0;
    for (int y = 0; y < rows.height(); y += kRowSteps[ctx.g_level]) {
        autoWB(rows.view().cropped({0, y, rows.width(), 1}));
        auto read = reader.scanLineLinear39(rows.row(y));
        // On equal scores the upper row stays.
        if (read && (!best || read->score < best->score)) {
            best = std::move(read);
            bestRow = y;
        }
    }
    if (!best)
        return;

    // A row here stands for two of the picture, so row 30 lies 60 below the top of the crop, while
    // positions along the row need only the left edge added.
    const TQPointF rowStart = toPointF({crop.left, crop.top + 2 * bestRow});
    Quad outline = flatOutline({rowStart + TQPointF{best->start, 0}, rowStart + TQPointF{best->end, 0}});
    ONED_fixLocation(outline, ctx.area);
    ctx.engine.addCodeResult({.type = kTypeCode39, .bytes = std::move(best->vin), .location = outline});
}

} // namespace skaldo::code39
