/*
 * Claims the driver for one job per process with an atomic flag, then claims the engine through
 * the linked begin call; the destructor undoes only what the constructor took.
 */
#include "job_guard.h"

#include <atomic>

#include "neighbour_links.h"

namespace {

// Whether a job of the process is going on.
std::atomic<bool> g_jobRunning{false};

}  // namespace

JobGuard::JobGuard() {
    if (g_jobRunning.exchange(true, std::memory_order_acquire)) return;
    const UlvaneLinks& links = Links();
    if (links.beginEngineJob) {
        if (links.beginEngineJob() != 0) {
            // When the engine refuses, the flag is freed, so this guard reads false and later jobs
            // may try again.
            g_jobRunning.store(false, std::memory_order_release);
            return;
        }
        m_engine = true;
    }
    m_job = true;
}

JobGuard::~JobGuard() {
    if (!m_job) return;
    if (m_engine && Links().endEngineJob) Links().endEngineJob();
    g_jobRunning.store(false, std::memory_order_release);
}
