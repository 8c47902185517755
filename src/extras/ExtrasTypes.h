#pragma once
// Makes the extras' components known to the loader, and adds them to each run at its start.

namespace sl {

void RegisterExtrasTypes();

} // namespace sl
