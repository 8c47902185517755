/*
 * Writes menu events to the trace, dropping a line equal to the last one reported.
 */
#include "core/MenuTrace.h"

#include "platform/app/Trace.h"

namespace sl {

void MenuTrace::Report(std::string_view menu, const std::string& chosen) {
    if (chosen == m_last) return;
    m_last = chosen;
    Trace::Event("menu", [&](TraceRecord& r) { r.Set("menu", menu).Set("line", chosen); });
}

void MenuTrace::Closed(std::string_view menu) {
    // Forgetting the last line lets a menu reopened on the same line report it again.
    m_last.clear();
    Trace::Event("menu", [&](TraceRecord& r) { r.Set("menu", menu).Set("closed", true); });
}

} // namespace sl
