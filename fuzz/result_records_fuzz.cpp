/*
 * Reads the input as result records and checks that a successful read yields the count announced
 * in byte 4.
 */
#include "fuzz_input.h"

#include <skaldo/engine_results.h>

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kCountOffset = 4;
    if (const auto results = skaldo::TQResults::fromBuffer({data, size}))
        skaldo::test::require(results->count() == data[kCountOffset], "every announced result is read");
    return 0;
}
