#pragma once
// A few threads for independent pieces of work (decoding the files a scene load needs), owned
// by whoever loads (the engine): made once, idle between loads, joined when the pool goes. A
// run returns only when every piece has finished, so the caller sees every result and nothing
// runs on afterwards; the caller's thread works too.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sl {

/// How many threads a load's files are decoded on: a few, fewer on a small machine, one in the
/// browser build (which has no threads).
unsigned LoadThreads();

class JobPool {
public:
    /// `threads` in all, the caller's among them (so one makes no thread of its own).
    explicit JobPool(unsigned threads);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(m_workers.size()) + 1; }
    /// Runs job(0) ... job(count - 1), each exactly once, on the pool's threads and the
    /// caller's, and returns when all have finished. A job must not throw, and must touch
    /// nothing another job touches. One run at a time; with one thread they run in order.
    void Run(size_t count, const std::function<void(size_t)>& job);

private:
    void Work();
    void Claim(size_t count, const std::function<void(size_t)>& job);

    std::mutex m_runs; // one run at a time
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    const std::function<void(size_t)>* m_job = nullptr; // the run's, while it lasts
    size_t m_count = 0;
    size_t m_next = 0;     // the next job to claim
    uint64_t m_run = 0;    // counts the runs, so a worker joins each once
    unsigned m_inside = 0; // workers inside a run
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

/// Files a library decodes ahead of their use: Decode(i) runs once for each, on any thread;
/// Keep() runs afterwards on the thread that uses the library and stores what decoded.
class DecodeBatch {
public:
    virtual ~DecodeBatch() = default;
    virtual size_t Count() const = 0;
    virtual void Decode(size_t i) = 0;
    virtual void Keep() = 0;
};

/// The batches' files decoded together on the pool, then each batch's Keep, in the order given.
void DecodeTogether(const std::vector<std::unique_ptr<DecodeBatch>>& batches, JobPool& pool);

} // namespace sl
