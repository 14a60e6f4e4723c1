/*
 * Gets from a sampled grid of modules to the data bits of a QR or Micro QR symbol. The grid's size
 * gives the version, the version tells where the format lies, and the format names the level and
 * the data mask, with which the modules are unmasked and gathered into codewords. correctCodewords
 * then deals these into blocks, repairs them and joins their data. Reading and joining both rely
 * on dataBitCount, as they must agree on where the half codeword of M1 and M3 sits.
 */
#include "engine/qr/codewords.h"

#include "engine/rs/reed_solomon.h"

namespace skaldo::qr {
namespace {

constexpr int kCodewordBits = 8;
constexpr int kHalfCodewordBits = 4;
constexpr int kTimingLine = kFinderSize - 1;
constexpr int kFormatLine = kFinderSize + 1;

/** The copy around the corner finder, which steps over the timing patterns. */
PointI firstFormatModule(int index)
{
    // Indices 0 to 7 go along row 8 through columns 0 to 5, 7 and 8. The rest climb column 8 from
    // row 7 to row 0, without row 6.
    const auto skippingTiming = [](int line) { return line < kTimingLine ? line : line + 1; };
    return index < kFormatLine ? PointI{skippingTiming(index), kFormatLine}
                               : PointI{kFormatLine, skippingTiming(kFormatBits - 1 - index)};
}

/** The copy that is split between the other two finders. */
PointI secondFormatModule(int index, int dimension)
{
    return index < kFinderSize ? PointI{kFormatLine, dimension - 1 - index}
                               : PointI{dimension - kFormatBits + index, kFormatLine};
}

template <typename ModuleOfBit>
std::uint32_t readFormatWord(const BitMatrix& modules, ModuleOfBit moduleOfBit)
{
    std::uint32_t word = 0;
    for (int index = 0; index < kFormatBits; ++index) {
        const PointI p = moduleOfBit(index);
        word = word << 1 | (modules.get(p.x, p.y) ? 1 : 0);
    }
    return word;
}

/** Whether the data mask inverts the module in row i and column j. */
bool isMasked(int dataMask, int i, int j)
{
    switch (dataMask) {
    case 0b000: return (i + j) % 2 == 0;
    case 0b001: return i % 2 == 0;
    case 0b010: return j % 3 == 0;
    case 0b011: return (i + j) % 3 == 0;
    case 0b100: return (i / 2 + j / 3) % 2 == 0;
    case 0b101: return i * j % 2 + i * j % 3 == 0;
    case 0b110: return (i * j % 2 + i * j % 3) % 2 == 0;
    default: return ((i + j) % 2 + i * j % 3) % 2 == 0;
    }
}

/** M1 and M3 end their data with half a codeword. */
int dataBitCount(Version version, ErrorCorrectionLevel level)
{
    const int codewords = version.totalCodewords() - Version_getECBlocksForLevel(version, level).totalECCodewords();
    const bool endsInHalf = version.number == kVersionM1 || version.number == kVersionM3;
    return codewords * kCodewordBits - (endsInHalf ? kHalfCodewordBits : 0);
}

/** Undoes the interleaving. Each block has its data, then its check words. */
std::vector<std::vector<int>> DataBlock_getDataBlocks(const std::vector<int>& codewords, ECBlocks layout)
{
    const int dataCount = static_cast<int>(codewords.size()) - layout.totalECCodewords();
    // With 10 data words in 4 blocks, 8 are dealt evenly. Words 8 and 9 go to blocks 2 and 3, and
    // word 10, the first check word, gives 4, which wraps to block 0.
    const int evenlyDealt = dataCount - dataCount % layout.blockCount;

    std::vector<std::vector<int>> blocks(layout.blockCount);
    for (auto& block : blocks)
        block.reserve(codewords.size() / blocks.size() + 1);
    for (int i = 0; i < std::ssize(codewords); ++i) {
        // The data that is left over goes to the last blocks, and then the dealing starts again at the first.
        const int block = i < evenlyDealt ? i : i - dataCount + layout.blockCount;
        blocks[block % layout.blockCount].push_back(codewords[i]);
    }
    return blocks;
}

/** The check words that the smallest symbols keep back as a guard against wrong corrections. */
int misdecodeProtection(Version version, ErrorCorrectionLevel level)
{
    struct Row {
        int version;
        int checkWords[kLevelCount];
    };
    // Levels that a row leaves out are zero-initialized, so nothing is kept back for them.
    constexpr Row kRows[] = {{1, {3, 2, 1, 1}},    {2, {2}},          {3, {1}},         {kVersionM1, {2}},
                             {kVersionM2, {3, 2}}, {kVersionM3, {2}}, {kVersionM4, {2}}};

    for (const Row& row : kRows) {
        if (row.version == version.number)
            return row.checkWords[static_cast<int>(level)];
    }
    return 0;
}

} // namespace

std::optional<Version> BitMatrixParser_readVersion(const BitMatrix& modules)
{
    const auto version = Version_getProvisionalVersionForDimension(modules.height());
    if (!version || modules.width() != modules.height())
        return std::nullopt;
    if (!version->hasVersionInformation())
        return version;
    // The grid's size is exact, so the tolerance is 0. The detector's confirmVersion, which has to
    // estimate the size, allows a neighbouring version.
    return readVersionInformation(*version, 0, [&](PointI p) { return modules.get(p.x, p.y); });
}

std::optional<FormatInformation> BitMatrixParser_readFormatInformation(const BitMatrix& modules, Version version)
{
    if (!version.isMicro()) {
        const auto secondCopy = [&](int index) { return secondFormatModule(index, version.dimension()); };
        return FormatInformation_decodeFormatInformation(readFormatWord(modules, firstFormatModule),
                                                         readFormatWord(modules, secondCopy), false);
    }

    const std::uint32_t word = readFormatWord(modules, microFormatModule);
    const auto format = FormatInformation_decodeFormatInformation(word, word, true);
    // The level of another size may be one that this size lacks.
    return format && format->microVersion == version ? format : std::nullopt;
}

std::vector<int> BitMatrixParser_readCodewords(const BitMatrix& modules, Version version,
                                               const FormatInformation& format)
{
    const BitMatrix functionPattern = Version_buildFunctionPattern(version);
    const int size = version.dimension();
    const int dataBits = dataBitCount(version, format.level);

    // One more takes the bits that some sizes have left over.
    std::vector<int> codewords(version.totalCodewords() + 1);
    int position = 0;
    bool upwards = true;
    // Pairs of columns go from right to left, alternately up and down. With 21 modules, right runs
    // from 20 to 8 in twos, then 6 becomes 5, and 3 and 1 follow. Micro QR has its timing pattern
    // in column 0, which the loop does not reach.
    for (int right = size - 1; right > 0; right -= 2, upwards = !upwards) {
        if (right == kTimingLine && !version.isMicro())
            --right;
        for (int step = 0; step < 2 * size; ++step) {
            const int x = right - step % 2;
            const int y = upwards ? size - 1 - step / 2 : step / 2;
            if (functionPattern.get(x, y))
                continue;
            // isMasked takes the row first, the matrix the column.
            const int bit = modules.get(x, y) != isMasked(format.dataMask, y, x);
            codewords[position / kCodewordBits] |= bit << (kCodewordBits - 1 - position % kCodewordBits);
            // After 20 data bits the position jumps to 24, so the low half of the third codeword
            // stays 0 and the check words start on a whole one. When the data fills its codewords,
            // the remainder is 0 and nothing moves.
            if (++position == dataBits)
                position += dataBits % kCodewordBits;
        }
    }
    codewords.pop_back();
    return codewords;
}

std::optional<BitArray> correctCodewords(const std::vector<int>& codewords, Version version, ErrorCorrectionLevel level)
{
    const ECBlocks layout = Version_getECBlocksForLevel(version, level);
    const ReedSolomonCode code{.field = kGF256QR, .checkCount = layout.checkCount, .firstRoot = 0};
    // With 7 check words and 3 kept back, a correction that used more than 4 is refused, even if
    // the code could make it.
    const AcceptanceRule leavesProtection = [spare = misdecodeProtection(version, level)](const Damage& damage,
                                                                                          int checkCount) {
        return damage.checkWordsUsed() <= checkCount - spare;
    };

    const int dataBits = dataBitCount(version, level);
    BitArray data;
    for (auto& block : DataBlock_getDataBlocks(codewords, layout)) {
        // One block beyond repair gives up the symbol, since the joined data has no way to mark a
        // gap.
        if (!correctErrors(code, block, leavesProtection))
            return std::nullopt;
        for (const int codeword : std::span(block).first(block.size() - layout.checkCount)) {
            // Of 20 data bits, 4 are left for the third codeword, and the shift takes them from
            // its high half.
            const int bits = std::min(kCodewordBits, dataBits - data.size());
            data.append(codeword >> (kCodewordBits - bits), bits);
        }
    }
    return data;
}

} // namespace skaldo::qr
