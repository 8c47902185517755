// Drawing and animation components read from a scene file, through the engine's loader.

#include "render/RenderFixture.h"

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/app/PlatformTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/TextLabel.h"

namespace sl::test {
namespace {

// Each test writes its own level.json into the scratch assets folder and loads it into the engine
// below. The objects under test therefore live in the engine's scene, not in the `scene` member
// that the base fixture builds.
class LevelData : public RenderFixture {
protected:
    LevelData() {
        RegisterPlatformTypes();
        WriteSheet("red", 8, 8, kRed, kRed);
        // The base fixture creates only the sprites folder. An ofstream makes no directories, so
        // without this the controller file below would silently not be written.
        std::filesystem::create_directories(m_assets + "/anim");
        // Alpha falls in a line from 1 at 0 s to 0 at 2 s, so at time t it is 1 - t/2.
        WriteFile("anim/blink.controller.json", R"({"layers": [{"states": {
            "Blink": {"clip": {"length": 2, "tracks": [
                {"property": "alpha", "keys": [[0, 1], [2, 0]]}]}}}}]})");
    }
    bool Load(const std::string& json, std::string* error = nullptr) {
        WriteFile("level.json", json);
        return engine.LoadSceneFile(m_assets + "/level.json", error);
    }
    // Searches the engine's scene by object name and gives null when there is no such object, so
    // callers assert on the result before using it.
    template <class T>
    T* Find(const char* object) {
        GameObject* o = engine.GetScene().FindObject(object);
        return o ? o->GetComponent<T>() : nullptr;
    }

    Engine engine;
};

TEST_F(LevelData, ComponentsReadTheirFields) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Box", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/red.png", "sortingOrder": 3,
         "color": [1, 1, 1, 0.5], "flipX": true},
        {"type": "Animator", "controller": "anim/blink.controller.json"}]},
      {"name": "Label", "components": [
        {"type": "TextLabel", "text": "Two\nlines", "fontSize": 12, "alignment": 1, "anchor": 4},
        {"type": "MeshRenderer", "sortingOrder": -9}]},
      {"name": "Sparks", "components": [
        {"type": "ParticleSystem", "emissionRate": 0, "bursts": [{"time": 0, "count": 3}],
         "worldSpace": false, "startLifetime": [0.5, 1]},
        {"type": "ParticleSystemRenderer", "enabled": false}]}]})"));
    SpriteRenderer* box = Find<SpriteRenderer>("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetSprite(), Sprite::Load("sprites/red.png"));
    EXPECT_EQ(box->SortingOrder(), 3);
    EXPECT_FLOAT_EQ(box->GetColor().a, 0.5f);
    EXPECT_TRUE(box->FlipX());
    Animator* animator = Find<Animator>("Box");
    ASSERT_TRUE(animator && animator->Controller());
    EXPECT_EQ(animator->CurrentStateName(), "Blink");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(), 2);
    // Two frames of a quarter second bring the clip to 0.5 s, where alpha is 1 - 0.5/2 = 0.75. The
    // file's own colour has alpha 0.5, so 0.75 can only come from the animator.
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_NEAR(box->GetColor().a, 0.75f, 1e-4); // the clip drives the renderer

    TextLabel* label = Find<TextLabel>("Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text(), "Two\nlines");
    // The file stores anchor and alignment as plain numbers: 4 must read as MiddleCenter and 1 as
    // Center. Renumbering either enum would change what scene files mean.
    EXPECT_EQ(label->Anchor(), TextAnchor::MiddleCenter);
    EXPECT_EQ(label->Alignment(), TextAlignment::Center);
    EXPECT_EQ(Find<MeshRenderer>("Label")->SortingOrder(), -9);

    ParticleSystem* sparks = Find<ParticleSystem>("Sparks");
    ASSERT_TRUE(sparks);
    EXPECT_FALSE(sparks->WorldSpace());
    ASSERT_EQ(sparks->bursts.size(), 1u);
    EXPECT_EQ(sparks->bursts[0].count, 3);
    // The emission rate is 0, so all three particles come from the burst. The 0.5 s of frames run
    // above is no longer than the shortest startLifetime, so none has expired.
    EXPECT_EQ(sparks->ParticleCount(), 3); // played on load, burst at once
    EXPECT_FALSE(Find<ParticleSystemRenderer>("Sparks")->Enabled());
}

TEST_F(LevelData, BadReferencesFailOrFallBackWithOneLine) {
    std::string error;
    // A sprite path that climbs out of the assets folder fails the whole load, unlike a missing
    // file further down.
    EXPECT_FALSE(Load(R"({"objects": [{"name": "Box", "components": [
        {"type": "SpriteRenderer", "sprite": "../secret.png"}]}]})",
                      &error));
    // The message leads to the exact spot: scene file, object name, then the component's index and
    // field.
    EXPECT_NE(error.find("level.json: Box: components[0].sprite"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // A sprite file that is missing is no load error: a placeholder stands in.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Box", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/gone.png"},
        {"type": "Animator", "controller": "anim/gone.controller.json"}]}]})",
                     &error))
        << error;
    EXPECT_TRUE(Find<SpriteRenderer>("Box")->GetSprite().IsPlaceholder());
    EXPECT_EQ(Find<Animator>("Box")->Controller(), nullptr);
}

} // namespace
} // namespace sl::test
