#include "engine/oned/hooks.h"

#include "engine/code128/code128.h"

namespace skaldo {
namespace {

constexpr LineHook kHooks[] = {
    {kCodeMaskCode128, CODE128Ctx_init, 200, 2, &EngineSettings::g_code128_verifyLocation},
};

} // namespace

std::span<const LineHook> lineHooks()
{
    return kHooks;
}

} // namespace skaldo
