#include "engine/aztec/grid_decoder.h"

#include "engine/aztec/text.h"
#include "engine/rs/reed_solomon.h"

#include <span>
#include <vector>

namespace skaldo::aztec {
namespace {

/** The rows, and likewise the columns, that are not lines of the reference grid. */
std::vector<int> dataLines(const Format& format)
{
    std::vector<int> lines;
    for (int line = 0; line < format.size(); ++line) {
        if (format.compact || (line - format.size() / 2) % kReferenceSpacing != 0)
            lines.push_back(line);
    }
    return lines;
}

/** Each layer, from the outermost inwards, is read anticlockwise from its top left, in pairs of modules. */
BitArray readLayers(const BitMatrix& grid, const Format& format)
{
    constexpr int kThickness = 2;

    const std::vector<int> lines = dataLines(format);
    BitArray bits;
    for (int layer = 0; layer < format.layers; ++layer) {
        const int low = kThickness * layer;
        const int high = format.dataSize() - 1 - low;
        const auto readSide = [&](PointI corner, PointI along, PointI inwards) {
            for (int i = 0; i <= high - low - kThickness; ++i) {
                for (const PointI p : {corner + along * i, corner + along * i + inwards})
                    bits.append(grid.get(lines[p.x], lines[p.y]), 1);
            }
        };
        readSide({low, low}, {0, 1}, {1, 0});
        readSide({low, high}, {1, 0}, {0, -1});
        readSide({high, high}, {0, -1}, {-1, 0});
        readSide({high, low}, {-1, 0}, {0, 1});
    }
    return bits;
}

std::vector<int> readCodewords(const BitMatrix& grid, const Format& format)
{
    const BitArray bits = readLayers(grid, format);
    BitReader reader(bits);
    reader.skip(format.totalBits() % format.wordBits());
    std::vector<int> words;
    while (const auto word = reader.read(format.wordBits()))
        words.push_back(*word);
    return words;
}

const GaloisField& fieldOf(int wordBits)
{
    switch (wordBits) {
    case 6: return kGF64;
    case 8: return kGF256;
    case 10: return kGF1024;
    default: return kGF4096;
    }
}

/** Stuffing keeps a data word from being all of one colour, so such a word is most likely a blot or a scratch. */
bool isBlank(int word, int wordBits)
{
    return word == 0 || word == (1 << wordBits) - 1;
}

bool AZTEC_correctErrors(std::span<int> words, int dataWords, int wordBits)
{
    const auto count = static_cast<int>(words.size());
    std::vector<int> erasures;
    for (int i = 0; i < count; ++i) {
        if (isBlank(words[i], wordBits))
            erasures.push_back(i);
    }
    return correctErrors({fieldOf(wordBits), count - dataWords}, words, leavesBinaryMargin, erasures).has_value();
}

/** Nothing when a word is blank: a symbol with all its layers wiped out passes the error check. */
std::optional<BitArray> removeStuffing(std::span<const int> words, int wordBits)
{
    BitArray bits;
    for (const int word : words) {
        if (isBlank(word, wordBits))
            return std::nullopt;
        if (isBlank(word ^ 1, wordBits))
            bits.append(word >> 1, wordBits - 1);
        else
            bits.append(word, wordBits);
    }
    return bits;
}

} // namespace

std::optional<std::string> AZTEC_decode(const BitMatrix& grid, const Format& format)
{
    if (!format.isValid() || grid.width() != format.size() || grid.height() != format.size())
        return std::nullopt;

    std::vector<int> words = readCodewords(grid, format);
    if (!AZTEC_correctErrors(words, format.dataWords, format.wordBits()))
        return std::nullopt;

    const auto bits = removeStuffing(std::span(words).first(format.dataWords), format.wordBits());
    return bits ? decodeText(*bits) : std::nullopt;
}

} // namespace skaldo::aztec
