#include "engine/image/pixel_memory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <optional>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace skaldo {
namespace {

/** Malloc keeps smaller blocks by itself. */
constexpr std::size_t kMinSpareSize = 64 << 10;
constexpr std::size_t kMaxSpareCount = 32;

/**
 * A picture of many megapixels spans more pages than the processor's tables of pages hold, and a search that steps
 * across its rows, as a turned box's side does, meets a page that they no longer hold at nearly every row. So a block
 * of two large pages or more starts on a large page's boundary, and the system is asked to map it in large pages.
 * That is only advice: where it has none to give, or none at all, the block keeps the usual pages. Smaller pictures
 * fit the tables as they are.
 */
constexpr std::size_t kLargePage = 2 << 20;
constexpr std::size_t kMinLargePagedSize = 2 * kLargePage;

struct Block {
    void* memory = nullptr;
    std::size_t size = 0;
    /** Bytes from the start of what was allocated to the memory. */
    std::size_t offset = 0;
};

Block allocate(std::size_t size)
{
    // No room beyond the largest sizes: those fail as they would have.
    if (size < kMinLargePagedSize || size > std::numeric_limits<std::size_t>::max() - kLargePage)
        return {::operator new(size), size, 0};
    // Room to move to a boundary, rather than memory aligned by the allocator: malloc hands each aligned block of this
    // size to the system anew, to be faulted in again page by page, where it keeps and reuses an ordinary one.
    auto* const start = static_cast<std::byte*>(::operator new(size + kLargePage));
    const std::size_t offset = (kLargePage - reinterpret_cast<std::uintptr_t>(start) % kLargePage) % kLargePage;
    void* const memory = start + offset;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    static_cast<void>(madvise(memory, size, MADV_HUGEPAGE));
#endif
    return {memory, size, offset};
}

void release(Block block) noexcept
{
    ::operator delete(static_cast<std::byte*>(block.memory) - block.offset);
}

/** Lets the address sanitizer see the use of a spare as a use after free. */
void setUsable([[maybe_unused]] Block block, [[maybe_unused]] bool usable)
{
#ifdef __SANITIZE_ADDRESS__
    (usable ? __asan_unpoison_memory_region : __asan_poison_memory_region)(block.memory, block.size);
#endif
}

/** Oldest first. It has no destructor to race a scan at exit. */
class Spares {
public:
    /** None unless there is one of just this size. */
    std::optional<Block> take(std::size_t size)
    {
        const std::scoped_lock lock(mutex_);
        // The newest is the likeliest to be in the processor's cache still.
        for (std::size_t i = count_; i-- > 0;) {
            if (blocks_[i].size == size)
                return remove(i);
        }
        return std::nullopt;
    }

    void add(Block block)
    {
        const std::scoped_lock lock(mutex_);
        while (count_ == kMaxSpareCount || totalSize_ + block.size > kMaxSparePixelMemory)
            release(remove(0));
        setUsable(block, false);
        blocks_[count_++] = block;
        totalSize_ += block.size;
    }

    std::size_t clear()
    {
        const std::scoped_lock lock(mutex_);
        const std::size_t freed = totalSize_;
        while (count_ > 0)
            release(remove(0));
        return freed;
    }

private:
    Block remove(std::size_t index)
    {
        const Block block = blocks_[index];
        std::shift_left(blocks_.begin() + index, blocks_.end(), 1);
        --count_;
        totalSize_ -= block.size;
        setUsable(block, true);
        return block;
    }

    std::mutex mutex_;
    std::array<Block, kMaxSpareCount> blocks_;
    std::size_t count_ = 0;
    std::size_t totalSize_ = 0;
};

Spares& spares()
{
    static Spares instance;
    return instance;
}

bool isWorthKeeping(std::size_t size)
{
    return size >= kMinSpareSize && size <= kMaxSparePixelMemory;
}

} // namespace

void PixelMemoryRecycler::operator()(void* memory) const noexcept
{
    if (isWorthKeeping(size))
        spares().add({memory, size, offset});
    else
        release({memory, size, offset});
}

PixelMemory allocatePixelMemory(std::size_t size)
{
    std::optional<Block> spare = isWorthKeeping(size) ? spares().take(size) : std::nullopt;
    const Block block = spare ? *spare : allocate(size);
    return {block.memory, {block.size, block.offset}};
}

std::size_t freeSparePixelMemory() noexcept
{
    return spares().clear();
}

} // namespace skaldo
