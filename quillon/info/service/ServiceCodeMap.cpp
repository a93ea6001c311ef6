/*
 * Keeps the associations in 17 chains and walks them chain by chain. Access by code touches only
 * the chain that BucketOf picks, while a search by insertion index walks the map from its first
 * chain. The walk does not follow the insertion order, so callers that need it ask
 * CodeMapFindByIndex for 0, 1, 2 and so on.
 */
#include "ServiceCodeMap.h"

namespace infoservice {

// Codes 0 to 15 share chain 0, and so does 272, because 272 >> 4 is 17 and 17 % 17 is 0.
const CodeMapEntry* CodeMap::Lookup(int32_t code) const
{
    for (const Association& association : m_buckets[BucketOf(code)])
        if (association.code == code)
            return &association.entry;
    return nullptr;
}

// A new entry starts with index 0 and an empty name until the caller assigns it.
CodeMapEntry& CodeMap::operator[](int32_t code)
{
    auto& bucket = m_buckets[BucketOf(code)];
    for (Association& association : bucket)
        if (association.code == code)
            return association.entry;
    ++m_count;
    // A new association goes to the head of its chain.
    return bucket.emplace_front(Association{code, {}}).entry;
}

void CodeMap::RemoveAll()
{
    for (auto& bucket : m_buckets)
        bucket.clear();
    m_count = 0;
}

const CodeMap::Association* CodeMap::FirstFrom(size_t bucket) const
{
    for (; bucket < kBuckets; ++bucket)
        if (!m_buckets[bucket].empty())
            return &m_buckets[bucket].front();
    return nullptr;
}

const CodeMap::Association* CodeMap::CodeMapFirst() const { return FirstFrom(0); }

// The association must still be in this map: its code picks the chain and its address finds it
// there. When removing during a walk, fetch the next one first.
const CodeMap::Association* CodeMap::CodeMapNext(const Association* association) const
{
    if (!association)
        return nullptr;
    const size_t bucket = BucketOf(association->code);
    const auto& chain = m_buckets[bucket];
    for (auto it = chain.begin(); it != chain.end(); ++it)
        if (&*it == association)
            return std::next(it) != chain.end() ? &*std::next(it) : FirstFrom(bucket + 1);
    return nullptr;
}

int CodeMap::CodeMapFindByIndex(int32_t index, int32_t& code) const
{
    code = -1;
    int walked = 0;
    for (const Association* at = CodeMapFirst(); at && walked < m_count; at = CodeMapNext(at), ++walked)
        if (at->entry.index == index) {
            code = at->code;
            return 1;
        }
    return 0;
}

int CodeMap::CodeMapRemove(int32_t code)
{
    auto& bucket = m_buckets[BucketOf(code)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if (it->code == code) {
            bucket.erase(it);
            --m_count;
            return 1;
        }
    return 0;
}

}  // namespace infoservice
