#pragma once
// Small level components that fix display matters or only carry settings for the level
// editor: the hinge anchor restore, the text depth fix, tile settings, the per-level script
// and the sprite-animation import settings.

#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace sl {

/// Keeps the connected anchor of the 2D hinge on its object as the level data stores it.
class RestoreAnchor : public Behaviour {
    SL_COMPONENT(RestoreAnchor, Behaviour)
public:
    void Start() override;

    Vec2 m_originalAnchorConstraint{}; // kept for the level data; nothing reads it
};

/// Draws the text mesh on its object at a fixed sorting order.
class TextMeshDepthHack : public Behaviour {
    SL_COMPONENT(TextMeshDepthHack, Behaviour)
public:
    static constexpr int SORTING_ORDER = -9;
    void Awake() override;
};

/// Settings of a level tile, used only while a level is built.
class Tile : public Behaviour {
    SL_COMPONENT(Tile, Behaviour)
public:
    static void Describe(TypeBuilder<Tile>& b) {
        b.Field("m_tilePaintingEnabled", &Tile::m_tilePaintingEnabled).Field("size", &Tile::size);
    }
    bool m_tilePaintingEnabled = false;
    float size = 0;
};

/// An empty per-level component.
class LevelScript : public Behaviour {
    SL_COMPONENT(LevelScript, Behaviour)
};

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
