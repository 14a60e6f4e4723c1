#pragma once

namespace skaldo {

/**
 * The one T of the process, made on first use and never destroyed: other threads, and the destructors of the host's
 * static objects, may still reach it during exit.
 */
template <typename T>
T& immortal()
{
    static T* const instance = new T;
    return *instance;
}

} // namespace skaldo
