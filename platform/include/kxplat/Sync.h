// Synchronisation objects of the framework on the C++ standard library:
// events (manual and automatic reset), mutexes, critical sections, semaphores,
// the RAII lock, and waits with the original's time-out results.
// Objects are process-local; names given to them are ignored.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "kxplat/Types.h"

#ifndef KXPLAT_API
#define KXPLAT_API __attribute__((visibility("default")))
#endif

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif
#define WAIT_OBJECT_0   0x00000000u
#define WAIT_ABANDONED  0x00000080u
#define WAIT_TIMEOUT    0x00000102u
#define WAIT_FAILED     0xFFFFFFFFu

// Base of everything a CSingleLock or WaitForSingleObject can wait on.
class KXPLAT_API CSyncObject {
public:
    CSyncObject() = default;
    virtual ~CSyncObject() = default;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    // Waits up to timeoutMs (INFINITE: no limit) to acquire or see the object
    // signalled; FALSE on time-out.
    virtual BOOL Lock(DWORD timeoutMs = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

// An event object. Automatic reset: a successful wait resets it and releases
// one waiter; manual reset: it stays signalled and releases every waiter.
class KXPLAT_API CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCSTR lpszName = nullptr,
                    void* lpsaAttribute = nullptr);

    BOOL SetEvent();
    BOOL ResetEvent();
    // Releases the threads waiting now (all of them, or one for automatic
    // reset) and leaves the event reset.
    BOOL PulseEvent();
    BOOL IsSignaled() const;

    BOOL Lock(DWORD timeoutMs = INFINITE) override;
    BOOL Unlock() override { return TRUE; }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    const bool manualReset_;
    bool signaled_;
    uint64_t pulseGeneration_ = 0;  // manual reset: a pulse releases waiters of older generations
    int waiters_ = 0;
    int pulseTokens_ = 0;           // automatic reset: waiters a pulse may still release
};

// A mutex the owning thread may lock again (as the original's mutex).
class KXPLAT_API CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCSTR lpszName = nullptr, void* lpsaAttribute = nullptr);
    BOOL Lock(DWORD timeoutMs = INFINITE) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex mutex_;
};

// A critical section: a recursive lock without time-out.
class KXPLAT_API CCriticalSection : public CSyncObject {
public:
    CCriticalSection() = default;
    BOOL Lock() { mutex_.lock(); return TRUE; }
    BOOL Lock(DWORD /*timeoutMs*/) override { return Lock(); }  // as the original: waits regardless
    BOOL Unlock() override { mutex_.unlock(); return TRUE; }

private:
    std::recursive_mutex mutex_;
};

class KXPLAT_API CSemaphore : public CSyncObject {
public:
    explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCSTR pstrName = nullptr,
                        void* lpsaAttributes = nullptr);
    BOOL Lock(DWORD timeoutMs = INFINITE) override;
    BOOL Unlock() override { return Unlock(1, nullptr); }
    BOOL Unlock(LONG lCount, LONG* lprevCount);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    LONG count_;
    const LONG max_;
};

// Locks one object for a scope; unlocks in its destructor when still locked.
class KXPLAT_API CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeoutMs = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return locked_ ? TRUE : FALSE; }

private:
    CSyncObject* object_;
    bool locked_ = false;
};

// WAIT_OBJECT_0 when the object was acquired or signalled within the time,
// WAIT_TIMEOUT otherwise, WAIT_FAILED for a null object. A mutex acquired this
// way is released with Unlock.
DWORD WaitForSingleObject(CSyncObject* object, DWORD timeoutMs);
inline DWORD WaitForSingleObject(CSyncObject& object, DWORD timeoutMs) { return WaitForSingleObject(&object, timeoutMs); }

// The original's critical-section functions.
struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
inline void InitializeCriticalSection(CRITICAL_SECTION*) {}
inline void DeleteCriticalSection(CRITICAL_SECTION*) {}
inline void EnterCriticalSection(CRITICAL_SECTION* cs) { cs->mutex.lock(); }
inline BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) { return cs->mutex.try_lock() ? TRUE : FALSE; }
inline void LeaveCriticalSection(CRITICAL_SECTION* cs) { cs->mutex.unlock(); }

// Atomic operations on 32-bit values shared between threads.
inline LONG InterlockedIncrement(volatile LONG* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(volatile LONG* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(volatile LONG* p, LONG v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchangeAdd(volatile LONG* p, LONG v) { return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedCompareExchange(volatile LONG* p, LONG exchange, LONG comparand)
{
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
