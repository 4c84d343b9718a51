/*
 * Checks the Event, which keeps one handler per owner, and the ConcurrentQueue, first on a single
 * thread and then under several. An owner is known by its address, and that address is the key for
 * adding, replacing and removing. The threaded tests join their threads before the final checks,
 * because the counts are settled only then.
 */
#include "engine/core/ConcurrentQueue.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Event, AddingAgainReplacesTheOwnersHandler)
{
    eng::Event<int> ev;
    int a = 0, b = 0;
    // Both hold 0; they are separate owners because their addresses differ.
    const int ownerA = 0, ownerB = 0;
    ev.Add(&ownerA, [&](int v) { a += v; });
    ev.Add(&ownerA, [&](int v) { a += v; }); // a repeated set-up
    ev.Add(&ownerB, [&](int v) { b += v * 10; });
    ev.Invoke(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 20);
    ev.Remove(&ownerA);
    ev.Invoke(1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(ev.Count(), 1);
}

TEST(Event, HandlersMayUnsubscribeWhileBeingCalled)
{
    eng::Event<> ev;
    int calls = 0;
    const int first = 0, second = 0;
    ev.Add(&first, [&] {
        ++calls;
        ev.Remove(&first);
        ev.Remove(&second);
    });
    ev.Add(&second, [&] { ++calls; });
    ev.Invoke(); // both were subscribed when it started
    ev.Invoke();
    // The first Invoke calls both handlers even though the first one removes the second on the
    // way; the second Invoke finds none.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ev.Count(), 0);
}

TEST(Event, AddAndRemoveFromManyThreads)
{
    eng::Event<int> ev;
    std::atomic<int> sum{0};
    std::vector<int> owners(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                ev.Add(&owners[static_cast<size_t>(t)], [&](int v) { sum += v; });
                // The last pass has i = 499, which is odd, so the removal is skipped and the
                // thread ends subscribed.
                if (i % 2 == 0)
                    ev.Remove(&owners[static_cast<size_t>(t)]);
            }
        });
    // Invoking with 0 runs handlers while others come and go, yet leaves the sum at 0 for the
    // exact check below.
    for (int i = 0; i < 200; ++i)
        ev.Invoke(0);
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(ev.Count(), 8); // each thread ended subscribed, once
    ev.Invoke(1);
    EXPECT_EQ(sum.load(), 8);
}

TEST(ConcurrentQueue, KeepsOrderPerProducerAndLosesNothing)
{
    eng::ConcurrentQueue<std::pair<int, int>> queue;
    constexpr int kProducers = 4, kItems = 2000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kItems; ++i)
                queue.Enqueue({p, i});
        });
    // Holds the item number due next from each producer. Producers may interleave freely, but the
    // items of one must arrive in order.
    std::vector<int> next(kProducers, 0);
    int received = 0;
    while (received < kProducers * kItems) {
        std::pair<int, int> item;
        // An empty queue does not mean the end, as producers may still be running; the loop stops
        // at 8,000 received items.
        if (!queue.TryDequeue(item))
            continue;
        ASSERT_EQ(item.second, next[static_cast<size_t>(item.first)]);
        ++next[static_cast<size_t>(item.first)];
        ++received;
    }
    for (auto& t : producers)
        t.join();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.TryDequeue().has_value());
}

} // namespace
