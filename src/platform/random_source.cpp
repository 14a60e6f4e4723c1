#include <skaldo/random_source.h>

#include "platform/immortal.h"
#include "platform/replaceable.h"

#include <memory>
#include <random>

namespace skaldo {
namespace {

// Shared, not copied, so that a source keeps its state from call to call.
using ReplacedSource = Replaceable<std::shared_ptr<RandomSource>>;

} // namespace

std::uint32_t randomNumber()
{
    const auto source = immortal<ReplacedSource>().get();
    return source ? (*source)() : std::random_device()();
}

void setRandomSource(RandomSource source)
{
    immortal<ReplacedSource>().replace(source ? std::make_shared<RandomSource>(std::move(source)) : nullptr);
}

} // namespace skaldo
