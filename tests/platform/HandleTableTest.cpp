// The 32-bit id tables behind window handles and other 4-byte identities.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include <kxplat/HandleTable.h>

namespace {

TEST(IdTable, IdsAreNonZeroUniqueAndNotReusedAfterRemoval)
{
    kx::IdTable<int> table;
    std::set<uint32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t id = table.Add(i);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(seen.insert(id).second);
        // Odd values are removed, which leaves 500 of 1000 entries. The set keeps the removed ids
        // as well, so the fresh id below is also compared with those.
        if (i % 2) {
            EXPECT_TRUE(table.Remove(id));
        }
    }
    EXPECT_EQ(table.Size(), 500u);
    const uint32_t fresh = table.Add(7);
    EXPECT_EQ(seen.count(fresh), 0u);
}

TEST(IdTable, StaleAndUnknownIdsAreNotFound)
{
    kx::IdTable<std::shared_ptr<int>> table(0x00500000u);
    const uint32_t id = table.Add(std::make_shared<int>(3));
    EXPECT_GE(id, 0x00500000u);
    ASSERT_TRUE(table.Find(id));
    EXPECT_EQ(*table.Find(id), 3);
    // Take hands the value out and drops the entry, which makes the id stale for the checks that
    // follow.
    auto taken = table.Take(id);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(**taken, 3);
    EXPECT_FALSE(table.Contains(id));
    EXPECT_EQ(table.Find(id), nullptr);
    EXPECT_FALSE(table.Remove(id));
    EXPECT_FALSE(table.Contains(0));
    EXPECT_FALSE(table.Contains(0xFFFFFFFFu));
    EXPECT_FALSE(table.Replace(id, nullptr));
}

TEST(IdTable, IdsStayPositiveAsInt32AndWrapPastUsedOnes)
{
    // Starting one below the maximum makes the third Add wrap: kMaxId - 1, kMaxId, then 1.
    kx::IdTable<int> table(kx::IdTable<int>::kMaxId - 1);
    const uint32_t a = table.Add(1);
    const uint32_t b = table.Add(2);
    const uint32_t c = table.Add(3);
    EXPECT_EQ(a, kx::IdTable<int>::kMaxId - 1);
    EXPECT_EQ(b, kx::IdTable<int>::kMaxId);
    EXPECT_EQ(c, 1u);  // wrapped, skipping 0
    for (uint32_t id : {a, b, c})
        EXPECT_GT(static_cast<int32_t>(id), 0);
}

TEST(HandleTable, TypedHandlesFromManyThreads)
{
    struct Tag;
    using H = KxHandle<Tag>;
    kx::HandleTable<H, int> table(0x10000u);
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<H>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // The value encodes its origin: thread 2 at i = 5 stores 4005. Each thread appends
                // only to its own made[t], so the table is the one object they change together.
                const H h = table.Add(t * kEach + i);
                made[t].push_back(h);
                if (i % 3 == 0)
                    table.Remove(h);
            }
        });
    for (auto& th : threads)
        th.join();
    std::set<uint32_t> all;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) {
            const H h = made[t][i];
            EXPECT_TRUE(all.insert(h.id).second);
            // Every third handle was removed by its own thread, so Contains must be false for i =
            // 0, 3, 6 and true for the others.
            EXPECT_EQ(table.Contains(h), i % 3 != 0);
            if (i % 3 != 0) {
                EXPECT_EQ(table.Find(h), t * kEach + i);
            }
        }
    const auto snapshot = table.Snapshot();
    EXPECT_EQ(snapshot.size(), table.Size());
    // Strictly ascending ids show both that the snapshot is sorted and that no id occurs twice.
    for (size_t i = 1; i < snapshot.size(); ++i)
        EXPECT_LT(snapshot[i - 1].first.id, snapshot[i].first.id);
}

} // namespace
