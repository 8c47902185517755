/*
 * Writes the body's part of the trace in two ways. Each body change becomes an event with the
 * block count and the selected cell, written as it happens, while a registered writer adds the
 * counts and the carry targets of the active scene to the state record. Both only read the game
 * objects.
 */
#include "body/BodyTrace.h"

#include "body/BodyBlockManager.h"
#include "body/CarryTarget.h"
#include "core/Utils.h"
#include "platform/app/Trace.h"
#include "platform/scene/Scene.h"

namespace sl {

namespace {

// The selected block's cell: its offset from the root block in whole blocks.
void WriteCell(TraceRecord& r, const BodyBlockManager& manager) {
    const BodyBlock* root = manager.GetRootBlock();
    const BodyBlock* selected = manager.GetSelectedBlock();
    // Without a root or a selection the event keeps its action and block count but has no cell.
    if (!root || !selected) return;
    const Vec2 size = root->GetBlockSize();
    const Vec2 offset = (selected->transform().Position() - root->transform().Position()).XY();
    // Rounding absorbs float error in the positions: an offset of 2.98 with blocks 1 wide gives
    // cell 3. A zero size gives cell 0 instead of a division by zero.
    r.Set("cellX", Utils::RoundToEvenInt(size.x != 0 ? offset.x / size.x : 0));
    r.Set("cellY", Utils::RoundToEvenInt(size.y != 0 ? offset.y / size.y : 0));
}

void WriteState(TraceRecord& r) {
    const Scene* scene = Scene::Active();
    if (!scene) return;
    // Only the first manager found is recorded; a scene without one still lists its targets.
    if (const auto* manager = scene->FindFirst<BodyBlockManager>()) {
        TraceRecord body = r.Child("body");
        body.Set("blocks", manager->GetCurrentBlocks()).Set("maxBlocks", manager->GetMaxBlocks());
    }
    scene->ForEach<CarryTarget>([&](const CarryTarget& target) {
        r.Append("targets")
            .Set("name", target.Name())
            .Set("typeId", target.GetTypeId())
            .Set("filled", target.IsFilled());
    });
}

} // namespace

void TraceBodyChange(const BodyBlockManager& manager, const char* action) {
    if (!Trace::IsOpen()) return;
    Trace::Event("body", [&](TraceRecord& r) {
        r.Set("action", action).Set("blocks", manager.GetCurrentBlocks());
        WriteCell(r, manager);
    });
}

void AddBodyStateWriter() {
    // Once for the process, however often the types are registered (each test fixture does).
    static const Trace::StateWriterToken writer = Trace::AddStateWriter(&WriteState);
}

} // namespace sl
