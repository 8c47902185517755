// A level read from a scene file, as the game reads one: the body grows into a cake, which
// climbs onto the block that touched it, and the plate under that block takes it; the head's
// face keeps its phase across blocks; the HUD mirrors the body, fades, shows the death popup
// and quits on a long Escape.

#include "audio/AudioTypes.h"
#include "body/BodyFixture.h"
#include "body/BodyTypes.h"
#include "body/CarryTarget.h"
#include "body/Carryable.h"
#include "body/HUD.h"
#include "core/CoreTypes.h"
#include "extras/SystemMain.h"
#include "platform/app/Trace.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteLibrary.h"

#include <cmath>

using namespace sl;
using D = eBlockDirection;

namespace {

// Loads a scene file into a real engine with physics and input, and runs it frame by frame to
// check how body, cake, plate, face and HUD work together. Button and key events go in through
// Script, while other steps call the body or the HUD directly. Results are read from the
// components, from the captured trace and from the log lines collected by the sink. The engine is
// built before the scene reference, physics world and input system that depend on it.
class Level : public testing::Test {
protected:
    Level() {
        // Types, sprite root, modules and log sink are in place before the scene file is loaded,
        // so the load can draw on them and its log lines are captured.
        RegisterCoreTypes();
        RegisterAudioTypes();
        RegisterBodyTypes();
        TypeInfo::Register(SystemMain::StaticType());
        SpriteLibrary::SetRoot(SL_FIXTURES_DIR "/body/assets");
        engine.AddModule(world);
        engine.AddModule(input);
        Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
        std::string error;
        if (!engine.LoadSceneFile(SL_FIXTURES_DIR "/body/face_level.json", &error))
            ADD_FAILURE() << error;
        // A failed load is reported above without ending the constructor, so these pointers can be
        // null. The tests assert the ones they need before using them.
        body = scene.FindFirst<BodyBlockManager>();
        hud = scene.FindFirst<HUD>();
        plate = scene.FindFirst<CarryTarget>();
    }
    // The sink captures this fixture and writes into its log, so it has to be removed before the
    // members are destroyed.
    ~Level() override { Log::SetSink({}); }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(dt);
    }
    // Queues one event. A button scripted down stays held over the following frames until a
    // matching up event is queued.
    void Script(InputEvent::Kind kind, const std::string& name) {
        input.QueueScript({{0, kind, name, 0, false}});
    }
    Animator* FaceOf(BodyBlock& b) const { return b.m_animator.Get(); }
    // A child that was not found counts as not shown, so a lookup result can be passed in
    // directly.
    static bool Active(Transform* t) { return t && t->gameObject().ActiveSelf(); }

    sl::test::TraceCapture trace;
    Engine engine;
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
    InputSystem input{engine, Bindings::Defaults(), false};
    std::vector<std::string> log;
    BodyBlockManager* body = nullptr;
    HUD* hud = nullptr;
    CarryTarget* plate = nullptr;
};

} // namespace

TEST_F(Level, GrowingIntoTheCakeCarriesItOntoThePlate) {
    ASSERT_TRUE(body && plate);
    Frames(10);
    EXPECT_FALSE(plate->IsFilled());
    Script(InputEvent::Kind::ButtonDown, "ExpandRight");
    // Holding the button for 20 frames covers the growths in frames 1, 7 and 13, which take the
    // body from one block to its four.
    Frames(20);
    EXPECT_TRUE(plate->IsFilled());
    EXPECT_TRUE(plate->m_filledVisual->ActiveSelf());
    EXPECT_FALSE(plate->m_emptyVisual->ActiveSelf());
    // The plate is filled already, but the cake is looked up one frame later, when its removal has
    // had time to finish.
    Frames(1);
    EXPECT_EQ(scene.FindObject("Cake"), nullptr) << "the plate swallowed it";
    EXPECT_EQ(trace.Count("body", "\"action\":\"grow\""), 3);
    EXPECT_EQ(trace.Count("body", "\"blocks\":4,\"cellX\":3,\"cellY\":0"), 1);
}

// Each fixture registers the types again, as a second one in the same process would: the final
// state still lists each target once.
TEST_F(Level, TheFinalStateListsThePlateOnceThoughTheTypesAreRegisteredAgain) {
    ASSERT_TRUE(plate);
    // Comes on top of the registration in the fixture's constructor, so the types are registered
    // at least twice when the state is written.
    RegisterBodyTypes();
    {
        // WriteState takes no engine, so the scope names the one to report on, and the braces end
        // it right after the call.
        const Engine::Scope scope(engine);
        Trace::WriteState();
    }
    const std::vector<std::string> states = trace.Of("state");
    ASSERT_EQ(states.size(), 1u);
    const std::string entry = "{\"name\":\"" + plate->Name() + "\"";
    int entries = 0;
    // Each search resumes one character past the last hit, so a second entry for the same plate
    // would be counted.
    for (size_t at = states[0].find(entry); at != std::string::npos;
         at = states[0].find(entry, at + 1))
        ++entries;
    EXPECT_EQ(entries, 1) << states[0];
}

TEST_F(Level, EveryPickupAndHandOverPlaysThePickupState) {
    ASSERT_TRUE(body && plate);
    // Without the plate nothing takes the cake off the block, so it stays carried for the rest of
    // the test.
    scene.Destroy(plate->gameObject());
    Frames(2);
    auto* cake = scene.FindFirst<Carryable>();
    ASSERT_NE(cake, nullptr);
    Animator* look = cake->GetComponent<Animator>();
    EXPECT_EQ(look->CurrentStateName(), "Still");
    Script(InputEvent::Kind::ButtonDown, "ExpandRight");
    // Nine frames cover the growths in frames 1 and 7, and the release comes before the third.
    Frames(9);
    Script(InputEvent::Kind::ButtonUp, "ExpandRight");
    Frames(30);
    ASSERT_TRUE(cake->IsCarrying());
    EXPECT_EQ(look->CurrentStateName(), "Pickup");
    // The state has to be well under way here, or the zero after the hand-over would not prove a
    // restart.
    EXPECT_GT(look->NormalizedTime(), 0.4f);
    BodyBlock* carrier = body->GetSelectedBlock();
    ASSERT_EQ(carrier->GetCarryable(), cake);
    // A direct call with no frame after it, so the restarted state is still at exactly 0.
    ASSERT_TRUE(body->Expand(D::Up));
    EXPECT_EQ(body->GetSelectedBlock()->GetCarryable(), cake) << "it climbed onto the new block";
    EXPECT_EQ(look->NormalizedTime(), 0) << "the hand-over plays the state again";
}

TEST_F(Level, TheFaceKeepsItsPhaseWhenTheHeadMovesToANewBlock) {
    ASSERT_TRUE(body);
    Frames(2);
    ASSERT_TRUE(body->Expand(D::Up));
    BodyBlock* first = body->GetSelectedBlock();
    EXPECT_TRUE(FaceOf(*first)->Enabled());
    EXPECT_FALSE(FaceOf(*body->GetRootBlock())->Enabled()) << "only the head's face plays";
    // Long enough to bring the face's timer to about 1.33 s, so a face that simply restarted at 0
    // would be noticed.
    Frames(80);
    const float timer = body->GetFaceIdleTimer();
    ASSERT_TRUE(body->Expand(D::Up));
    BodyBlock* head = body->GetSelectedBlock();
    ASSERT_NE(head, first);
    EXPECT_FALSE(FaceOf(*first)->Enabled());
    EXPECT_EQ(FaceOf(*head)->CurrentStateName(), "HeadIdle");
    // The phase is what remains of the timer after whole 2 s loops, divided by the loop length:
    // 1.33 s gives about 0.67, and 5 s leaves 1 s and gives 0.5.
    EXPECT_NEAR(FaceOf(*head)->NormalizedTime(), std::fmod(timer, 2.0f) / 2.0f, 1e-4f);

    // With L = 2 s and a timer of 5 s the face starts half-way; a debug build says so.
    log.clear();
    head->SetSprite(body->m_spriteHead, D::Up, true, 5.0f);
    EXPECT_NEAR(FaceOf(*head)->NormalizedTime(), 0.5f, 1e-5f);
    EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
    // The debug flag is not tied to this fixture, so it is switched back right after the one call
    // that should log.
    Log::SetDebugBuild(true);
    head->SetSprite(body->m_spriteHead, D::Up, true, 5.0f);
    Log::SetDebugBuild(false);
    EXPECT_EQ(log, (std::vector<std::string>{"playing with length 2, timer 5, normalised 0.5"}));
}

TEST_F(Level, HudPiecesFollowTheMaximumAndTheBlockCount) {
    ASSERT_TRUE(hud && body);
    // There is one piece for each block above the first, and the full ones number the maximum less
    // the current blocks: 5 and 2 give four pieces, three of them full. A maximum of 1 still keeps
    // one piece, with both its children hidden, and 0 leaves none.
    struct Case {
        int maxBlocks, blocks;
        std::string full, empty; // per piece: 1 shown, 0 hidden
    };
    for (const Case& c : {Case{4, 1, "111", "111"}, Case{4, 4, "000", "111"}, Case{2, 1, "1", "1"},
                          Case{2, 2, "0", "1"}, Case{1, 1, "0", "0"}, Case{5, 2, "1110", "1111"}}) {
        SCOPED_TRACE(testing::Message() << c.maxBlocks << " / " << c.blocks);
        // The maximum comes first because it sets the number of pieces that the block count then
        // fills. One HUD goes through all the cases, so its pieces must both shrink and grow.
        hud->SetMaxBlocks(c.maxBlocks);
        hud->SetCurrentBlocks(c.blocks, c.maxBlocks);
        std::string full, empty;
        for (const Ref<GameObject>& piece : hud->GetPieces()) {
            EXPECT_EQ(piece->transform().Parent(), &hud->m_blockIndicator->transform());
            full += Active(piece->transform().FindChild("Full")) ? '1' : '0';
            empty += Active(piece->transform().FindChild("Empty")) ? '1' : '0';
        }
        EXPECT_EQ(full, c.full);
        EXPECT_EQ(empty, c.empty);
    }
    hud->SetMaxBlocks(0);
    EXPECT_TRUE(hud->GetPieces().empty());
}

TEST_F(Level, HudMirrorsTheBodyAndARaisedMaximumAppendsAPiece) {
    ASSERT_TRUE(hud && body);
    Frames(1);
    ASSERT_EQ(hud->GetPieces().size(), 3u);
    const std::vector<Ref<GameObject>> before = hud->GetPieces();
    ASSERT_TRUE(body->Expand(D::Up));
    body->IncreaseMaxBlocks();
    Frames(1);
    ASSERT_EQ(hud->GetPieces().size(), 4u);
    // The first three entries must be the very same objects, which shows that the raised maximum
    // appended a piece instead of rebuilding the row. The size check above keeps the comparison in
    // range.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), hud->GetPieces().begin()));
    std::string full;
    for (const Ref<GameObject>& piece : hud->GetPieces())
        full += Active(piece->transform().FindChild("Full")) ? '1' : '0';
    EXPECT_EQ(full, "1110");
}

TEST_F(Level, HudFadesOutAtOnceWhenAskedAndFadesInOnRequest) {
    ASSERT_TRUE(hud);
    Animator* fade = hud->m_fadeAnimator.Get();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->gameObject().ActiveSelf()) << "the overlay's object is shown";
    // No frame has run since the load, and none runs between the calls below, so each state change
    // must happen within the call itself.
    EXPECT_EQ(fade->CurrentStateName(), "ToOut");
    hud->SetFade(true);
    EXPECT_EQ(fade->CurrentStateName(), "ToIn");
    hud->SetFade(false);
    EXPECT_EQ(fade->CurrentStateName(), "ToOut");
}

TEST_F(Level, DeathPopupShowsAndNotifiesOncePerCall) {
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->m_deathPopup->ActiveSelf());
    hud->ShowDeathPopup();
    EXPECT_TRUE(hud->m_deathPopup->ActiveSelf());
    hud->ShowDeathPopup();
    // The second call finds the popup already shown and still notifies, so the count follows the
    // calls and not the change of visibility.
    EXPECT_EQ(trace.Count("notify", "\"name\":\"ShowDie\""), 2);
}

TEST_F(Level, EscapeHeldPastOneAndAHalfSecondsQuits) {
    ASSERT_TRUE(hud);
    Script(InputEvent::Kind::KeyDown, "Escape");
    // Steps of 0.25 s add up without rounding error: 5 steps are 1.25 s and 6 are exactly 1.5 s,
    // so the limit can be tested on the point. The seventh step, at 1.75 s, is the first one past
    // it.
    Frames(5, 0.25);
    EXPECT_TRUE(hud->m_holdEscToQuit->ActiveSelf());
    Script(InputEvent::Kind::KeyUp, "Escape");
    Frames(1, 0.25);
    EXPECT_FALSE(hud->m_holdEscToQuit->ActiveSelf()) << "released at 1.25 s";
    // The release resets the time, so the second hold starts from zero and does not inherit the
    // 1.25 s.
    EXPECT_EQ(hud->GetEscHeldTime(), 0);
    Script(InputEvent::Kind::KeyDown, "Escape");
    Frames(6, 0.25);
    EXPECT_FALSE(engine.QuitRequested()) << "1.5 s exactly is not past 1.5 s";
    Frames(1, 0.25);
    EXPECT_TRUE(engine.QuitRequested());
}
