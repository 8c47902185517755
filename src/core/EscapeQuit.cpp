/*
 * Registers the hint reference as a field under the name m_hint.
 */
#include "core/EscapeQuit.h"

namespace sl {

void EscapeQuit::Describe(TypeBuilder<EscapeQuit>& b) {
    b.Field("m_hint", &EscapeQuit::m_hint);
}

} // namespace sl
