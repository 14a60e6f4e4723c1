/*
 * Ties code families and their options to words of the engine settings through two tables of
 * member pointers, so that the setters need no code for a single option. A setter finds the row,
 * checks the value and only then writes, which is why a refusal changes nothing. The global flags
 * use the parameter table too, to reach the families that can verify locations.
 */
#include "engine/family_options.h"

#include <algorithm>

namespace skaldo {
namespace {

using enum ParamAccess;

// The last column is the largest value accepted. Each is an unbroken run of low bits, so the
// comparison also refuses unknown bits: 0x1F lets 31 through and stops 32.
constexpr SubcodesRow kSubcodes[] = {
    {kCodeMaskQR, &EngineSettings::g_QRActiveSubcodes, 0x3},
    {kCodeMaskDataBar, &EngineSettings::g_rssConfig, 0xF},
    {kCodeMaskEanUpc, &EngineSettings::EANUPC_activeSubcodes, 0x1F},
    {kCodeMaskPDF417, &EngineSettings::g_PDFActiveSubcodes, 0x3},
    {kCodeMaskCode25, &EngineSettings::g_c25Config, 0x7F},
    {kCodeMaskPostal, &EngineSettings::g_POSTALConfig, 0x1F},
};

// A pair of family and id must occur once, as the lookup stops at the first match. A new row for
// verifying locations is also switched on by the global flags.
constexpr ParamRow kParams[] = {
    {kCodeMaskQR, kParamResultPrefix, &EngineSettings::QR_USE_PREFIX_RESULT},
    {kCodeMaskDataMatrix, kParamFlags, &EngineSettings::DM_flags, ReadWrite},
    {kCodeMaskDataMatrix, kParamEciInResult, &EngineSettings::DM_USE_ECI_IN_RESULT},
    {kCodeMaskDataMatrix, kParamResultPrefix, &EngineSettings::DM_USE_PREFIX_RESULT},
    {kCodeMaskDataMatrix, kParamColorMode, &EngineSettings::DM_SCAN_COLOR_MODE},
    {kCodeMaskDotCode, kParamFlags, &EngineSettings::DOTCODE_flags},
    {kCodeMaskDotCode, kParamResultPrefix, &EngineSettings::DOTCODE_USE_PREFIX_RESULT},
    {kCodeMaskMaxiCode, kParamFlags, &EngineSettings::MAXICODE_flags},
    {kCodeMaskMaxiCode, kParamResultPrefix, &EngineSettings::MAXICODE_USE_PREFIX_RESULT},
    {kCodeMaskDataBar, kParamResultPrefix, &EngineSettings::RSS_USE_PREFIX_RESULT},
    {kCodeMaskEanUpc, kParamFlags, &EngineSettings::EANUPC_flags, ReadWrite},
    {kCodeMaskEanUpc, kParamVerifyLocation, &EngineSettings::g_eanupc_verifyLocation, ReadWrite},
    {kCodeMaskCode39, kParamFlags, &EngineSettings::CODE39_flags, ReadWrite},
    {kCodeMaskCode39, kParamMinLength, &EngineSettings::CODE39_PARAM_MIN_LENGTH},
    {kCodeMaskCode39, kParamVerifyLocation, &EngineSettings::g_code39_verifyLocation, ReadWrite},
    {kCodeMaskCode128, kParamFlags, &EngineSettings::CODE128_flags, ReadWrite},
    {kCodeMaskCode128, kParamResultPrefix, &EngineSettings::CODE128_USE_PREFIX_RESULT},
    {kCodeMaskCode128, kParamVerifyLocation, &EngineSettings::g_code128_verifyLocation, ReadWrite},
    {kCodeMaskCode25, kParamFlags, &EngineSettings::CODE25_flags, ReadWrite},
    {kCodeMaskCode25, kParamMinLength, &EngineSettings::CODE25_PARAM_MIN_LENGTH},
    {kCodeMaskCode25, kParamVerifyLocation, &EngineSettings::g_code25_verifyLocation, ReadWrite},
    {kCodeMaskCode93, kParamFlags, &EngineSettings::CODE93_flags, ReadWrite},
    {kCodeMaskCode93, kParamMinLength, &EngineSettings::CODE93_PARAM_MIN_LENGTH},
    {kCodeMaskCode93, kParamVerifyLocation, &EngineSettings::g_code93_verifyLocation, ReadWrite},
    {kCodeMaskCodabar, kParamFlags, &EngineSettings::CODABAR_flags, ReadWrite},
    {kCodeMaskCodabar, kParamMinLength, &EngineSettings::CODABAR_PARAM_MIN_LENGTH},
    {kCodeMaskCodabar, kParamVerifyLocation, &EngineSettings::g_codabar_verifyLocation, ReadWrite},
    {kCodeMaskCode11, kParamFlags, &EngineSettings::CODE11_flags, ReadWrite},
    {kCodeMaskCode11, kParamMinLength, &EngineSettings::CODE11_PARAM_MIN_LENGTH},
    {kCodeMaskCode11, kParamVerifyLocation, &EngineSettings::g_code11_verifyLocation, ReadWrite},
    {kCodeMaskMSI, kParamFlags, &EngineSettings::MSI_flags, ReadWrite},
    {kCodeMaskMSI, kParamMinLength, &EngineSettings::MSI_PARAM_MIN_LENGTH},
    {kCodeMaskMSI, kParamVerifyLocation, &EngineSettings::g_msi_verifyLocation, ReadWrite},
    {kCodeMaskTelepen, kParamFlags, &EngineSettings::TELEPEN_flags, ReadWrite},
    {kCodeMaskTelepen, kParamMinLength, &EngineSettings::TELEPEN_PARAM_MIN_LENGTH},
    {kCodeMaskTelepen, kParamVerifyLocation, &EngineSettings::g_telepen_verifyLocation, ReadWrite},
};

// The range depends on the id alone, not on the family. An id without a case, such as that of the
// flags or the minimum length, takes any value.
bool isInRange(std::uint32_t id, std::uint32_t value)
{
    switch (id) {
    case kParamEciInResult: return value <= 1;
    case kParamResultPrefix: return value <= kResultPrefixWithEci;
    case kParamColorMode:
        return value == kColorModeDarkOnLight || value == kColorModeLightOnDark || value == kColorModeBoth;
    default: return true;
    }
}

std::uint32_t withStackedAsDataBar14(std::uint32_t subcodes)
{
    // The stacked bit follows the other one, whatever the caller gave: stacked alone is dropped,
    // and DataBar 14 alone gains it.
    constexpr std::uint32_t kStacked = kSubcodeDataBarStacked;
    return subcodes & kSubcodeDataBar14 ? subcodes | kStacked : subcodes & ~kStacked;
}

} // namespace

const SubcodesRow* findSubcodes(TQCodeMask family)
{
    const auto* row = std::ranges::find(kSubcodes, family, &SubcodesRow::family);
    return row != std::end(kSubcodes) ? row : nullptr;
}

const ParamRow* findParam(TQCodeMask family, std::uint32_t id)
{
    const auto* row =
        std::ranges::find_if(kParams, [&](const ParamRow& r) { return r.family == family && r.id == id; });
    return row != std::end(kParams) ? row : nullptr;
}

int setSubcodes(EngineSettings& settings, TQCodeMask family, std::uint32_t subcodes)
{
    const SubcodesRow* row = findSubcodes(family);
    // An unknown family and too large a value get the same answer here, whereas setParam tells the
    // two apart.
    if (!row || subcodes > row->maximum)
        return kStatusNotSupported;
    settings.*row->setting = family == kCodeMaskDataBar ? withStackedAsDataBar14(subcodes) : subcodes;
    return kStatusOk;
}

int setParam(EngineSettings& settings, TQCodeMask family, std::uint32_t id, std::uint32_t value)
{
    const ParamRow* row = findParam(family, id);
    if (!row)
        return kStatusNotSupported;
    if (!isInRange(id, value))
        return kStatusBadValue;
    settings.*row->setting = value;
    return kStatusOk;
}

void setGlobalFlags(EngineSettings& settings, std::uint32_t flags)
{
    // Compared as a whole, not bit by bit: this value only switches the extended results on and
    // leaves the other settings as they are. Joined with another flag, it would be stored as
    // ordinary flags.
    if (flags == kGlobalFlagsExtendedPDF417Results) {
        settings.pdfResultExtended = true;
        return;
    }

    // These are rewritten on each call, so a flag left out switches its feature off. Equalization
    // works the other way round and is on unless its flag is given.
    settings.globalFlags = flags;
    settings.g_oned_calculateLocation = (flags & kGlobalFlagCalculateLocation) != 0;
    settings.g_useCentricScanning = (flags & kGlobalFlagCentric) != 0;
    settings.g_equalizeIllumination = (flags & kGlobalFlagNoEqualization) == 0;
    settings.g_enableMulti = (flags & kGlobalFlagMultiCode) != 0;

    // Verifying counts only together with calculating the location. Without both flags nothing is
    // written here, so what was set for a family stands.
    if (settings.g_oned_calculateLocation && (flags & kGlobalFlagVerifyLocation)) {
        for (const ParamRow& row : kParams) {
            if (row.id == kParamVerifyLocation)
                settings.*row.setting = 1;
        }
    }
}

} // namespace skaldo
