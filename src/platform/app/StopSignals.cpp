/*
 * The handler does no more than raise a flag of a type it may write, and nothing lowers it, so one
 * signal counts for good.
 */
#include "platform/app/StopSignals.h"

#include <csignal>

namespace sl {
namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int) {
    g_stop = 1;
}

} // namespace

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalled() {
    return g_stop != 0;
}

} // namespace sl
