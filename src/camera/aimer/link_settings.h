#pragma once

#include <skaldo/clock.h>

// What the link keeps in the user defaults.
namespace skaldo::kr7 {

/** A host may tune these for its phone. */
struct PulseSettings {
    Seconds wakeupDelay;
    /** Stretches the bits, but not the wake-up pulse. */
    double cmdSpeedMultiplier;
    /** The torch's level, 0.1 to 1. */
    float flashIntensity;

    static PulseSettings load();
};

void resetWakeupDelay();

/** The accessory's firmware, as last learnt; 6 before that. */
int fwVersion();
void setFwVersion(int firmware);

/** The uptime() at which the last pulse of the last unanswered command ended; 0 if there was none. */
Seconds commandEndTime();
void setCommandEndTime(Seconds time);

} // namespace skaldo::kr7
