/*
 * Decodes corrected codewords and joins the bytes with the symbol's place and details, or gives
 * nothing when no bytes come out.
 */
#include "engine/pdf417/result.h"

#include "engine/pdf417/message.h"

namespace skaldo::pdf417 {

std::optional<TQCodeResult> makeResult(TQResultType type, std::span<const int> data, PdfDetails details,
                                       const Quad& location, int modulesX)
{
    TQCodeResult result{.type = type, .bytes = PDF_decode(data), .location = location};
    if (result.bytes.empty())
        return std::nullopt;

    TQ_complementCodeResult(result, modulesX, details.rows);
    // The first codeword counts those to keep, itself included: a 5 keeps the first 5 of 12.
    details.codewords.assign(data.begin(), data.begin() + data.front());
    result.pdf = std::move(details);
    return result;
}

} // namespace skaldo::pdf417
