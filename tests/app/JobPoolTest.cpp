// The load's thread pool: every job of a run done exactly once and finished when the run
// returns, whatever the number of threads and jobs, run after run on the same threads.

#include "platform/base/JobPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace sl;

TEST(JobPool, EveryJobRunsOnceAndHasFinishedWhenTheRunReturns) {
    for (const unsigned threads : {1u, 2u, 5u}) {
        JobPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (const size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{200}}) {
            std::vector<std::atomic<int>> runs(count);
            std::atomic<size_t> others{0}; // jobs run off the caller's thread
            const std::thread::id caller = std::this_thread::get_id();
            pool.Run(count, [&](size_t i) {
                if (std::this_thread::get_id() != caller) ++others;
                std::this_thread::yield();
                ++runs[i];
            });
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(runs[i].load(), 1) << threads << " threads, job " << i << " of " << count;
            EXPECT_TRUE(threads > 1 || others.load() == 0) << "one thread: the caller's alone";
        }
    }
}
