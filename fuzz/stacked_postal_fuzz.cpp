// What the stacked and postal families decode behind their sampling: the input chooses one, and then gives the
// codewords of a PDF417 or MicroPDF417 symbol (read through the error correction and the data decoding), the widths
// along a few lines for DataBar, PDF417 or the postal codes, or the classes of a postal symbol's bars.

#include "fuzz_lines.h"

#include "engine/family_options.h"
#include "engine/pdf417/code_matrix.h"
#include "engine/pdf417/message.h"
#include "engine/postal/symbologies.h"

namespace {

using namespace skaldo;
using test::require;

/** Any dimensions, with the check words of a level of PDF417 or as many as MicroPDF417 may have. */
void decodeCodewords(test::FuzzInput& input, bool micro)
{
    const int rows = input.number(1, 90);
    const int columns = input.number(1, 30);
    const int checkCount = micro ? input.number(7, 50) : 2 << input.number(0, 8);

    pdf417::CodeMatrix matrix(rows, columns);
    for (int i = 0; i < matrix.size() && !input.empty(); ++i)
        matrix.offer(i / columns, i % columns, input.number(pdf417::CodeMatrix::kUnread, 928), 1);

    const auto data = matrix.PDF_errorCorrect(checkCount);
    if (!data)
        return;
    require(std::ssize(*data) == matrix.size() - checkCount, "the correction leaves out the check words only");
    require(std::ranges::all_of(*data, [](int word) { return word >= 0 && word <= 928; }), "codewords stay codewords");
    // Numeric compaction packs the most: 44 digits into 15 codewords.
    require(pdf417::PDF_decode(*data).size() <= 3 * data->size(), "no codeword gives more than three bytes");
}

void readLines(test::FuzzInput& input, TQCodeMask family)
{
    EngineSettings settings;
    settings.g_activeCodes = family;
    setSubcodes(settings, family, static_cast<std::uint32_t>(input.number(0, 31)));
    settings.g_enableMulti = input.flag();
    const int level = input.number(0, 4);
    const int lines = input.number(1, 4);
    test::offerLines(test::hookOf(family), settings, level, input, lines);
}

void decodeBars(test::FuzzInput& input)
{
    using namespace postal;
    const auto classes = input.restAsNumbers<PostalBarClass>(0, 3);
    for (const auto decode : {decode_POSTNET, decode_PLANET, decode_IMB, decode_ROYAL, decode_AUSTRALIAN}) {
        if (const auto text = decode(classes))
            require(!text->empty(), "a symbol holds something");
    }
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    test::FuzzInput input(data, size);
    switch (input.number(0, 5)) {
    case 0: decodeCodewords(input, false); break;
    case 1: decodeCodewords(input, true); break;
    case 2: readLines(input, kCodeMaskDataBar); break;
    case 3: decodeBars(input); break;
    case 4: readLines(input, kCodeMaskPDF417); break;
    default: readLines(input, kCodeMaskPostal); break;
    }
    return 0;
}
