#include "engine/pdf417/micro_pass.h"

#include "engine/pdf417/result.h"
#include "engine/pdf417/row_readers.h"
#include "engine/pdf417/trace.h"

#include <algorithm>

namespace skaldo::pdf417 {
namespace {

constexpr std::size_t kCandidatesPerSide[kEffortLevelCount] = {5, 10, 15, 30, 60};
constexpr int kLinesPerRow[kEffortLevelCount] = {1, 2, 3, 4, 8};
constexpr float kLineMargin = 6; // modules
/** Rows by which the addresses must fall along both traces to show a mirror image. */
constexpr int kMirrorEvidence = 3;
constexpr float kSureConfidence = 0.8f;

/** A symbol and its place in the image. */
struct MicroLayout {
    MicroVersion version;
    /** From modules across and rows down, where row r is centred on r. */
    TQPerspectiveTransform pdfTransform;
};

/** One to four columns leave 17, 34, 61 or 78 modules between the patterns. Five stands for more. */
int columnsBetween(const PDFTrace& left, const PDFTrace& right)
{
    constexpr float kGapLimits[] = {25, 51, 68, 90};

    const float module = (left.top.length() + right.top.length()) / (2 * kRowAddressModules + 1);
    const float gap = distanceF(left.top.end, right.top.start) / module;
    return 1 + static_cast<int>(std::ranges::count_if(kGapLimits, [=](float limit) { return gap >= limit; }));
}

void turnOver(PDFTrace& trace)
{
    std::swap(trace.top, trace.bottom);
    std::swap(trace.addresses.top, trace.addresses.bottom);
}

/** The addresses at the ends of the traces tell their rows, so the traces need not cover the whole symbol. */
std::optional<MicroLayout> layoutBetween(PDFTrace left, PDFTrace right)
{
    if (std::max(left.traceScore, right.traceScore) <= -kMirrorEvidence) {
        turnOver(left);
        turnOver(right);
    }
    const auto version = MPDF_getVersion(columnsBetween(left, right), left.addresses, right.addresses);
    if (!version)
        return std::nullopt;

    const auto leftEdge = [&](int address, float offset) {
        return toPointF({version->columnStart(0), address - version->firstAddress(Side::Left)}) + TQPointF{0, offset};
    };
    const auto rightEdge = [&](int address, float offset) {
        const int row = inRowAddressCycle(address - version->firstAddress(Side::Right));
        return toPointF({version->columnStart(version->columns), row}) + TQPointF{0, offset};
    };
    const Quad modules{leftEdge(left.addresses.top, -0.5f), rightEdge(right.addresses.top, -0.5f),
                       rightEdge(right.addresses.bottom, 0.5f), leftEdge(left.addresses.bottom, 0.5f)};
    const Quad pixels{left.top.end, right.top.start, right.bottom.start, left.bottom.end};
    return MicroLayout{*version, quadrilateralToQuadrilateral(modules, pixels)};
}

/** So is an unread cell. */
bool isDoubtful(const CodeMatrix::Cell& cell)
{
    return cell.confidence <= kSureConfidence;
}

CodeMatrix readLines(LineProbe& probe, const MicroLayout& layout, const Sampling& sampling)
{
    const auto& [version, pdfTransform] = layout;
    CodeMatrix matrix(version.rows, version.columns);
    const int linesPerRow = kLinesPerRow[probe.level()];
    for (int row = 0; row < version.rows; ++row) {
        for (int i = 0; i < linesPerRow; ++i) {
            const float y = lineInRow(row, i, linesPerRow);
            const Segment line{pdfTransform(TQPointF{-kLineMargin, y}),
                               pdfTransform(TQPointF{static_cast<float>(version.width()) + kLineMargin, y})};
            probe.forEachCut(line, sampling, [&](const Elements& elements) {
                // The quiet zones may lie beyond the picture.
                const LineEnds ends = cutByPicture(elements, probe.image());
                if (elements.size() + ends.first + ends.last < kMinRowElements)
                    return Next::Threshold;
                MPDF_scanCodewords(elements, row, layout.pdfTransform, layout.version, matrix);
                return std::ranges::any_of(matrix.row(row), isDoubtful) ? Next::Threshold : Next::Line;
            });
        }
    }
    return matrix;
}

} // namespace

std::optional<TQCodeResult> MPDF_scanRect(LineProbe& probe, const Candidates& candidates)
{
    const std::size_t limit = kCandidatesPerSide[probe.effort()];
    auto left = longestTrace(probe, candidates.left.PDF_SortStartStopCandidates(limit), Side::Left, Variant::Micro);
    if (!left)
        return std::nullopt;

    // A left pattern passes for a right one wherever a narrow bar and a wide space come after it.
    auto rights = candidates.right.PDF_SortStartStopCandidates(limit);
    std::erase_if(rights, [&](const PDFCandidate& candidate) { return !follows(candidate.extent, *left); });
    auto right = longestTrace(probe, rights, Side::Right, Variant::Micro);
    if (!right || !areOppositeSides(*left, *right))
        return std::nullopt;

    ONED_expandPDFStartStop(probe, *left, *right, Variant::Micro);
    const auto layout = layoutBetween(*left, *right);
    if (!layout)
        return std::nullopt;

    const MicroVersion& version = layout->version;
    const Sampling sampling = samplingOfSymbol(probe.level(), (left->top.length() + right->top.length()) / 2);
    auto data = readLines(probe, *layout, sampling).PDF_errorCorrect(version.checkCount);
    if (!data)
        return std::nullopt;

    // The version fixes the number of codewords, so the symbol does not state it.
    data->insert(data->begin(), static_cast<int>(data->size()) + 1);
    const TQRectF extent{0, -0.5f, static_cast<float>(version.width()), static_cast<float>(version.rows)};
    return makeResult(kTypeMicroPDF417, *data,
                      {.rows = version.rows, .columns = version.columns, .ecLevel = version.checkCount},
                      layout->pdfTransform(cornersOf(extent)), version.width());
}

} // namespace skaldo::pdf417
