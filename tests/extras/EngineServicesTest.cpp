// Each engine's services are its own: with a second engine that has its own input system,
// level controls and rewind, each engine's scope finds its own, whichever was made last.

#include "extras/ExtrasFixture.h"

#include "extras/LevelRewind.h"

#include <functional>

namespace sl::test {
namespace {

class SecondEngine : public ExtrasScene {
protected:
    struct Service {
        const char* name;
        std::function<const void*(Engine&)> of; // the engine's own instance
        std::function<const void*()> current;   // what the facade finds
    };
    const std::vector<Service> m_services = {
        {"input system", [](Engine& e) { return InputSystem::Of(e.GetScene()); },
         [] { return InputSystem::Current(); }},
        {"level controls", [](Engine& e) { return LevelControls::Of(e.GetScene()); },
         [] { return LevelControls::Current(); }},
        {"rewind", [](Engine& e) { return e.GetScene().GetServices().Get<LevelRewind>(); },
         [] { return LevelRewind::Current(); }},
    };
};

TEST_F(SecondEngine, EachEnginesScopeFindsItsOwnServices) {
    Engine other;
    GameModules otherModules(other, project.get(), Bindings::Defaults(), false, nullptr);
    {
        const Engine::Scope inOther(other);
        LevelControls::Create(other);
    }
    for (const Service& s : m_services) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(s.of(engine), nullptr);
        ASSERT_NE(s.of(other), nullptr);
        EXPECT_NE(s.of(engine), s.of(other));
        EXPECT_EQ(s.current(), s.of(engine)) << "the fixture's scope, the engine made first";
        {
            const Engine::Scope inOther(other);
            EXPECT_EQ(s.current(), s.of(other));
        }
        EXPECT_EQ(s.current(), s.of(engine)) << "back after the other's scope";
    }
}

} // namespace
} // namespace sl::test
