#pragma once
// SIGINT and SIGTERM in a headless run: they end the run at the end of the frame, as a quit
// would, so the trace is complete and the recording written. (A window gets them from SDL as
// a quit event.) The flag a handler may set is process-wide by nature.

namespace sl {

/// Installs the handlers for the rest of the process.
void CatchStopSignals();
/// Whether one of the signals came since CatchStopSignals.
bool StopSignalled();

} // namespace sl
