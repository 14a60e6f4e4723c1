#pragma once

#include <cstddef>
#include <memory>

// Every frame needs the same few large buffers. Left to malloc, they go back to the system after each scan, and
// faulting their pages in again can take longer than the scan itself. So the ones freed last are kept as spares.

namespace skaldo {

struct PixelMemoryRecycler {
    std::size_t size = 0;
    /** Bytes from the start of what was allocated to the memory handed out. */
    std::size_t offset = 0;

    void operator()(void* memory) const noexcept;
};

using PixelMemory = std::unique_ptr<void, PixelMemoryRecycler>;

/** Bytes in all spares together. */
constexpr std::size_t kMaxSparePixelMemory = 32 << 20;

/** Uninitialised. Like the other functions here, it may be called on any thread. */
PixelMemory allocatePixelMemory(std::size_t size);

/** Returns the number of bytes freed. */
std::size_t freeSparePixelMemory() noexcept;

} // namespace skaldo
