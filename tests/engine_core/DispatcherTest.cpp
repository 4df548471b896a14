/*
 * Queues work on MainThreadDispatcher from another thread and drains it on the test's own,
 * checking the order and that a drain leaves work queued during it for the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/Dispatcher.h"

using engine::MainThreadDispatcher;

namespace {

TEST(DispatcherTest, WorkRunsInOrderAndWorkQueuedWhileDrainingWaitsForTheNextDrain) {
    MainThreadDispatcher::Clear();
    std::string ran;
    std::thread other([&ran] {
        MainThreadDispatcher::Enqueue([&ran] { ran += 'a'; });
        MainThreadDispatcher::Enqueue([&ran] {
            ran += 'b';
            MainThreadDispatcher::Enqueue([&ran] { ran += 'c'; });
        });
    });
    // Both items are queued once the thread has ended, so the result does not depend on timing.
    other.join();
    MainThreadDispatcher::Drain();
    EXPECT_EQ(ran, "ab");
    EXPECT_EQ(MainThreadDispatcher::pending(), 1u);
    MainThreadDispatcher::Drain();
    EXPECT_EQ(ran, "abc");
    // Many rounds through the same room: each runs exactly what was queued before it.
    for (int round = 0; round < 50; ++round) {
        int count = 0;
        // Round 0 queues 1 item and round 49 queues 50.
        for (int i = 0; i <= round; ++i) MainThreadDispatcher::Enqueue([&count] { ++count; });
        MainThreadDispatcher::Drain();
        EXPECT_EQ(count, round + 1);
    }
    EXPECT_EQ(MainThreadDispatcher::pending(), 0u);
}

}  // namespace
