/*
 * Awake sets the order once, and an object without a mesh renderer is left alone.
 */
#include "player/TextMeshDepthHack.h"

#include "platform/render/MeshRenderer.h"

namespace sl {

void TextMeshDepthHack::Awake() {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetSortingOrder(SORTING_ORDER);
}

} // namespace sl
