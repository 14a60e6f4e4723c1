/*
 * Gathers codes into a read until the number set is reached, then passes the read to the reporter
 * and starts afresh. New codes go through accept, sorting, feedback and record, in that order.
 * read_, groupCounts_ and scanResultCodes_ describe the same unfinished read and are cleared
 * together by reset, so neither the group limits nor the reread rule reach across reads.
 */
#include "camera_reader/results/read_assembly.h"

#include "platform/bytes.h"
#include "platform/host_services.h"

#include <algorithm>
#include <limits>

namespace skaldo {
namespace {

std::string resultKey(const TQResult& code)
{
    return code.typeName + '-' + code.bytes;
}

double screenPosition(const TQResult& code, InterfaceOrientation orientation)
{
    // Returned before the sign is chosen below, so that it stays last in descending orders too.
    if (!code.locationPoints)
        return std::numeric_limits<double>::infinity();
    const double position = isPortrait(orientation) ? code.locationPoints->p4().x : code.locationPoints->p1().y;
    const bool ascending =
        orientation == InterfaceOrientation::Portrait || orientation == InterfaceOrientation::LandscapeRight;
    return ascending ? position : -position;
}

} // namespace

void sortByScreenPosition(std::span<TQResult> codes, InterfaceOrientation orientation)
{
    std::ranges::stable_sort(codes, {}, [&](const TQResult& code) { return screenPosition(code, orientation); });
}

bool ReadAssembly::addCodes(std::vector<TQResult> codes)
{
    if (auto accepted = accept(std::move(codes)); !accepted.empty()) {
        sortByScreenPosition(accepted, Application::shared().interfaceOrientation());
        // Has to come before record, which moves the codes away. Sorting comes earlier still,
        // because record hands out the result ids in this order.
        giveFeedback(accepted);
        record(std::move(accepted));
    }
    if (std::ssize(read_.codes) < reader_.settings.numCodesSetting())
        return false;
    scanCompleted();
    return true;
}

void ReadAssembly::reportUnfinishedRead()
{
    if (reader_.settings.isOn(kSettingPartialResults) && !read_.codes.empty())
        scanCompleted();
    else
        reporter_.reportNoRead();
    reset();
}

void ReadAssembly::reset()
{
    read_ = {};
    groupCounts_ = {};
    scanResultCodes_.clear();
}

std::vector<TQResult> ReadAssembly::accept(std::vector<TQResult> codes)
{
    // Codes beyond this number are dropped, not saved for the next read: with 4 wanted and 3
    // there, one more is taken from the frame.
    const auto missing = reader_.settings.numCodesSetting() - std::ssize(read_.codes);
    std::vector<TQResult> accepted;
    for (TQResult& code : codes) {
        const SymbologyGroup group = getGroupForSymbology(code.type);
        if (!passesRereadRule(code) || groupCounts_[group] >= reader_.groupLimits[group] ||
            std::ssize(accepted) >= missing)
            continue;
        ++groupCounts_[group];
        TQB_setDuplicate(asBytes(code.bytes).data(), static_cast<std::uint32_t>(code.bytes.size()));
        accepted.push_back(std::move(code));
    }
    return accepted;
}

/** A code counts again once enough others have been counted after it; its earlier count is then forgotten. */
bool ReadAssembly::passesRereadRule(const TQResult& code)
{
    const auto earlier = std::ranges::find(scanResultCodes_, resultKey(code));
    if (earlier == scanResultCodes_.end())
        return true;
    // The left side is the number of codes counted after the earlier one. With keys A, B, C and a
    // distance of 2, A may count again, but B, with only C after it, may not.
    if (scanResultCodes_.end() - earlier - 1 < reader_.settings.integer(kSettingRereadDistance))
        return false;
    // If the old key stayed, find would keep meeting it first and measure the distance from the
    // wrong place.
    scanResultCodes_.erase(earlier);
    return true;
}

void ReadAssembly::record(std::vector<TQResult> codes)
{
    for (TQResult& code : codes) {
        scanResultCodes_.push_back(resultKey(code));
        read_.codes.push_back(reporter_.countCode(std::move(code)));
    }
    // Only the new places are filled, and they share one result, since their codes come from the
    // same frame. This keeps graphics and codes parallel, as reportRead needs. The moved-from
    // vector still has its size.
    read_.graphics.resize(read_.codes.size(), reporter_.captureGraphics(std::span(read_.codes).last(codes.size())));
}

void ReadAssembly::giveFeedback(std::span<const TQResult> codes) const
{
    const ReaderSettings& settings = reader_.settings;
    if (!settings.isContinuous() && settings.isOn(kSettingVibration))
        soundPlayer()->play(kSoundVibration);
    reader_.beeper.playBeepTimes(settings.integer(kSettingBeepTimes));

    std::vector<TQLocation> locations;
    for (const TQResult& code : codes) {
        if (code.locationPoints)
            locations.push_back(*code.locationPoints);
    }
    if (!locations.empty())
        reader_.handler->overlay().showLocations(locations, codes.front().imageWidth, codes.front().imageHeight);
}

void ReadAssembly::scanCompleted()
{
    if (read_.codes.size() > 1)
        TQB_setDuplicatesTimeout(0);
    reporter_.reportRead(std::move(read_));
    // The read has been moved out, so its members must be set anew before codes are added again.
    reset();
}

} // namespace skaldo
