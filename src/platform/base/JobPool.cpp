#include "platform/base/JobPool.h"

#include <algorithm>
#include <system_error>

namespace sl {

unsigned LoadThreads() {
#ifdef __EMSCRIPTEN__
    return 1;
#else
    constexpr unsigned kMostThreads = 4;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
#endif
}

JobPool::JobPool(unsigned threads) {
#ifndef __EMSCRIPTEN__
    try {
        for (unsigned i = 1; i < threads; ++i)
            m_workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones made and the caller's do the work.
    }
#else
    static_cast<void>(threads);
#endif
}

JobPool::~JobPool() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void JobPool::Claim(size_t count, const std::function<void(size_t)>& job) {
    for (;;) {
        size_t i;
        {
            const std::lock_guard lock(m_mutex);
            if (m_next >= count) return;
            i = m_next++;
        }
        job(i);
    }
}

// A worker joins each run once, with the run's job and count as they were when it joined:
// they change only when no worker is inside a run.
void JobPool::Work() {
    uint64_t joined = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_run != joined; });
        if (m_stop) return;
        joined = m_run;
        const std::function<void(size_t)>* job = m_job;
        if (!job) continue; // woken after the run had ended
        const size_t count = m_count;
        ++m_inside;
        lock.unlock();
        Claim(count, *job);
        lock.lock();
        if (--m_inside == 0) m_idle.notify_all();
    }
}

void JobPool::Run(size_t count, const std::function<void(size_t)>& job) {
    const std::lock_guard run(m_runs);
    {
        std::unique_lock lock(m_mutex);
        m_job = &job;
        m_count = count;
        m_next = 0;
        ++m_run;
    }
    if (!m_workers.empty() && count > 1) m_wake.notify_all();
    Claim(count, job);
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [&] { return m_inside == 0; });
    m_job = nullptr;
}

void DecodeTogether(const std::vector<std::unique_ptr<DecodeBatch>>& batches, JobPool& pool) {
    std::vector<std::pair<size_t, size_t>> files; // (batch, file): every batch's files in turn
    for (size_t b = 0; b < batches.size(); ++b)
        for (size_t i = 0; i < batches[b]->Count(); ++i)
            files.emplace_back(b, i);
    pool.Run(files.size(), [&](size_t n) { batches[files[n].first]->Decode(files[n].second); });
    for (const auto& batch : batches)
        batch->Keep();
}

} // namespace sl
