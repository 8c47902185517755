#include "player/PlayerTrace.h"

#include "platform/app/Trace.h"
#include "platform/scene/Scene.h"
#include "player/Player.h"

namespace sl {

namespace {

void WriteState(TraceRecord& r) {
    const Scene* scene = Scene::Active();
    const Player* player = scene ? scene->FindFirst<Player>() : nullptr;
    if (!player) return;
    const Vec3 p = player->transform().Position();
    TraceRecord out = r.Child("player");
    out.Set("x", static_cast<double>(p.x))
        .Set("y", static_cast<double>(p.y))
        .Set("crouching", player->IsCrouching())
        .Set("dead", player->IsDead())
        .Set("won", player->HasWon());
}

} // namespace

void AddPlayerStateWriter() {
    // Once for the process, however often the types are registered (each test fixture does).
    static const Trace::StateWriterToken writer = Trace::AddStateWriter(&WriteState);
}

} // namespace sl
