// Events, mutexes, critical sections, semaphores and waits with time-outs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <kxplat/Sync.h>
#include <kxplat/Time.h>

namespace {

// Milliseconds a call took.
template <class F>
DWORD Timed(F&& f)
{
    const DWORD start = GetTickCount();
    f();
    return GetTickCount() - start;
}

TEST(Event, WaitTimesOutWithWaitTimeoutWhenNotSignalled)
{
    CEvent event;
    DWORD result = 0;
    const DWORD took = Timed([&] { result = WaitForSingleObject(event, 60); });
    EXPECT_EQ(result, WAIT_TIMEOUT);
    EXPECT_GE(took, 55u);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(Event, AutomaticResetReleasesOneWaitManualResetStaysSignalled)
{
    struct Row {
        BOOL manual;
        DWORD secondWait;
    };
    for (const Row row : {Row{FALSE, WAIT_TIMEOUT}, Row{TRUE, WAIT_OBJECT_0}}) {
        CEvent event(FALSE, row.manual);
        event.SetEvent();
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 0), row.secondWait) << "manual " << row.manual;
        event.ResetEvent();
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    }
    CEvent initially(TRUE, FALSE);
    EXPECT_EQ(WaitForSingleObject(initially, 0), WAIT_OBJECT_0);
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter)
{
    CEvent event;
    std::thread setter([&] {
        Sleep(20);
        event.SetEvent();
    });
    EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    setter.join();
}

TEST(Event, PulseReleasesCurrentWaitersAndLeavesTheEventReset)
{
    for (BOOL manual : {FALSE, TRUE}) {
        CEvent event(FALSE, manual);
        std::atomic<int> released{0};
        std::atomic<int> waiting{0};
        std::thread waiters[3];
        for (auto& t : waiters)
            t = std::thread([&] {
                ++waiting;
                if (event.Lock(2000))
                    ++released;
            });
        while (waiting.load() < 3)
            std::this_thread::yield();
        Sleep(200);  // let them block in Lock
        event.PulseEvent();
        Sleep(100);
        EXPECT_EQ(released.load(), manual ? 3 : 1) << "manual " << manual;
        EXPECT_FALSE(event.IsSignaled());
        event.SetEvent();  // let the rest go
        if (!manual) {
            event.SetEvent();
            Sleep(20);
            event.SetEvent();
        }
        for (auto& t : waiters)
            t.join();
        EXPECT_EQ(released.load(), 3);
    }
}

TEST(Mutex, IsRecursiveForItsOwnerAndTimesOutForOthers)
{
    CMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock(0));  // the owner locks again
    DWORD other = 0;
    std::thread([&] { other = WaitForSingleObject(mutex, 50); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    mutex.Unlock();
    mutex.Unlock();
    std::thread([&] {
        other = WaitForSingleObject(mutex, 50);
        mutex.Unlock();
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
}

TEST(SingleLock, HoldsTheObjectForItsScope)
{
    CCriticalSection section;
    std::atomic<bool> entered{false};
    std::thread other;
    {
        CSingleLock lock(&section, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        other = std::thread([&] {
            CSingleLock inner(&section, TRUE);
            entered = true;
        });
        Sleep(30);
        EXPECT_FALSE(entered.load());  // still held here
    }
    other.join();
    EXPECT_TRUE(entered.load());

    CMutex mutex;
    {
        CSingleLock held(&mutex);
        EXPECT_TRUE(held.Lock(0));
        DWORD result = 0;
        std::thread([&] { result = WaitForSingleObject(mutex, 30); }).join();
        EXPECT_EQ(result, WAIT_TIMEOUT);
        held.Unlock();
        EXPECT_FALSE(held.IsLocked());
        std::thread([&] {
            result = WaitForSingleObject(mutex, 30);
            mutex.Unlock();
        }).join();
        EXPECT_EQ(result, WAIT_OBJECT_0);
    }
}

TEST(Semaphore, CountsAndRefusesToPassItsMaximum)
{
    CSemaphore sem(2, 2);
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(sem, 20), WAIT_TIMEOUT);
    LONG previous = -1;
    EXPECT_TRUE(sem.Unlock(2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(sem.Unlock(1, nullptr));
}

TEST(Interlocked, CountsFromManyThreads)
{
    volatile LONG counter = 0;
    std::thread threads[4];
    for (auto& t : threads)
        t = std::thread([&] {
            for (int i = 0; i < 10000; ++i)
                InterlockedIncrement(&counter);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_EQ(InterlockedCompareExchange(&counter, 5, 40000), 40000);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(InterlockedCompareExchange(&counter, 9, 4), 5);
    EXPECT_EQ(counter, 5);
}

} // namespace
