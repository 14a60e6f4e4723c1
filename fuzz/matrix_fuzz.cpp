// The first byte picks a matrix code and one stage of its decoding: the modules of a grid, which must pass the error
// correction, or the values behind it, which mutations reach directly. Either way any input is allowed.

#include "fuzz_input.h"

#include "engine/aztec/grid_decoder.h"
#include "engine/aztec/text.h"
#include "engine/dm/grid_decoder.h"
#include "engine/dotcode/blocks.h"
#include "engine/dotcode/codewords.h"
#include "engine/dotcode/message.h"
#include "engine/maxicode/codewords.h"
#include "engine/maxicode/message.h"
#include "engine/maxicode/text.h"
#include "engine/qr/bit_stream.h"
#include "engine/qr/codewords.h"
#include "engine/qr/grid_decoder.h"

namespace {

using namespace skaldo;
using test::FuzzInput;
using test::require;

/** The rest of the input as modules, one a bit, row after row; past its end they are light. */
BitMatrix modulesOf(FuzzInput& input, int width, int height)
{
    BitMatrix modules(width, height);
    const auto bytes = input.restAsBytes();
    // Modules are taken lowest bit first: with a width of 10, module 13 is column 3 of row 1 and
    // comes from bit 5 of byte 1. A width or height of 0 gives no pass at all, so nothing is
    // divided by zero.
    for (int i = 0; i < width * height && i / 8 < std::ssize(bytes); ++i)
        modules.set(i % width, i / width, (bytes[i / 8] >> (i % 8) & 1) != 0);
    return modules;
}

BitArray bitsOf(FuzzInput& input)
{
    const auto bytes = input.restAsBytes();
    return {bytes, 8};
}

void qrModules(FuzzInput& input)
{
    // Just above 177, the side of the largest QR symbol, so that grids which are too large are
    // tried as well.
    constexpr int kMaxSide = 180;
    const int width = input.number(0, kMaxSide);
    // Two sides drawn apart would seldom be equal, so a flag makes the grid square.
    const int height = input.flag() ? width : input.number(0, kMaxSide);
    qr::Decoder_decodeBits(modulesOf(input, width, height));
}

void qrCodewords(FuzzInput& input)
{
    const qr::Version version{input.number(1, qr::kVersionM4)};
    const auto level = static_cast<qr::ErrorCorrectionLevel>(input.number(0, 3));
    // One way goes through the error correction; the other gives raw bits to the same
    // decodeBitStream, which thus also meets data that no correction would let through.
    if (input.flag()) {
        // As a symbol's grid gives them: as many as its size holds, and only for the levels that it has.
        if (qr::Version_getECBlocksForLevel(version, level).blockCount == 0)
            return;
        auto values = input.restAsNumbers(0, UINT8_MAX);
        // Missing codewords become 0 and surplus ones are dropped, so the count fits the version
        // whatever the input's length.
        values.resize(version.totalCodewords());
        if (const auto corrected = qr::correctCodewords(values, version, level))
            qr::decodeBitStream(*corrected, version);
        return;
    }
    const auto text = qr::decodeBitStream(bitsOf(input), version);
    // Bites only if a text came out of a Micro version; a refused stream or a full-size version
    // passes.
    require(!text || !version.isMicro() || !text->kanji, "Micro QR is never flagged as Kanji");
}

void aztecModules(FuzzInput& input)
{
    // Initializers in braces are evaluated from left to right, so the input is used in a fixed
    // order. Full-range Aztec symbols have 1 to 32 layers, so 0 and 33 try both sides of that
    // range.
    const aztec::Format format{
        .compact = input.flag(), .layers = input.number(0, 33), .dataWords = input.number(0, 2000)};
    // Either the side that the format asks for, or one that may contradict it.
    const int side = input.flag() ? format.size() : input.number(0, 160);
    aztec::AZTEC_decode(modulesOf(input, side, side), format);
}

void aztecBits(FuzzInput& input)
{
    aztec::decodeText(bitsOf(input));
}

void dataMatrixModules(FuzzInput& input)
{
    const EngineSettings settings{.g_effortLevel = input.number(0, 4),
                                  .DM_USE_ECI_IN_RESULT = static_cast<std::uint32_t>(input.number(0, 1))};
    const int width = input.number(0, 150);
    // Not always square, since Data Matrix has rectangular symbols too.
    const int height = input.flag() ? width : input.number(0, 150);
    dm::GridDecoder(settings).decodeDMGrid(modulesOf(input, width, height));
}

void dataMatrixCodewords(FuzzInput& input)
{
    const auto escapes = input.flag() ? dm::EciEscapes::Write : dm::EciEscapes::Omit;
    const auto values = input.restAsNumbers<std::uint8_t>(0, UINT8_MAX);
    dm::decodeDMCodewords(values, escapes);
}

void maxiCodeModules(FuzzInput& input)
{
    maxicode::MC_decode(maxicode::MC_readCodewords(modulesOf(input, maxicode::kColumns, maxicode::kRows)));
}

void maxiCodeWords(FuzzInput& input)
{
    constexpr int kWordValues = 1 << maxicode::kWordBits;
    const auto words = input.restAsNumbers(0, kWordValues - 1);
    // MC_decode takes a full array, so a shorter list reaches only MC_getMessage below. Of a
    // longer list, MC_decode gets the beginning and MC_getMessage all of it.
    if (words.size() >= maxicode::Codewords().size()) {
        maxicode::Codewords codewords{};
        std::copy_n(words.begin(), codewords.size(), codewords.begin());
        maxicode::MC_decode(codewords);
    }
    maxicode::MC_getMessage(words);
}

void dotCodeCodewords(FuzzInput& input)
{
    constexpr int kDotCodeValues = 113;
    if (input.flag()) {
        // A whole symbol as it was read, with unreadable codewords, the mask value first.
        auto values = input.restAsNumbers(dotcode::kUnreadable, kDotCodeValues - 1);
        const auto count = static_cast<int>(values.size());
        // The mask value and the check words are no data. An empty list leaves none either, so the
        // test below also keeps values[0] from being read then.
        const int dataCount = count - 1 - dotcode::checkWordCount(count);
        if (dataCount <= 0 || !dotcode::DC_errorCorrect(values))
            return;
        // Follows the correction, because the mask value may itself have been unreadable.
        if (const auto data = dotcode::unmasked(values[0], std::span(values).subspan(1, dataCount)))
            dotcode::DC_decode(*data);
        return;
    }
    const auto values = input.restAsNumbers<std::uint8_t>(0, kDotCodeValues - 1);
    dotcode::DC_decode(values);
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Being static, this runs once per process and not for each input. Only stdout is silenced;
    // what goes to stderr still shows.
    static const bool isQuiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    require(isQuiet, "the reports of faults are discarded");

    using Stage = void (*)(FuzzInput&);
    // The first number is an index into this table, so a change to its order or length can send
    // stored inputs to other stages.
    constexpr Stage kStages[] = {qrModules,       qrCodewords,       aztecModules,
                                 aztecBits,       dataMatrixModules, dataMatrixCodewords,
                                 maxiCodeModules, maxiCodeWords,     dotCodeCodewords};
    FuzzInput input(data, size);
    kStages[input.number(0, std::size(kStages) - 1)](input);
    return 0;
}
