/*
 * Times parseCode on one sample at a time, with each BENCHMARK_CAPTURE line handing its own data
 * and output mode to the shared parse function.
 */
#include "parsers/dispatch.h"
#include "parsers/samples.h"

#include <benchmark/benchmark.h>

namespace skaldo::test {
namespace {

constexpr int kTypeForAllParsers = 31;

/** The automatic choice, so each time includes the parsers that refuse the data first. */
void parse(benchmark::State& state, std::string_view data, OutputMode mode)
{
    const ParserInput input{data, kTypeForAllParsers, true};
    // A refused sample would otherwise be timed as a quick run of failures. After the error the
    // loop below ends before its first pass.
    if (parseCode(kParserMaskAuto, input, mode).result <= 0)
        state.SkipWithError("the sample does not parse");
    for (auto _ : state)
        benchmark::DoNotOptimize(parseCode(kParserMaskAuto, input, mode));
}

BENCHMARK_CAPTURE(parse, gs1_json, kGs1Sample, OutputMode::Json);
BENCHMARK_CAPTURE(parse, iuid_json, kIuidSample, OutputMode::Json);
BENCHMARK_CAPTURE(parse, isbt_json, kIsbtSample, OutputMode::Json);
BENCHMARK_CAPTURE(parse, aamva_json, kAamvaSample, OutputMode::Json);
// The same sample as in the line above, so the two differ in output mode alone.
BENCHMARK_CAPTURE(parse, aamva_text, kAamvaSample, OutputMode::Text);
BENCHMARK_CAPTURE(parse, hibc_json, kHibcSample, OutputMode::Json);
BENCHMARK_CAPTURE(parse, scm_json, kScmSample, OutputMode::Json);

} // namespace
} // namespace skaldo::test
