/*
 * Collects reset callbacks under a mutex and runs them sorted by order.
 */
#include "engine/core/StaticState.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct Entry {
    int order;
    int sequence;
    std::function<void()> reset;
};

// Built on first call, so static initializers in other source files can register in whatever order
// they run.
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}

} // namespace

bool StaticState::Register(std::function<void()> reset, int order)
{
    std::lock_guard lock(Mutex());
    const int seq = static_cast<int>(Entries().size());
    Entries().push_back({order, seq, std::move(reset)});
    return true;
}

void StaticState::ResetAll()
{
    std::vector<Entry> entries;
    {
        // Only the copy is made under the lock; a reset that calls Register would otherwise
        // deadlock.
        std::lock_guard lock(Mutex());
        entries = Entries();
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : entries)
        e.reset();
}

} // namespace eng
