#include "platform/server/PageMemory.h"

#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace PageMemory {
namespace {

// A block holds one page of the file (4 kB) with what the library keeps beside it.
constexpr std::size_t kBlock = 4096 + 512;
constexpr std::size_t kPiece = std::size_t(2) << 20;  // the system's large page
constexpr std::size_t kPieces = 16;                   // 32 MB: the program's 8 MB cache and the components'
constexpr std::size_t kBlocks = kPiece * kPieces / kBlock;
constexpr std::size_t kWords = (kBlocks + 63) / 64;

struct Blocks
{
    std::mutex mutex;
    char* base = nullptr;     // aligned to a piece; null until the first block is asked for
    bool unavailable = false; // the reservation failed: everything goes to the ordinary allocator
    std::uint64_t used[kWords] = {};
    int inUse = 0;
    std::size_t firstFreeWord = 0;
    sqlite3_mem_methods ordinary{};
};

Blocks& blocks()
{
    static Blocks b;
    return b;
}

bool isBlock(const Blocks& b, const void* p)
{
    const char* c = static_cast<const char*>(p);
    return b.base && c >= b.base && c < b.base + kBlocks * kBlock;
}

bool reserve(Blocks& b)
{
    if (b.base || b.unavailable)
        return b.base;
    const std::size_t length = kPiece * (kPieces + 1);
    void* raw = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) {
        b.unavailable = true;
        return false;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kPiece - 1) & ~(kPiece - 1);
    // What lies outside the aligned pieces goes back at once.
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = start + length;
    const std::uintptr_t used = aligned + kPiece * kPieces;
    if (end > used)
        munmap(reinterpret_cast<void*>(used), end - used);
    b.base = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    // Not the first piece: it takes the start's few dozen pages of the file, for which a large page
    // was 2 MB cleared before the sign-on dialog showed (0.4 ms), and the sign-on's giving back cuts
    // it into 4 kB pages all the same, as the connection it keeps still holds a block there. Told
    // so, for a system that gives large pages unasked.
    madvise(b.base, kPiece, MADV_NOHUGEPAGE);
    madvise(b.base + kPiece, kPiece * (kPieces - 1), MADV_HUGEPAGE);
#endif
    return true;
}

void* takeBlock(Blocks& b)
{
    std::lock_guard lock(b.mutex);
    if (!reserve(b))
        return nullptr;
    for (std::size_t w = b.firstFreeWord; w < kWords; ++w) {
        if (b.used[w] == ~std::uint64_t(0))
            continue;
        const int bit = __builtin_ctzll(~b.used[w]);
        const std::size_t index = w * 64 + std::size_t(bit);
        if (index >= kBlocks)
            break;
        b.used[w] |= std::uint64_t(1) << bit;
        b.firstFreeWord = w;
        ++b.inUse;
        return b.base + index * kBlock;
    }
    b.firstFreeWord = kWords;
    return nullptr;
}

void giveBlock(Blocks& b, void* p)
{
    std::lock_guard lock(b.mutex);
    const std::size_t index = std::size_t(static_cast<char*>(p) - b.base) / kBlock;
    b.used[index / 64] &= ~(std::uint64_t(1) << (index % 64));
    b.firstFreeWord = std::min(b.firstFreeWord, index / 64);
    --b.inUse;
}

bool fitsBlock(int n) { return n > 4096 && std::size_t(n) <= kBlock; }

void* blockMalloc(int n)
{
    Blocks& b = blocks();
    if (fitsBlock(n))
        if (void* p = takeBlock(b))
            return p;
    return b.ordinary.xMalloc(n);
}

void blockFree(void* p)
{
    Blocks& b = blocks();
    if (isBlock(b, p))
        giveBlock(b, p);
    else
        b.ordinary.xFree(p);
}

int blockSizeOf(void* p)
{
    Blocks& b = blocks();
    return isBlock(b, p) ? int(kBlock) : b.ordinary.xSize(p);
}

void* blockRealloc(void* p, int n)
{
    Blocks& b = blocks();
    const bool inBlock = isBlock(b, p);
    if (!inBlock && !fitsBlock(n))
        return b.ordinary.xRealloc(p, n);
    if (inBlock && fitsBlock(n))
        return p;
    void* moved = blockMalloc(n);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, std::size_t(std::min(n, blockSizeOf(p))));
    blockFree(p);
    return moved;
}

int blockRoundup(int n) { return fitsBlock(n) ? int(kBlock) : blocks().ordinary.xRoundup(n); }
int blockInit(void* data) { return blocks().ordinary.xInit(data); }
void blockShutdown(void* data) { blocks().ordinary.xShutdown(data); }

bool isFreeBlock(const Blocks& b, std::size_t index)
{
    return index >= kBlocks || !(b.used[index / 64] & (std::uint64_t(1) << (index % 64)));
}

} // namespace

bool install()
{
    Blocks& b = blocks();
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &b.ordinary) != SQLITE_OK)
        return false;
    sqlite3_mem_methods methods = b.ordinary;
    methods.xMalloc = blockMalloc;
    methods.xFree = blockFree;
    methods.xRealloc = blockRealloc;
    methods.xSize = blockSizeOf;
    methods.xRoundup = blockRoundup;
    methods.xInit = blockInit;
    methods.xShutdown = blockShutdown;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

std::size_t releaseFree()
{
    Blocks& b = blocks();
    std::lock_guard lock(b.mutex);
    if (!b.base)
        return 0;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::size_t released = 0;
    // Each 4 kB of the stretch that only free blocks touch; a piece free as a whole goes back whole,
    // so that it can be one large page again.
    for (std::size_t at = 0; at < kPiece * kPieces; at += page) {
        const std::size_t first = at / kBlock;
        const std::size_t last = (at + page - 1) / kBlock;
        bool free = true;
        for (std::size_t i = first; i <= last && free; ++i)
            free = isFreeBlock(b, i);
        if (!free)
            continue;
        std::size_t end = at + page;
        // Gather the run of free 4 kB that follows, to give it back in one call.
        while (end < kPiece * kPieces) {
            bool nextFree = true;
            for (std::size_t i = end / kBlock; i <= (end + page - 1) / kBlock && nextFree; ++i)
                nextFree = isFreeBlock(b, i);
            if (!nextFree)
                break;
            end += page;
        }
        madvise(b.base + at, end - at, MADV_DONTNEED);
        released += end - at;
        at = end - page;
    }
    return released;
}

int blocksInUse()
{
    Blocks& b = blocks();
    std::lock_guard lock(b.mutex);
    return b.inUse;
}

std::size_t blockSize() { return kBlock; }

bool owns(const void* p) { return isBlock(blocks(), p); }

bool resident(const void* p)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~(page - 1));
    unsigned char v = 0;
    return mincore(start, page, &v) == 0 && (v & 1);
}

} // namespace PageMemory
