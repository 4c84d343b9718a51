#pragma once
// Multicast event. Handlers are keyed by their owner: Add removes the owner's handler first, so a
// repeated set-up never subscribes twice. Add/Remove are safe from any thread; Invoke calls the
// handlers that were subscribed when it started (a handler added or removed meanwhile takes effect
// from the next Invoke), without holding the lock, so handlers may add and remove freely.
// Raise game events on the main thread; only subscribing is meant for any thread.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(const void* owner, Handler handler)
    {
        std::lock_guard lock(mMutex);
        auto next = std::make_shared<List>();
        if (mList) {
            next->reserve(mList->size() + 1);
            for (const Entry& e : *mList)
                if (e.owner != owner)
                    next->push_back(e);
        }
        next->push_back({owner, std::make_shared<const Handler>(std::move(handler))});
        mList = std::move(next);
    }

    void Remove(const void* owner)
    {
        std::lock_guard lock(mMutex);
        if (!mList)
            return;
        auto next = std::make_shared<List>();
        for (const Entry& e : *mList)
            if (e.owner != owner)
                next->push_back(e);
        mList = next->empty() ? nullptr : std::move(next);
    }

    void Clear()
    {
        std::lock_guard lock(mMutex);
        mList.reset();
    }

    bool Has(const void* owner) const
    {
        std::lock_guard lock(mMutex);
        return mList && std::any_of(mList->begin(), mList->end(), [&](const Entry& e) { return e.owner == owner; });
    }

    int Count() const
    {
        std::lock_guard lock(mMutex);
        return mList ? static_cast<int>(mList->size()) : 0;
    }

    void Invoke(Args... args) const
    {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mMutex);
            snapshot = mList;
        }
        if (!snapshot)
            return;
        for (const Entry& e : *snapshot)
            (*e.handler)(args...);
    }

private:
    struct Entry {
        const void* owner;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;

    mutable std::mutex mMutex;
    std::shared_ptr<const List> mList;
};

} // namespace eng
