#include "core/CoreTypes.h"

namespace sl {
void RegisterCoreTypes() {}
} // namespace sl
