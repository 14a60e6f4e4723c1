/*
 * Answers the commands that tune decoding: effort, direction, time limit, threads, image regions
 * and the number of codes per read. A handler usually tries its arguments as a SET first; if that
 * yields nothing, the request becomes a GET answer or a refusal. A valid SET changes the reader or
 * the decoder before success is returned.
 */
#include "camera_reader/commands/handlers.h"

#include <fmt/core.h>

namespace skaldo {
namespace {

constexpr IntRange kPercent{0, 100};
constexpr int kMaxCodesPerRead = 255;

/** The groups as MULTICODE.MAX-NUM-CODES numbers them; its 0 is the read as a whole. */
std::optional<SymbologyGroup> groupNumbered(int number)
{
    // 4 has no group here and is refused just like 0, so a caller that gives 0 a meaning must deal
    // with it before asking.
    switch (number) {
    case 1: return SymbologyGroup::DataMatrix;
    case 2: return SymbologyGroup::QRMaxiAztec;
    case 3: return SymbologyGroup::LinearStackedPostal;
    case 5: return SymbologyGroup::DotCode;
    default: return std::nullopt;
    }
}

} // namespace

Answer handleDecoderEffortCommand(const Request& request)
{
    return request.integerSetting({1, 5}, TQB_setLevel);
}

Answer handleSymbolOrientationCommand(const Request& request)
{
    return request.integerSetting({0, 3}, setScanDirection);
}

Answer handleTimeoutCommand(const Request& request)
{
    if (request.reader.usesAimer())
        return aimerRespondToTimeoutSKCC(request);
    return request.integerSetting({0, kMaxScanTimeout});
}

Answer handleDecoderThreadsCommand(const Request& request)
{
    // The upper bound is asked for on each call. The count goes to ScannerSettings and not into
    // the reader's settings, so a GET reads it back from there.
    const auto count = request.setInteger({1, ScannerSettings::getAvailableThreads()});
    if (!count)
        return request.valueForGet(ScannerSettings::getMaxThreads());
    ScannerSettings::setMaxThreads(*count);
    return success();
}

Answer handleDecoderMaxThreadsCommand(const Request& request)
{
    return request.valueForGet(ScannerSettings::getAvailableThreads());
}

Answer handleDecoderTargetDecodingCommand(const Request& request)
{
    return request.switchSetting([&] { request.reader.applyTargetDecoding(); });
}

Answer handleDecoderCenteringWindowCommand(const Request& request)
{
    constexpr IntRange kSize{1, 100};

    CenteringWindow& window = request.reader.centeringWindow;
    const auto values = request.setIntegers({kPercent, kPercent, kSize, kSize});
    if (!values)
        return request.valueForGet(
            fmt::format("{} {} {} {}", window.centerX, window.centerY, window.sizeX, window.sizeY));

    const auto [centerX, centerY, sizeX, sizeY] = *values;
    window = {centerX, centerY, sizeX, sizeY};
    // While target decoding is off, the new window is just kept in the reader, where a GET finds
    // it.
    if (request.reader.settings.isOn(kSettingTargetDecoding))
        request.reader.applyTargetDecoding();
    return success();
}

Answer handleDecoderRoiPercentCommand(const Request& request)
{
    constexpr IntRange kSize{5, 100};

    const auto values = request.setIntegers({kPercent, kSize, kPercent, kSize});
    if (!values)
        return request.storedValueForGet();
    const auto [left, width, top, height] = *values;
    // Each part may be in range while the far edge is not: left 60 with width 50 ends at 110 and
    // is refused.
    if (!kPercent.contains(left + width) || !kPercent.contains(top + height))
        return invalidParameter();

    // Stored in the command's order, left width top height, so a GET returns what was sent. The
    // region takes both offsets first.
    request.reader.settings.set(request.name(), fmt::format("{} {} {} {}", left, width, top, height));
    request.reader.setRegion({left, top, width, height});
    return success();
}

Answer handleMulticodeNumCodesCommand(const Request& request)
{
    return request.integerSetting({1, kMaxCodesPerRead},
                                  [&](int count) { request.reader.changeMulticodeNumCodes(count); });
}

Answer handleMulticodeMaxNumCodesCommand(const Request& request)
{
    CameraReader& reader = request.reader;
    if (request.isGet(1)) {
        // Text that is no integer becomes 0, which has no group, so it is refused like an unknown
        // number.
        const auto group = groupNumbered(validInt(request.argument(0)).value_or(0));
        return group ? success(std::to_string(reader.groupLimits[*group])) : invalidParameter();
    }

    const auto values = request.setIntegers({IntRange{}, {0, kMaxCodesPerRead}});
    if (!values)
        return invalidParameter();
    const auto [number, limit] = *values;
    // 0 with a limit above 0 sets the count for the whole read. "0 0" falls through and is
    // refused, as 0 names no group.
    if (number == 0 && limit > 0) {
        reader.changeMulticodeNumCodes(limit);
        return success();
    }

    const auto group = groupNumbered(number);
    if (!group)
        return invalidParameter();
    // If the setting is 10 codes, "1 12" gets a status of its own, while "1 10" is stored.
    if (limit > reader.settings.numCodesSetting())
        return Reply{kStatusParameterRejected};
    reader.groupLimits[*group] = limit;
    return success();
}

} // namespace skaldo
