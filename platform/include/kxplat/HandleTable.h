// Tables that give objects a 32-bit identity. Window handles, session handles,
// requester keys and every other identity that travels in a 4-byte field of a
// record are ids from such a table, never truncated addresses.
//
// Ids are handed out in rising order from a table-specific first value and are
// not reused until the 31-bit range has wrapped, so a stale id (a handle of an
// object that is gone) is recognised as unknown instead of naming a newer
// object. Ids stay below 0x80000000, so they read the same as int32 and uint32.
// All operations are thread-safe.
#pragma once

#include <cstdint>
#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kxplat/Types.h"

namespace kx {

template <class T>
class IdTable {
public:
    static constexpr uint32_t kMaxId = 0x7FFFFFFFu;

    // firstId lets tables of different kinds start far apart, so that an id of
    // one kind passed where another is expected is unlikely to be found.
    explicit IdTable(uint32_t firstId = 1) : next_(firstId == 0 || firstId > kMaxId ? 1 : firstId) {}

    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;

    // Stores value under a new id; 0 only when every id is in use.
    uint32_t Add(T value)
    {
        std::lock_guard lock(mutex_);
        if (items_.size() >= kMaxId)
            return 0;
        while (items_.count(next_) != 0)
            Advance();
        const uint32_t id = next_;
        Advance();
        items_.emplace(id, std::move(value));
        return id;
    }

    // Removes the id; false when it was not in the table.
    bool Remove(uint32_t id)
    {
        std::lock_guard lock(mutex_);
        return items_.erase(id) != 0;
    }

    // Removes the id and gives back its value.
    std::optional<T> Take(uint32_t id)
    {
        std::lock_guard lock(mutex_);
        auto it = items_.find(id);
        if (it == items_.end())
            return std::nullopt;
        std::optional<T> value(std::move(it->second));
        items_.erase(it);
        return value;
    }

    // The value of the id, or T{} (a null pointer for pointer tables).
    T Find(uint32_t id) const
    {
        std::lock_guard lock(mutex_);
        auto it = items_.find(id);
        return it == items_.end() ? T{} : it->second;
    }

    bool Contains(uint32_t id) const
    {
        std::lock_guard lock(mutex_);
        return id != 0 && items_.count(id) != 0;
    }

    // Replaces the value of an existing id; false when the id is unknown.
    bool Replace(uint32_t id, T value)
    {
        std::lock_guard lock(mutex_);
        auto it = items_.find(id);
        if (it == items_.end())
            return false;
        it->second = std::move(value);
        return true;
    }

    size_t Size() const
    {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

    // A copy of the entries in rising id order; callers walk it without the lock.
    std::vector<std::pair<uint32_t, T>> Snapshot() const
    {
        std::vector<std::pair<uint32_t, T>> out;
        {
            std::lock_guard lock(mutex_);
            out.assign(items_.begin(), items_.end());
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }

private:
    void Advance() { next_ = next_ >= kMaxId ? 1 : next_ + 1; }

    mutable std::mutex mutex_;
    std::unordered_map<uint32_t, T> items_;
    uint32_t next_;
};

// An IdTable whose keys are typed handles (KxHandle<Tag>), e.g. HWND.
template <class Handle, class T>
class HandleTable {
public:
    explicit HandleTable(uint32_t firstId = 1) : ids_(firstId) {}

    Handle Add(T value) { return Handle(ids_.Add(std::move(value))); }
    bool Remove(Handle h) { return ids_.Remove(h.id); }
    std::optional<T> Take(Handle h) { return ids_.Take(h.id); }
    T Find(Handle h) const { return ids_.Find(h.id); }
    bool Contains(Handle h) const { return ids_.Contains(h.id); }
    bool Replace(Handle h, T value) { return ids_.Replace(h.id, std::move(value)); }
    size_t Size() const { return ids_.Size(); }
    std::vector<std::pair<Handle, T>> Snapshot() const
    {
        std::vector<std::pair<Handle, T>> out;
        for (auto& [id, value] : ids_.Snapshot())
            out.emplace_back(Handle(id), std::move(value));
        return out;
    }

private:
    IdTable<T> ids_;
};

} // namespace kx
