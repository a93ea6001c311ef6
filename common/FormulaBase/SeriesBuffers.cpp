#include "SeriesBuffers.h"

#include "SeriesValue.h"
#include "TypedHooks.h"

#include <kxplat/ProcessCounters.h>

#include <algorithm>
#include <vector>

namespace series_buffers {
namespace {
// What a thread keeps at most: enough for the arrays of a few formulas over a
// million bars, little beside the data of one security otherwise.
constexpr int64_t kMaxKeptElements = int64_t(4) << 20;
constexpr size_t kMaxKeptArrays = 32;
// Arrays handed out whose origin is remembered; older ones are checked
// element by element when they come back.
constexpr size_t kMaxLentArrays = 64;

// Extensions are made by every module (the program, the formula library),
// each with its own copy of this code: the count is the process's.
std::atomic<uint64_t>& ExtensionCount()
{
    return kx::GetProcessCounter(kx::ProcessCounter::kSeriesExtensions);
}

// Set when the thread's pool is gone: arrays released later (by objects that
// outlive it at the thread's or the process's end) are freed at once.
thread_local bool t_poolGone = false;

class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool()
    {
        t_poolGone = true;
        for (const Kept& kept : m_kept)
            FreeValueObject(kept.array, TypedSeriesArray);
    }

    SeriesValue* Take(int32_t n)
    {
        SeriesValue* array = nullptr;
        // The latest of that length first: it is the likeliest still in cache.
        const auto found = std::find_if(m_kept.rbegin(), m_kept.rend(), [n](const Kept& k) { return k.count == n; });
        if (found != m_kept.rend()) {
            array = found->array;
            m_keptElements -= n;
            m_kept.erase(std::next(found).base());
        } else {
            array = static_cast<SeriesValue*>(AllocValueObject(n, TypedSeriesArray));
        }
        if (array)
            Lend(array);
        return array;
    }

    void Give(SeriesValue* array, int32_t n)
    {
        if (!HoldsNoExtension(array))
            ReleaseSeriesExtensions(array, n);
        Forget(array);
        if (n > kMaxKeptElements) {
            FreeValueObject(array, TypedSeriesArray);
            return;
        }
        while (!m_kept.empty() && (m_keptElements + n > kMaxKeptElements || m_kept.size() >= kMaxKeptArrays)) {
            FreeValueObject(m_kept.front().array, TypedSeriesArray);
            m_keptElements -= m_kept.front().count;
            m_kept.erase(m_kept.begin());
        }
        m_kept.push_back({array, n});
        m_keptElements += n;
    }

    bool HoldsNoExtension(const SeriesValue* array) const
    {
        const auto lent = FindLent(array);
        return lent != m_lent.rend() && lent->extensionsBefore == ExtensionCount().load(std::memory_order_relaxed);
    }

private:
    struct Kept {
        SeriesValue* array;
        int32_t count;
    };
    // An array handed out with no extension in it, and the process's count of
    // extensions at that moment.
    struct Lent {
        const SeriesValue* array;
        uint64_t extensionsBefore;
    };

    void Lend(const SeriesValue* array)
    {
        Forget(array);
        if (m_lent.size() >= kMaxLentArrays)
            m_lent.erase(m_lent.begin());
        m_lent.push_back({array, ExtensionCount().load(std::memory_order_relaxed)});
    }
    void Forget(const SeriesValue* array)
    {
        const auto lent = FindLent(array);
        if (lent != m_lent.rend())
            m_lent.erase(std::next(lent).base());
    }
    std::vector<Lent>::const_reverse_iterator FindLent(const SeriesValue* array) const
    {
        return std::find_if(m_lent.rbegin(), m_lent.rend(), [array](const Lent& l) { return l.array == array; });
    }

    std::vector<Kept> m_kept;  // oldest first
    int64_t m_keptElements = 0;
    std::vector<Lent> m_lent;  // oldest first
};

// Null once the thread's pool is gone.
Pool* ThreadPool()
{
    if (t_poolGone)
        return nullptr;
    thread_local Pool pool;
    return &pool;
}
}  // namespace

SeriesValue* Take(int32_t n)
{
    // Without the hooks nothing is made, kept arrays included.
    if (n < 1 || !GetTypedAllocHook())
        return nullptr;
    Pool* pool = ThreadPool();
    return pool ? pool->Take(n) : static_cast<SeriesValue*>(AllocValueObject(n, TypedSeriesArray));
}

void Give(SeriesValue* array, int32_t n)
{
    if (!array)
        return;
    Pool* pool = ThreadPool();
    if (n < 1 || !pool) {
        FreeValueObject(array, TypedSeriesArray);
        return;
    }
    pool->Give(array, n);
}

bool HoldsNoExtension(const SeriesValue* array)
{
    const Pool* pool = array ? ThreadPool() : nullptr;
    return pool && pool->HoldsNoExtension(array);
}

void NoteNewExtension()
{
    ExtensionCount().fetch_add(1, std::memory_order_relaxed);
}

}  // namespace series_buffers
