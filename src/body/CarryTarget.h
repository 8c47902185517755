#pragma once
// A slot that accepts one carried object of its type: a carrying block that stays in its
// trigger area hands the object over, which is consumed, and the target turns filled.

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class CarryTarget : public Behaviour {
    SL_COMPONENT(CarryTarget, Behaviour)
public:
    /// A target placed below an object of this name counts as filled from the start.
    static inline const std::string TILE_PALETTE_NAME = "Tile Palette";

    static void Describe(TypeBuilder<CarryTarget>& b);

    bool IsFilled() const;
    /// Whether the target stands in the tile palette (its parent is named TILE_PALETTE_NAME).
    bool InTilePalette() const;
    void SetFilled(bool filled);
    const std::string& GetTypeId() const { return m_typeId; }

    void Awake() override;
    void OnTriggerStay(Collider2D& other) override;

    // Level data.
    std::string m_typeId;
    Ref<GameObject> m_filledVisual;
    Ref<GameObject> m_emptyVisual;

private:
    bool m_filled = false;
};

} // namespace sl
