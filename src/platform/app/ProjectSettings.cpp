/*
 * Hands a loaded project's values to the physics settings and to the sound and sprite libraries.
 */
#include "platform/app/ProjectSettings.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/data/Project.h"
#include "platform/render/SpriteLibrary.h"

namespace sl {

PhysicsSettings PhysicsSettingsFor(const Project* project) {
    PhysicsSettings settings;
    if (!project) return settings;
    settings.gravity = project->gravity;
    settings.velocityIterations = project->velocityIterations;
    settings.positionIterations = project->positionIterations;
    // Fills every layer slot, so the project must hold a collision mask for each index below
    // kLayerCount.
    for (int layer = 0; layer < PhysicsSettings::kLayerCount; ++layer) {
        const auto i = static_cast<size_t>(layer);
        settings.layerNames[i] = project->layers.Name(layer);
        settings.collisionMatrix[i] = project->collisionMasks[i];
    }
    return settings;
}

// Belongs before the first scene load, whose clips and sprites are looked up under this root.
void UseProjectAssets(const Project& project) {
    const std::string assets = project.Dir() + "/assets";
    AudioClipLibrary::SetAssetRoot(assets);
    SpriteLibrary::SetRoot(assets);
    SpriteLibrary::SetDefaultPixelsPerUnit(project.pixelsPerUnit);
}

} // namespace sl
