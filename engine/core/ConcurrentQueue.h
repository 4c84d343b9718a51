/*
 * A mutex-guarded deque: producers append at the back, consumers take from the front, and each
 * operation holds the lock for its whole run. Nothing waits for an item to arrive. A consumer that
 * finds the queue empty is told so at once and has to ask again later.
 */
#pragma once
// First-in-first-out queue safe for any number of producer and consumer threads.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

template <typename T>
class ConcurrentQueue {
public:
    void Enqueue(T value)
    {
        std::lock_guard lock(mMutex);
        mItems.push_back(std::move(value));
    }

    // Leaves `out` untouched when the queue is empty.
    bool TryDequeue(T& out)
    {
        std::lock_guard lock(mMutex);
        if (mItems.empty())
            return false;
        out = std::move(mItems.front());
        mItems.pop_front();
        return true;
    }

    std::optional<T> TryDequeue()
    {
        std::lock_guard lock(mMutex);
        if (mItems.empty())
            return std::nullopt;
        std::optional<T> out(std::move(mItems.front()));
        mItems.pop_front();
        return out;
    }

    // Takes everything queued so far, in order.
    std::vector<T> DrainAll()
    {
        std::lock_guard lock(mMutex);
        std::vector<T> out;
        out.reserve(mItems.size());
        for (T& item : mItems)
            out.push_back(std::move(item));
        mItems.clear();
        return out;
    }

    size_t Count() const
    {
        std::lock_guard lock(mMutex);
        return mItems.size();
    }

    // The answer may be stale once the lock is released, so a consumer should rely on the result
    // of TryDequeue instead.
    bool IsEmpty() const { return Count() == 0; }

    void Clear()
    {
        std::lock_guard lock(mMutex);
        mItems.clear();
    }

private:
    mutable std::mutex mMutex;
    std::deque<T> mItems;
};

} // namespace eng
