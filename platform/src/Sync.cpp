// Synchronisation objects of Sync.h.
#include "kxplat/Sync.h"

#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

// A fixed point on the steady clock keeps a wait from growing when a thread wakes early, and
// changes to the wall clock do not affect it.
SteadyClock::time_point DeadlineAfter(DWORD timeoutMs)
{
    return SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
}

} // namespace

// bInitiallyOwn means that the event starts signaled. The name and the last argument are ignored.
CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR, void*)
    : manualReset_(bManualReset != FALSE), signaled_(bInitiallyOwn != FALSE)
{
}

BOOL CEvent::SetEvent()
{
    {
        std::lock_guard lock(mutex_);
        signaled_ = true;
    }
    // A manual-reset event stays signaled and frees every waiter. An auto-reset event frees one,
    // whose Lock clears the signal again.
    if (manualReset_)
        cv_.notify_all();
    else
        cv_.notify_one();
    return TRUE;
}

BOOL CEvent::ResetEvent()
{
    std::lock_guard lock(mutex_);
    signaled_ = false;
    return TRUE;
}

// Frees threads already waiting and leaves the event unsignaled. With manual reset a new
// generation frees all who noted the old one. With auto reset each pulse adds one token, up to the
// number of waiters, so a pulse with nobody waiting is lost.
BOOL CEvent::PulseEvent()
{
    {
        std::lock_guard lock(mutex_);
        if (manualReset_)
            ++pulseGeneration_;
        else if (waiters_ > pulseTokens_)
            ++pulseTokens_;
        signaled_ = false;
    }
    cv_.notify_all();
    return TRUE;
}

BOOL CEvent::IsSignaled() const
{
    std::lock_guard lock(mutex_);
    return signaled_ ? TRUE : FALSE;
}

BOOL CEvent::Lock(DWORD timeoutMs)
{
    std::unique_lock lock(mutex_);
    // Noted under the mutex before waiting, so that only a later pulse counts for this thread.
    const uint64_t generation = pulseGeneration_;
    auto released = [&] { return signaled_ || (manualReset_ ? pulseGeneration_ != generation : pulseTokens_ > 0); };
    bool ok;
    ++waiters_;
    if (timeoutMs == INFINITE) {
        cv_.wait(lock, released);
        ok = true;
    } else {
        ok = cv_.wait_until(lock, DeadlineAfter(timeoutMs), released);
    }
    --waiters_;
    if (!ok)
        return FALSE;
    // An auto-reset event is used up by the thread it frees: the signal first, otherwise one pulse
    // token.
    if (!manualReset_) {
        if (signaled_)
            signaled_ = false;
        else
            --pulseTokens_;
    }
    return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCSTR, void*)
{
    if (bInitiallyOwn)
        mutex_.lock();
}

BOOL CMutex::Lock(DWORD timeoutMs)
{
    if (timeoutMs == INFINITE) {
        mutex_.lock();
        return TRUE;
    }
    return mutex_.try_lock_for(std::chrono::milliseconds(timeoutMs)) ? TRUE : FALSE;
}

// The calling thread must own the mutex, as the standard mutex types require.
BOOL CMutex::Unlock()
{
    mutex_.unlock();
    return TRUE;
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR, void*)
    : count_(lInitialCount), max_(lMaxCount < 1 ? 1 : lMaxCount)
{
}

BOOL CSemaphore::Lock(DWORD timeoutMs)
{
    // The count is tested and lowered under one lock, so two threads cannot take the same unit.
    std::unique_lock lock(mutex_);
    auto available = [&] { return count_ > 0; };
    if (timeoutMs == INFINITE)
        cv_.wait(lock, available);
    else if (!cv_.wait_until(lock, DeadlineAfter(timeoutMs), available))
        return FALSE;
    --count_;
    return TRUE;
}

BOOL CSemaphore::Unlock(LONG lCount, LONG* lprevCount)
{
    {
        std::lock_guard lock(mutex_);
        // A release that does not fit is refused whole: with a maximum of 3 and a count of 2,
        // releasing 2 returns FALSE, and the count and *lprevCount stay as they were.
        if (lCount <= 0 || count_ + lCount > max_)
            return FALSE;
        if (lprevCount)
            *lprevCount = count_;
        count_ += lCount;
    }
    cv_.notify_all();
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : object_(pObject)
{
    if (bInitialLock)
        Lock();
}

// Releases only what this object locked. The pointer is not owned, so the object must still exist
// here while the lock is held.
CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeoutMs)
{
    // Locking again while held returns TRUE without a second lock on the object, so a single
    // Unlock balances it.
    if (!object_ || locked_)
        return locked_ ? TRUE : FALSE;
    locked_ = object_->Lock(timeoutMs) != FALSE;
    return locked_ ? TRUE : FALSE;
}

BOOL CSingleLock::Unlock()
{
    if (!locked_)
        return TRUE;
    locked_ = false;
    return object_->Unlock();
}

DWORD WaitForSingleObject(CSyncObject* object, DWORD timeoutMs)
{
    if (!object)
        return WAIT_FAILED;
    // Success also takes the object: it uses up an auto-reset event or a semaphore unit and leaves
    // a mutex owned by the caller.
    return object->Lock(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
