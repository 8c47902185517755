/*
 * Makes two one-off adjustments, to a hinge on Start and to a mesh renderer's sorting order on
 * Awake, each skipped when the object lacks that component, and registers the fields of the
 * sprite-animation import settings under their level data names.
 */
#include "player/LevelSettings.h"

#include "platform/physics/HingeJoint2D.h"
#include "platform/render/MeshRenderer.h"

namespace sl {

void RestoreAnchor::Start() {
    if (HingeJoint2D* hinge = GetComponent<HingeJoint2D>())
        hinge->SetAutoConfigureConnectedAnchor(false);
}

void TextMeshDepthHack::Awake() {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetSortingOrder(SORTING_ORDER);
}

void AnimImport::Describe(TypeBuilder<AnimImport>& b) {
    b.Field("m_animations", &AnimImport::m_animations)
        .Field("m_packingTag", &AnimImport::m_packingTag)
        .Field("m_sourcePSD", &AnimImport::m_sourcePSD)
        .Field("m_sourceDirectory", &AnimImport::m_sourceDirectory)
        .Field("m_deleteImportedPngs", &AnimImport::m_deleteImportedPngs)
        .Field("m_spriteDirectory", &AnimImport::m_spriteDirectory);
}

} // namespace sl
