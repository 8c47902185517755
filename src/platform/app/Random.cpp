#include "platform/app/Random.h"

#include "platform/app/Engine.h"
#include "platform/base/Log.h"

#include <string_view>

namespace sl {
namespace {

// The engine at work's generator; outside every engine, a fresh unseeded one for this call.
template <class Fn>
auto Draw(Fn&& fn) {
    if (Engine* engine = Engine::Current()) return fn(engine->GetRandom());
    RandomSource neutral;
    return fn(neutral);
}

// The generator whose state is changed, or nullptr with one line outside every engine.
RandomSource* Changed(std::string_view what) {
    if (Engine* engine = Engine::Current()) return &engine->GetRandom();
    Log::Error(std::string("random: ") + std::string(what) +
               " with no engine at work; no generator changes");
    return nullptr;
}

} // namespace

void Random::Seed(uint64_t seed) {
    if (RandomSource* source = Changed("seeded")) source->Seed(seed);
}

Random::State Random::Save() {
    return Draw([](RandomSource& s) { return s.Save(); });
}

void Random::Restore(State state) {
    if (RandomSource* source = Changed("restored")) source->Restore(state);
}

uint32_t Random::NextU32() {
    return Draw([](RandomSource& s) { return s.NextU32(); });
}

float Random::Range(float a, float b) {
    return Draw([&](RandomSource& s) { return s.Range(a, b); });
}

int Random::UpTo(int n) {
    return Draw([&](RandomSource& s) { return s.UpTo(n); });
}

} // namespace sl
