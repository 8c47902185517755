#pragma once
// The names of the 32 object layers; the index is the layer number. Level data names layers,
// the engine stores numbers.

#include <array>
#include <string>
#include <string_view>

namespace sl {

class LayerTable {
public:
    static constexpr int kCount = 32;

    /// The engine's default names: layers 0..12 are named, the rest unnamed.
    LayerTable();

    const std::string& Name(int layer) const { return m_names.at(static_cast<size_t>(layer)); }
    void SetName(int layer, std::string name) {
        m_names.at(static_cast<size_t>(layer)) = std::move(name);
    }
    /// The layer with that name, or -1; an empty name finds nothing.
    int Find(std::string_view name) const;

    static const LayerTable& Defaults();

private:
    std::array<std::string, kCount> m_names;
};

} // namespace sl
