// The TQB_ functions that scan, and those that tell about scans.

#include "engine/checks/vin.h"
#include "engine/context.h"
#include "engine/image/pixel_memory.h"
#include "engine/passes.h"
#include "engine/result_records.h"
#include "engine/shared_state.h"
#include "engine/working_image.h"

#include <skaldo/engine.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

using namespace skaldo;

namespace {

// One byte for each part of the version: 0x03, 0x06, 0x06 is 3.6.6. Change it together with the
// text below.
constexpr int kEngineVersion = 0x030606;
constexpr char kEngineVersionText[] = "3.6.6";

constexpr int kMinImageSide = 10;
constexpr int kMaxImageSide = 5000;

bool isUsableSide(int pixels)
{
    return pixels >= kMinImageSide && pixels <= kMaxImageSide;
}

// What one scan leaves behind: the output for the caller, and the details that the TQB_ queries
// about the last result read later.
struct ScanOutcome {
    std::string output;
    LastResult last;
};

std::optional<ScanOutcome> scan(const GrayView& input)
{
    // A copy, so settings changed on another thread while the passes run do not reach this scan.
    const EngineSettings settings = sharedState().settings.get();
    auto image = makeWorkingImage(input, settings);
    if (!image)
        return std::nullopt;

    TQDECCtx ctx(settings, std::move(*image));
    runPasses(ctx);
    if (ctx.results().empty())
        return std::nullopt;

    // Refers into ctx, so the outcome has to copy from it before ctx goes out of scope. With
    // several results, the queries tell of the final one only.
    const TQCodeResult& last = ctx.results().back();
    // Scanning for several codes forces records whatever resultForm says, since the plain form
    // carries the bytes of one result.
    const bool asRecords = settings.g_enableMulti || settings.resultForm == kResultFormRecords;
    // The size is taken from ctx because image has been moved from.
    const RecordOptions options{ctx.image.width(), ctx.image.height(), settings.pdfResultExtended};
    return ScanOutcome{asRecords ? writeResultRecords(ctx.results(), options) : last.bytes,
                       {last.type, last.gs1, last.location}};
}

/** An image that there is no memory for is one that could not be read. */
std::optional<ScanOutcome> tryScan(const GrayView& input) noexcept
{
    // The callers are noexcept, so an exception that got past here would end the program.
    try {
        return scan(input);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/** Copies the output, and the NUL after it, to memory that the caller frees. */
bool handOut(const std::string& output, uint8_t** out)
{
    auto* buffer = static_cast<uint8_t*>(std::malloc(output.size() + 1));
    if (!buffer)
        return false;
    // A string keeps a NUL at its size, so copying one byte more is within bounds. Zero bytes
    // inside the data are copied too, which is why callers need the returned length.
    std::memcpy(buffer, output.c_str(), output.size() + 1);
    *out = buffer;
    return true;
}

// Writes x, then y, for each point, so out needs room for twice as many floats as there are
// points: 8 for four corners.
void writePoints(std::span<const TQPointF> points, float* out)
{
    for (const TQPointF point : points) {
        *out++ = point.x;
        *out++ = point.y;
    }
}

} // namespace

// Answers the output's length without its NUL, or a status. The out pointer is written only on
// success.
int TQB_scanGrayscaleImage(const uint8_t* image, int width, int height, uint8_t** out) noexcept
{
    const bool usable = image && out && isUsableSide(width) && isUsableSide(height);
    const auto outcome = usable ? tryScan({image, width, height}) : std::nullopt;
    if (!outcome || !handOut(outcome->output, out)) {
        // Reached for bad arguments, for no result and for lack of output memory alike, so the
        // queries do not go on describing an earlier scan.
        sharedState().lastResult.set({});
        return usable ? kStatusNotFound : kStatusBadValue;
    }
    sharedState().lastResult.set(outcome->last);
    return static_cast<int>(outcome->output.size());
}

int TQB_getLastType() noexcept
{
    // The four types listed are answered as not found, although the scan that read them handed out
    // its output.
    switch (const TQResultType type = sharedState().lastResult.get().type) {
    case kTypeCode25Matrix:
    case kTypeCode25Coop:
    case kTypeCode25Inverted:
    case kTypeMicroPDF417: return kStatusNotFound;
    default: return type;
    }
}

int TQB_isLastGS1() noexcept
{
    return sharedState().lastResult.get().gs1;
}

int TQB_getBarcodeLocation(float corners[8]) noexcept
{
    if (!corners)
        return kStatusBadValue;
    // Each query fetches the last result anew, so a scan on another thread between two queries can
    // make them describe different scans.
    const auto location = sharedState().lastResult.get().location;
    if (!location)
        return kStatusNotFound;
    writePoints(*location, corners);
    return kStatusOk;
}

int TQB_setDuplicatesTimeout(uint32_t seconds) noexcept
{
    // Puts a new table in place of the old one, so duplicates recorded before are forgotten.
    sharedState().duplicates.set(DuplicatesTable(std::chrono::seconds(seconds)));
    return kStatusOk;
}

void TQB_setDuplicate(const uint8_t* bytes, uint32_t length) noexcept
{
    if (!bytes)
        return;
    sharedState().duplicates.with([&](DuplicatesTable& table) {
        table.record({reinterpret_cast<const char*>(bytes), length}, DuplicatesTable::Clock::now());
    });
}

int TQB_getLibVersion() noexcept
{
    return kEngineVersion;
}

const char* TQB_getLibVersionText() noexcept
{
    return kEngineVersionText;
}

int TQB_validateVIN(char* text, int length) noexcept
{
    // A negative length must be stopped here, as the cast below would turn it into a huge size.
    if (!text || length < 0)
        return kStatusNotFound;
    const auto start = ValidateVIN({text, static_cast<std::size_t>(length)});
    return start ? static_cast<int>(*start) : kStatusNotFound;
}

int TQB_cleanupLib() noexcept
{
    // Settings, the last result and the duplicates table stay as they are.
    freeSparePixelMemory();
    return kStatusOk;
}

int TQB_checkCentricLocation(const TQDECCtx* ctx, const TQCodeResult* codeResult) noexcept
{
    if (!ctx || !codeResult)
        return kStatusBadValue;
    return ctx->passesCentricCheck(*codeResult);
}

int TQB_getPointsQR(float* points, int maxPoints, const TQDECCtx* ctx) noexcept
{
    if (!points || !ctx || maxPoints < 0)
        return 0;
    // The limit counts points, not floats: with 10 points found and a limit of 3, six floats are
    // written and 3 is returned.
    const std::size_t count = std::min(ctx->qrPoints.size(), static_cast<std::size_t>(maxPoints));
    writePoints(std::span(ctx->qrPoints).first(count), points);
    return static_cast<int>(count);
}

int TQB_getPointsAZTEC(float* /*points*/, int /*maxPoints*/) noexcept
{
    return 0;
}
