#include "player/SystemGame.h"

#include "core/SystemTime.h"
#include "platform/app/Random.h"
#include "platform/math/Angle.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
// Ambient objects appear within one view width or height around the view.
constexpr float SPAWN_VIEWPORT_MIN = -1;
constexpr float SPAWN_VIEWPORT_MAX = 2;
// The most copies of one ambient effect made before the level starts.
constexpr int kMostPooledAhead = 64;

// An entry spawns when the scene clock crosses a multiple of its period. A fixed period spawns
// once a period, so at most a life over the period, and one, are alive at once. A period drawn
// anew after each spawn makes the next follow by a share of the new period: half of it on
// average, and it is at least the range's minimum, so twice a life over that minimum is the
// most alive on average; one more is made. Beyond these the pool grows as it must. An effect
// that never ends by itself, or a period that is no time, has none made ahead.
int CopiesAhead(const ParticleEffect& effect, const MinMaxRange& frequency) {
    const double life = effect.LongestPlay(), period = frequency.Min();
    if (!std::isfinite(life) || !(period > 0)) return 0;
    const bool fixed = frequency.Max() == frequency.Min();
    const double most = fixed ? std::floor(life / period) + 1 : std::ceil(2 * life / period) + 1;
    return static_cast<int>(std::min(most, double{kMostPooledAhead}));
}

} // namespace

void SystemGame::OceanParticle::DescribeFields(FieldSet<OceanParticle>& f) {
    f.Add("m_template", &OceanParticle::m_template).Add("m_frequency", &OceanParticle::m_frequency);
}

void SystemGame::Describe(TypeBuilder<SystemGame>& b) {
    b.Field("m_gameCamera", &SystemGame::m_gameCamera)
        .Field("m_windSpeed", &SystemGame::m_windSpeed)
        .Field("m_windAngle", &SystemGame::m_windAngle)
        .Field("m_particles", &SystemGame::m_particles)
        .Spawns("m_particles", [](const SystemGame& game, std::vector<const GameObject*>& out) {
            for (const OceanParticle& p : game.m_particles)
                out.push_back(p.m_template.Get());
        });
}

float SystemGame::GetWindSpeed() {
    const SystemGame* game = Get();
    return game ? game->m_windSpeed : 0;
}

float SystemGame::GetWindAngle() {
    const SystemGame* game = Get();
    return game ? game->m_windAngle : 0;
}

Vec2 SystemGame::GetWindVelocity() {
    const SystemGame* game = Get();
    return game ? game->m_windVelocity : Vec2{};
}

Camera* SystemGame::GetGameCamera() {
    const SystemGame* game = Get();
    return game ? game->m_gameCamera.Get() : nullptr;
}

void SystemGame::Start() {
    UpdateWind();
    FillPool();
}

void SystemGame::FillPool() {
    for (const OceanParticle& entry : m_particles) {
        GameObject* templ = entry.m_template.Get();
        const auto* effect = templ ? templ->GetComponent<ParticleEffect>() : nullptr;
        if (!effect) continue;
        const int ahead = CopiesAhead(*effect, entry.m_frequency);
        for (int i = 0; i < ahead; ++i) {
            GameObject& copy = gameObject().GetScene().Clone(*templ);
            auto* parked = copy.GetComponent<ParticleEffect>();
            parked->Park();
            m_pool.push_back({parked, templ});
            copy.transform().SetParent(&transform(), true);
        }
    }
}

void SystemGame::UpdateWind() {
    const float a = Radians(m_windAngle);
    m_windVelocity = {m_windSpeed * std::cos(a), m_windSpeed * std::sin(a)};
}

void SystemGame::Update() {
    UpdateWind();
    for (OceanParticle& entry : m_particles) {
        GameObject* templ = entry.m_template.Get();
        if (!SystemTime::TimePassed(entry.m_frequency.Value()) || !templ) continue;
        Spawn(*templ);
        entry.m_frequency.Randomise();
    }
}

void SystemGame::Spawn(GameObject& templ) {
    const Camera* camera = m_gameCamera.Get();
    const float u = Random::Range(SPAWN_VIEWPORT_MIN, SPAWN_VIEWPORT_MAX);
    const float v = Random::Range(SPAWN_VIEWPORT_MIN, SPAWN_VIEWPORT_MAX);
    // Without a camera (which the level must set) the viewport point stands for itself.
    const Vec3 at = camera ? camera->ViewportToWorldPoint({u, v, 0}) : Vec3{u, v, 0};
    GameObject& spawned = Take(templ);
    spawned.transform().SetPosition(at);
    spawned.transform().SetRotation(0);
    if (spawned.transform().Parent() != &transform())
        spawned.transform().SetParent(&transform(), true);
}

GameObject& SystemGame::Take(GameObject& templ) {
    for (const Pooled& p : m_pool) {
        ParticleEffect* effect = p.effect.Get();
        if (!effect || !effect->IsFree() || p.from.Get() != &templ) continue;
        effect->Restart();
        return effect->gameObject();
    }
    GameObject& clone = gameObject().GetScene().Clone(templ);
    auto* effect = clone.GetComponent<ParticleEffect>();
    if (effect && effect->m_destroyAutomatically) {
        effect->SetPooled(true);
        m_pool.push_back({effect, &templ});
    }
    return clone;
}

} // namespace sl
