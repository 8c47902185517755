#pragma once
// SIGINT and SIGTERM in a play, headless or windowed: they end the run at the end of the frame,
// as a quit would, so the trace is complete and the recording written. Caught before SDL
// starts, so SDL leaves them to us, and a signal during the start-up waits for the first frame.
// The flag a handler may set is process-wide by nature.

namespace sl {

/// Installs the handlers for the rest of the process.
void CatchStopSignals();
/// Whether one of the signals came since CatchStopSignals.
bool StopSignalled();

} // namespace sl
