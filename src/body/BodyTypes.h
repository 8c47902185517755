#pragma once
// Makes the body's component classes known to the scene loader by name, and adds the body's
// part of the trace's final state.

namespace sl {
void RegisterBodyTypes();
}
