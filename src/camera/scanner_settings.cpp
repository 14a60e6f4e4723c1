/*
 * Holds the process-wide scanner settings in atomics, so threads can read and set them without a
 * lock, and maps image sizes to scales.
 */
#include "camera/scanner_settings.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace skaldo {
namespace {

constinit std::atomic<int> maxThreads = ScannerSettings::kDefaultMaxThreads;
// Both steps sit in one atomic, so a reader never gets the first of one pair with the second of
// another.
constinit std::atomic<ZoomLevels> zoomLevels{ZoomLevels{}};
constinit std::atomic<int> currentZoomLevel = 0;

} // namespace

float imageScaleFor(int size)
{
    switch (size) {
    case 1: return 0.25F;
    case 2: return 0.062F;
    case 3: return 0.015F;
    default: return 1;
    }
}

int ScannerSettings::getAvailableThreads()
{
    // The standard library may report 0 for an unknown count, which becomes 1.
    static const int count = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return count;
}

int ScannerSettings::getMaxThreads()
{
    // The limit applies on reading: a stored 14 gives 6 on 6 processors.
    return std::min(maxThreads.load(), getAvailableThreads());
}

void ScannerSettings::setMaxThreads(int count)
{
    maxThreads = count;
}

ZoomLevels ScannerSettings::getZoomLevels()
{
    return zoomLevels;
}

void ScannerSettings::setZoomLevels(ZoomLevels levels)
{
    zoomLevels = levels;
}

int ScannerSettings::getCurrentZoomLevel()
{
    return currentZoomLevel;
}

void ScannerSettings::setCurrentZoomLevel(int level)
{
    currentZoomLevel = level;
}

} // namespace skaldo
