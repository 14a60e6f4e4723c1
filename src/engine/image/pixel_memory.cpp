#include "engine/image/pixel_memory.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

namespace skaldo {
namespace {

/** Malloc keeps smaller blocks by itself. */
constexpr std::size_t kMinSpareSize = 64 << 10;
constexpr std::size_t kMaxSpareCount = 32;

struct Block {
    void* memory = nullptr;
    std::size_t size = 0;
};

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
    /** Null unless there is one of just this size. */
    void* take(std::size_t size)
    {
        const std::scoped_lock lock(mutex_);
        // The newest is the likeliest to be in the processor's cache still.
        for (std::size_t i = count_; i-- > 0;) {
            if (blocks_[i].size == size)
                return remove(i);
        }
        return nullptr;
    }

    void add(Block block)
    {
        const std::scoped_lock lock(mutex_);
        while (count_ == kMaxSpareCount || totalSize_ + block.size > kMaxSparePixelMemory)
            ::operator delete(remove(0));
        setUsable(block, false);
        blocks_[count_++] = block;
        totalSize_ += block.size;
    }

    std::size_t clear()
    {
        const std::scoped_lock lock(mutex_);
        const std::size_t freed = totalSize_;
        while (count_ > 0)
            ::operator delete(remove(0));
        return freed;
    }

private:
    void* remove(std::size_t index)
    {
        const Block block = blocks_[index];
        std::shift_left(blocks_.begin() + index, blocks_.end(), 1);
        --count_;
        totalSize_ -= block.size;
        setUsable(block, true);
        return block.memory;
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
        spares().add({memory, size});
    else
        ::operator delete(memory);
}

PixelMemory allocatePixelMemory(std::size_t size)
{
    void* spare = isWorthKeeping(size) ? spares().take(size) : nullptr;
    return {spare ? spare : ::operator new(size), {size}};
}

std::size_t freeSparePixelMemory() noexcept
{
    return spares().clear();
}

} // namespace skaldo
