/*
 * Gathers what an application can set into one copyable value, whose defaults hold until something
 * is written. Nothing here checks a value, so ranges are kept by the functions that write the
 * fields. The per-family arrays are indexed by slot, and familyInSlot turns a slot back into its
 * bit in a family mask. The two methods take such a mask and answer for the families in it
 * together.
 */
#pragma once

#include "engine/code_mask.h"
#include "engine/geometry/rect.h"

#include <skaldo/engine.h>

#include <array>
#include <cstdint>
#include <optional>

namespace skaldo {

// The interface takes levels 1 to 5, which are stored as 0 to 4.
constexpr int kEffortLevelCount = 5;
constexpr float kWholeImage = 100; // percent: rectangles are given as parts of the image's width and height
constexpr TQRectF kWholeImagePercent{0, 0, kWholeImage, kWholeImage};

/** Everything that an application can set. A scan works on its own copy. */
struct EngineSettings {
    // No family is active until the application turns one on.
    TQCodeMask g_activeCodes = kCodeMaskNone;
    std::array<std::uint8_t, kFamilyCount> priorities{};
    /** One less than the level that the interface takes: 0 to 4. */
    int g_effortLevel = 1;
    int resultForm = kResultFormBytes;
    bool pdfResultExtended = false;

    /** In percent of the image. */
    std::array<std::optional<TQRectF>, kFamilyCount> scanningRects;
    // In percent as well. Empty means that no target is set, and a rectangle of almost no size is
    // stored as empty.
    std::optional<TQRectF> gp_targetRect;

    // The flags that the interface reaches with an empty family mask.
    std::uint32_t globalFlags = 0;
    bool g_equalizeIllumination = true;
    bool g_useCentricScanning = false;
    // When set, a scan's output takes the form of records, whatever resultForm holds.
    bool g_enableMulti = false;
    bool g_oned_calculateLocation = false;
    std::uint32_t ONED_scanDirectionMode = kDirectionHorizontal | kDirectionVertical;

    std::uint32_t g_QRActiveSubcodes = kSubcodeQR | kSubcodeMicroQR;
    std::uint32_t QR_USE_PREFIX_RESULT = kResultPrefixNever;

    std::uint32_t DM_flags = 0;
    std::uint32_t DM_USE_ECI_IN_RESULT = 0;
    std::uint32_t DM_USE_PREFIX_RESULT = kResultPrefixNever;
    std::uint32_t DM_SCAN_COLOR_MODE = kColorModeBoth;

    std::uint32_t DOTCODE_flags = 0;
    std::uint32_t DOTCODE_USE_PREFIX_RESULT = kResultPrefixNever;

    std::uint32_t MAXICODE_flags = 0;
    std::uint32_t MAXICODE_USE_PREFIX_RESULT = kResultPrefixNever;

    // The DataBar reader tests a form's bit here before it searches a line for that form.
    std::uint32_t g_rssConfig =
        kSubcodeDataBar14 | kSubcodeDataBarStacked | kSubcodeDataBarLimited | kSubcodeDataBarExpanded;
    std::uint32_t RSS_USE_PREFIX_RESULT = kResultPrefixNever;

    std::uint32_t g_PDFActiveSubcodes = kSubcodePDF417 | kSubcodeMicroPDF417;

    std::uint32_t g_POSTALConfig =
        kSubcodePostnet | kSubcodePlanet | kSubcodeIntelligentMail | kSubcodeRoyalMail | kSubcodeAustraliaPost;

    std::uint32_t EANUPC_activeSubcodes = kSubcodeEan13 | kSubcodeEan8 | kSubcodeUpcA | kSubcodeUpcE;
    std::uint32_t EANUPC_flags = 0;
    std::uint32_t g_eanupc_verifyLocation = 0;

    std::uint32_t CODE39_flags = 0;
    std::uint32_t CODE39_PARAM_MIN_LENGTH = 5;
    std::uint32_t g_code39_verifyLocation = 1;

    std::uint32_t CODE128_flags = 0;
    std::uint32_t CODE128_USE_PREFIX_RESULT = kResultPrefixNever;
    std::uint32_t g_code128_verifyLocation = 1;

    std::uint32_t g_c25Config = kSubcodeCode25Interleaved | kSubcodeCode25Standard | kSubcodeCode25Itf14 |
                                kSubcodeCode25Iata | kSubcodeCode25Matrix | kSubcodeCode25Coop | kSubcodeCode25Inverted;
    std::uint32_t CODE25_flags = 0;
    std::uint32_t CODE25_PARAM_MIN_LENGTH = 5;
    std::uint32_t g_code25_verifyLocation = 1;

    std::uint32_t CODE93_flags = 0;
    std::uint32_t CODE93_PARAM_MIN_LENGTH = 1;
    std::uint32_t g_code93_verifyLocation = 0;

    std::uint32_t CODABAR_flags = 0;
    std::uint32_t CODABAR_PARAM_MIN_LENGTH = 5;
    std::uint32_t g_codabar_verifyLocation = 1;

    // This and MSI_flags start at 1, where the other families' flags start at 0. Replacing the
    // flags with 2 therefore drops that first bit and leaves 2, while enabling 2 keeps it and
    // gives 3.
    std::uint32_t CODE11_flags = 1;
    std::uint32_t CODE11_PARAM_MIN_LENGTH = 5;
    std::uint32_t g_code11_verifyLocation = 1;

    std::uint32_t MSI_flags = 1;
    std::uint32_t MSI_PARAM_MIN_LENGTH = 4;
    std::uint32_t g_msi_verifyLocation = 1;

    std::uint32_t TELEPEN_flags = 0;
    std::uint32_t TELEPEN_PARAM_MIN_LENGTH = 1;
    std::uint32_t g_telepen_verifyLocation = 0;

    /** Whether any of these families is active. */
    bool isActive(TQCodeMask families) const { return (g_activeCodes & families) != 0; }

    /** The bounding box of these families' scanning rectangles, in percent; nothing for no family. */
    std::optional<TQRectF> scanningRect(TQCodeMask families) const
    {
        // Stays empty until a family matches, so the first rectangle is taken as it is. Starting
        // from a zero rectangle would stretch the box to the image's corner.
        std::optional<TQRectF> box;
        for (std::size_t slot = 0; slot < kFamilyCount; ++slot) {
            if (families & familyInSlot(slot)) {
                // A family without a rectangle of its own counts as the whole image, so one such
                // family widens the box to all of it. Otherwise, left 10, top 10, 20 by 20 joined
                // with left 50, top 40, 10 by 10 gives left 10, top 10, 50 by 40.
                const TQRectF rect = scanningRects[slot].value_or(kWholeImagePercent);
                box = box ? unionRect(*box, rect) : rect;
            }
        }
        return box;
    }
};

} // namespace skaldo
