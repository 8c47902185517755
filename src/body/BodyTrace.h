#pragma once
// What the body adds to the trace: a `body` event per growth and removal, and the block count,
// maximum and carry targets in the final `state`.

namespace sl {

class BodyBlockManager;

/// `action` is "grow" or "remove".
void TraceBodyChange(const BodyBlockManager& manager, const char* action);
/// Adds the body's part of the final state, once for the process: a repeated call adds nothing.
void AddBodyStateWriter();

} // namespace sl
