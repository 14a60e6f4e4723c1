// The input is read as a block, and also as the number of passes and the body of a segment, which is framed here:
// mutations seldom keep the length field of a block right.

#include "fuzz_input.h"

#include "parsers/text/scz.h"

namespace {

std::vector<std::uint8_t> frame(std::uint8_t passes, std::span<const std::uint8_t> body)
{
    std::vector<std::uint8_t> block{'e', 'b', passes};
    for (const int shift : {16, 8, 0})
        block.push_back(static_cast<std::uint8_t>(body.size() >> shift));
    block.insert(block.end(), body.begin(), body.end());
    block.insert(block.end(), {0, ']'}); // A wrong checksum is only reported.
    block.shrink_to_fit();
    return block;
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace skaldo;
    using test::require;

    static const bool isQuiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    require(isQuiet, "the reports of faults are discarded");

    TQ_deserializeArray({data, size});
    Scz_Decompress_Seg({data, size});

    test::FuzzInput input(data, size);
    const auto passes = static_cast<std::uint8_t>(input.number(0, UINT8_MAX));
    const auto body = input.restAsBytes();
    const auto block = frame(passes, body);

    const auto unpacked = Scz_Decompress_Buffer2Buffer(block);
    require(passes > 0 || (unpacked && std::ranges::equal(*unpacked, body)), "without passes the body is the data");

    constexpr std::uint8_t kStringEnd = 0x7F;
    const auto strings = unpacked ? std::ranges::count(*unpacked, kStringEnd) : 0;
    require(std::ssize(TQ_deserializeArray(block)) == (strings + 1) / 2, "every ended string is in the table");
    return 0;
}
