#include "platform/server/PageMemory.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

namespace {

// A page of the file with what the library keeps beside it goes to a block; anything else to the
// ordinary allocator, and a block grown or shrunk past its kind moves with its bytes.
TEST(PageMemory, PageSizedAllocationsTakeBlocksAndMoveWithTheirBytes)
{
    SKIP_ON_SERVER();
    const int block = int(PageMemory::blockSize());
    struct Case { int size; bool inBlock; };
    for (const Case c : {Case{64, false}, Case{4096, false}, Case{4097, true}, Case{4096 + 300, true},
                         Case{block, true}, Case{block + 1, false}, Case{256 * 1024, false}}) {
        SCOPED_TRACE(c.size);
        void* p = sqlite3_malloc(c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(PageMemory::owns(p), c.inBlock);
        EXPECT_GE(sqlite3_msize(p), sqlite3_uint64(c.size));
        std::memset(p, 0x5a, size_t(c.size));
        // Into the other kind and back: the bytes that fit both come along.
        const int other = c.inBlock ? 64 * 1024 : 4200;
        void* moved = sqlite3_realloc(p, other);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(PageMemory::owns(moved), !c.inBlock);
        const int kept = std::min(c.size, other);
        EXPECT_EQ(std::memchr(moved, 0, size_t(kept)), nullptr) << "bytes lost on the move";
        sqlite3_free(moved);
    }
}

// What is given back to the system is only what no block in use lies on: a held block keeps its
// bytes, free ones between held ones go back.
TEST(PageMemory, GivingBackAtRestKeepsEveryHeldBlock)
{
    SKIP_ON_SERVER();
    const int before = PageMemory::blocksInUse();
    std::vector<char*> blocks;
    for (int i = 0; i < 40; ++i) {
        auto* p = static_cast<char*>(sqlite3_malloc(4200));
        ASSERT_TRUE(PageMemory::owns(p));
        std::memset(p, 'A' + i % 26, PageMemory::blockSize());
        blocks.push_back(p);
    }
    EXPECT_EQ(PageMemory::blocksInUse(), before + 40);
    // Every tenth is held; the runs between are freed.
    for (int i = 0; i < 40; ++i)
        if (i % 10)
            sqlite3_free(blocks[i]);
    EXPECT_EQ(PageMemory::blocksInUse(), before + 4);
    EXPECT_GT(PageMemory::releaseFree(), size_t(0));
    for (int i = 0; i < 40; i += 10)
        for (size_t b = 0; b < PageMemory::blockSize(); ++b)
            ASSERT_EQ(blocks[i][b], char('A' + i % 26)) << "held block " << i << " lost byte " << b;
    // The middle of a freed run, taken out in order, lies on free blocks only.
    ASSERT_EQ(blocks[5], blocks[4] + PageMemory::blockSize());
    EXPECT_FALSE(PageMemory::resident(blocks[5] + PageMemory::blockSize() / 2));
    EXPECT_TRUE(PageMemory::resident(blocks[10]));
    for (int i = 0; i < 40; i += 10)
        sqlite3_free(blocks[i]);
    EXPECT_EQ(PageMemory::blocksInUse(), before);
}

// The first blocks a process takes (the start's few pages of the file, before the sign-on dialog
// shows) cost the system their 4 kB each, not a whole large page cleared for them.
TEST(PageMemory, TheFirstBlocksTakeNoLargePage)
{
    SKIP_ON_SERVER();
    auto* first = static_cast<char*>(sqlite3_malloc(4200));
    ASSERT_TRUE(PageMemory::owns(first));
    std::memset(first, 0x5a, PageMemory::blockSize());
    const std::uintptr_t piece = reinterpret_cast<std::uintptr_t>(first) & ~((std::uintptr_t(2) << 20) - 1);
    // The last 4 kB of the block's 2 MB, which no block taken so far lies on.
    ASSERT_LT(PageMemory::blocksInUse(), 400);
    EXPECT_FALSE(PageMemory::resident(reinterpret_cast<const char*>(piece + (std::uintptr_t(2) << 20) - 4096)));
    sqlite3_free(first);
}

// A connection's cache of the file lives in the blocks, and its giving back at rest returns them.
TEST(PageMemory, AConnectionsCacheIsInBlocksAndGoesBackAtRest)
{
    SKIP_ON_SERVER();
    TestDatabase db("CREATE TABLE HEMODIALYSIS..tbPageFill (n INTEGER, t TEXT);"
                    "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 300) "
                    "INSERT INTO HEMODIALYSIS..tbPageFill SELECT n, hex(zeroblob(1000)) FROM k;");
    auto c = Connection::open(db.path());
    const int before = PageMemory::blocksInUse();
    EXPECT_EQ(c->query("SELECT SUM(LENGTH(t)) FROM HEMODIALYSIS..tbPageFill").text(0), "600000");
    EXPECT_GE(PageMemory::blocksInUse(), before + 100) << "the table's pages are cached in blocks";
    c->releaseCache();
    EXPECT_LE(PageMemory::blocksInUse(), before);
    EXPECT_EQ(c->query("SELECT COUNT(*) FROM HEMODIALYSIS..tbPageFill").text(0), "300");
}

} // namespace
