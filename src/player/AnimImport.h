#pragma once
// The level editor's sprite-animation import settings, carried by the level data.

#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace sl {

/// Settings of the level editor's sprite-animation import; not read while the game runs.
class AnimImport : public Behaviour {
    SL_COMPONENT(AnimImport, Behaviour)
public:
    struct AnimImportData {
        std::string m_name;
        int m_firstFrame = 0;
        static void DescribeFields(FieldSet<AnimImportData>& f) {
            f.Add("m_name", &AnimImportData::m_name)
                .Add("m_firstFrame", &AnimImportData::m_firstFrame);
        }
    };
    static void Describe(TypeBuilder<AnimImport>& b);

    std::vector<AnimImportData> m_animations;
    std::string m_packingTag;
    std::string m_sourcePSD;
    std::string m_sourceDirectory;
    bool m_deleteImportedPngs = true;
    std::string m_spriteDirectory = "Sprites";
};

} // namespace sl
