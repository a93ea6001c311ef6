/*
 * Takes movable global memory blocks through their whole cycle: allocate, lock for a pointer,
 * unlock, resize and free. Each test makes and frees its own handles, so the tests share no state.
 * The lock count links the steps, since it decides whether a block may move, and a freed handle
 * must still be recognised as invalid.
 */
#include <kxplat/GlobalMemory.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(GlobalMemory, LockUnlockAndFree) {
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);  // zero-initialised
    EXPECT_EQ(p[99], 0);
    std::memcpy(p, "text", 5);
    EXPECT_EQ(GlobalLock(h), p);
    // Two GlobalLock calls are outstanding, and GlobalFlags carries that lock count.
    EXPECT_EQ(GlobalFlags(h), 2u);
    EXPECT_TRUE(GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "text");
    GlobalUnlock(h);
    EXPECT_FALSE(GlobalFree(h));  // NULL: freed
    // A stale handle is recognised.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    // A failed GlobalFree returns the handle itself, while success returns NULL.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
}

TEST(GlobalMemory, ReAllocKeepsContentAndHandle) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    // A locked block cannot move.
    EXPECT_FALSE(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE));
    EXPECT_EQ(GlobalReAlloc(h, 2, GMEM_MOVEABLE), h);  // shrinking in place is fine
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 8u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    // Shrinking to 2 bytes kept "ab"; growing to 8 must zero bytes 2 to 7, so the old "cd" may not
    // reappear.
    EXPECT_EQ(std::memcmp(p, "ab\0\0\0\0\0\0", 8), 0);
    GlobalUnlock(h);
    // With GMEM_MODIFY the size argument is ignored, so the 0 does not empty the block.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 8u);
    GlobalFree(h);
}

TEST(GlobalMemory, EmptyBlocksAndHandleSize) {
    static_assert(sizeof(HGLOBAL) == 4);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    GlobalFree(h);
}

TEST(GlobalMemory, HandlesFromManyThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < 200; ++i) {
                HGLOBAL h = GlobalAlloc(GHND, 16);
                auto* p = static_cast<int*>(GlobalLock(h));
                // As i stays below 200, t * 1000 + i is unique to a thread and round, so a block
                // shared by mistake would show a foreign value.
                p[0] = t * 1000 + i;
                GlobalUnlock(h);
                if (static_cast<int*>(GlobalLock(h))[0] != t * 1000 + i)
                    ++failures;
                GlobalUnlock(h);
                GlobalFree(h);
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
