/*
 * Lists the symbologies that take part in a scan along lines, each with its decoder factory, its
 * two rankings and, for some, the setting that governs the location check. Row order, priority and
 * saved rank are independent of each other: Code 39 is offered each list first, PDF417 has the
 * highest priority, and EAN/UPC the highest saved rank.
 */
#include "engine/oned/hooks.h"

#include "engine/codabar/codabar.h"
#include "engine/code11/code11.h"
#include "engine/code128/code128.h"
#include "engine/code25/code25.h"
#include "engine/code39/code39.h"
#include "engine/code93/code93.h"
#include "engine/msi/msi.h"
#include "engine/pdf417/pdf417.h"
#include "engine/postal/postal.h"
#include "engine/rss/rss.h"
#include "engine/telepen/telepen.h"
#include "engine/upcean/upcean.h"

namespace skaldo {
namespace {

// An answer keeps a list from the rows below, so moving a row changes which family wins it. Rows
// without a last entry leave verifyLocation null.
constexpr LineHook kHooks[] = {
    {kCodeMaskCode39, CODE39Ctx_init, 50, 5, &EngineSettings::g_code39_verifyLocation},
    {kCodeMaskCode93, CODE93Ctx_init, 40, 4, &EngineSettings::g_code93_verifyLocation},
    {kCodeMaskCodabar, CODABARCtx_init, 0, 0, &EngineSettings::g_codabar_verifyLocation},
    {kCodeMaskTelepen, TELEPENCtx_init, 0, 3, &EngineSettings::g_telepen_verifyLocation},
    {kCodeMaskPostal, POSTALCtx_init, 150, 0},
    {kCodeMaskCode128, CODE128Ctx_init, 200, 2, &EngineSettings::g_code128_verifyLocation},
    {kCodeMaskCode25, CODE25Ctx_init, 10, 0, &EngineSettings::g_code25_verifyLocation},
    {kCodeMaskCode11, CODE11Ctx_init, 20, 6, &EngineSettings::g_code11_verifyLocation},
    {kCodeMaskMSI, MSICtx_init, 30, 7, &EngineSettings::g_msi_verifyLocation},
    {kCodeMaskPDF417, PDFCtx_init, 300, 0},
    {kCodeMaskDataBar, RSSCtx_init, 100, 1},
    {kCodeMaskEanUpc, UPCCtx_init, 70, 8, &EngineSettings::g_eanupc_verifyLocation},
};

} // namespace

std::span<const LineHook> lineHooks()
{
    return kHooks;
}

} // namespace skaldo
