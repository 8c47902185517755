#pragma once
// Layer numbers and masks by layer name, from the running physics world's settings (the
// default names when no world runs). A mask has bit n set for layer n.

#include <initializer_list>
#include <string>
#include <string_view>

namespace sl {

class LayerMask {
public:
    static constexpr int kEverything = -1;

    /// The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty for an unnamed or invalid one.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
};

} // namespace sl
