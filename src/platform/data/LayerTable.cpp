/*
 * Fills the layer names and finds a layer's number by name.
 */
#include "platform/data/LayerTable.h"

namespace sl {

LayerTable::LayerTable() {
    static constexpr const char* kDefaults[] = {
        "Default",  "TransparentFX", "Ignore Raycast", "Builtin3",  "Water",   "GUI",    "Builtin6",
        "Builtin7", "Ground",        "Player",         "Carryable", "Trigger", "NoPause"};
    // "Ground" lands on layer 8; layers 13 to 31 keep empty strings.
    for (size_t i = 0; i < std::size(kDefaults); ++i)
        m_names[i] = kDefaults[i];
}

int LayerTable::Find(std::string_view name) const {
    // Without this, an empty name would match the first unnamed layer, 13 by default.
    if (name.empty()) return -1;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return static_cast<int>(i);
    return -1;
}

const LayerTable& LayerTable::Defaults() {
    static const LayerTable table;
    return table;
}

} // namespace sl
