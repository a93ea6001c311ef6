#include "SeriesBuffers.h"

#include "SeriesValue.h"
#include "TypedHooks.h"

#include <algorithm>
#include <vector>

namespace series_buffers {
namespace {
// What a thread keeps at most: enough for the arrays of a few formulas over a
// million bars, little beside the data of one security otherwise.
constexpr int64_t kMaxKeptElements = int64_t(4) << 20;
constexpr size_t kMaxKeptArrays = 32;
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
        // The latest of that length first: it is the likeliest still in cache.
        const auto found = std::find_if(m_kept.rbegin(), m_kept.rend(), [n](const Kept& k) { return k.count == n; });
        if (found == m_kept.rend())
            return static_cast<SeriesValue*>(AllocValueObject(n, TypedSeriesArray));
        SeriesValue* array = found->array;
        m_keptElements -= n;
        m_kept.erase(std::next(found).base());
        return array;
    }

    void Give(SeriesValue* array, int32_t n)
    {
        ReleaseSeriesExtensions(array, n);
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

private:
    struct Kept {
        SeriesValue* array;
        int32_t count;
    };

    std::vector<Kept> m_kept;  // oldest first
    int64_t m_keptElements = 0;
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

}  // namespace series_buffers
