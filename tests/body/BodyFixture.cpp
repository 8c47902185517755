/*
 * Builds the player body the tests act on and offers helpers to put things around it. The
 * constructor makes the player first, then the root block and the template, and last hands them to
 * the manager with arms, cues and sprites, before any frame has run. Positions are counted in
 * cells of kBlock from the origin, where the root block sits. Chain reads the body back by
 * following the blocks' links.
 */
#include "body/BodyFixture.h"

#include "body/Carryable.h"
#include "platform/app/Random.h"
#include "platform/app/Trace.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace sl::test {

BodyScene::BodyScene() {
    // A fixed seed gives each test the same random draws.
    Random::Seed(1);
    scene.CreateObject("Main Camera").AddComponent<AudioListener>();
    SystemAudio& audio = scene.CreateObject("SystemAudio").AddComponent<SystemAudio>();
    // A window of 0 lets the same cue sound again at once, so quick repeated actions in a test are
    // not refused as duplicates.
    audio.m_noDuplicateTime = 0;

    player = &scene.CreateObject("Player");
    player->SetLayer(9);
    player->transform().SetPosition(origin);
    playerBody = &player->AddComponent<Rigidbody2D>();
    // Without gravity and with rotation frozen, the player does not fall or tilt, so the blocks
    // stay lined up with the cells that tests compute from `origin`.
    playerBody->SetGravityScale(0);
    playerBody->SetConstraints(kFreezeRotation);
    GameObject& managerObject = scene.CreateObject("Body", player);
    root = &MakeBlock(scene, "Root", player);
    // The template lives in a scene of its own, so walking the blocks of `scene` does not come
    // across it.
    BodyBlock& blockTemplate = MakeBlock(templates, "Block", nullptr);

    body = &managerObject.AddComponent<BodyBlockManager>();
    body->m_rootBlock = root;
    body->m_blockTemplate = &blockTemplate;
    // A test that needs a longer body raises this itself.
    body->m_maxBlocks = 4;
    body->m_soundExpand = &MakeCue("Expand");
    body->m_soundContract = &MakeCue("Contract");
    body->m_soundOverstretch = &MakeCue("Overstretch");
    // The long arms hang on a hinge to the player; the short ones have none.
    body->m_armRight = &MakeArm("ArmRight", true);
    body->m_armLeft = &MakeArm("ArmLeft", true);
    body->m_armRightShort = &MakeArm("ArmRightShort", false);
    body->m_armLeftShort = &MakeArm("ArmLeftShort", false);
    // The first entry spells out std::pair to give the list its element type. Each pair joins a
    // pointer to a manager field with the sprite name that tests later compare.
    for (auto [field, name] : {std::pair{&BodyBlockManager::m_spriteBody, "Body"},
                               {&BodyBlockManager::m_spriteBodySmallL, "BodySmallL"},
                               {&BodyBlockManager::m_spriteBodySmallR, "BodySmallR"},
                               {&BodyBlockManager::m_spriteBodySmallU, "BodySmallU"},
                               {&BodyBlockManager::m_spriteHead, "Head"},
                               {&BodyBlockManager::m_spriteHeadSmall, "HeadSmall"},
                               {&BodyBlockManager::m_spriteNeck, "Neck"},
                               {&BodyBlockManager::m_spritePantsLR, "PantsLR"},
                               {&BodyBlockManager::m_spritePantsU, "PantsU"}})
        body->*field = NamedSprite(name);
}

BodyScene::~BodyScene() {}

BodyBlock& BodyScene::MakeBlock(Scene& in, const std::string& name, GameObject* parent) {
    GameObject& o = in.CreateObject(name, parent);
    o.SetLayer(9);
    // Puts the block on its parent's centre, which makes the root block cell (0, 0) for
    // CellCentre.
    if (parent) o.transform().SetLocalPosition({});
    auto& block = o.AddComponent<BodyBlock>();
    block.m_size = {kBlock, kBlock};
    o.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
    in.CreateObject("Sprite", &o).AddComponent<SpriteRenderer>();
    // Tests look the corners up by these child names, so the names must match theirs.
    block.m_cornerTopLeft = &in.CreateObject("TL", &o);
    block.m_cornerTopRight = &in.CreateObject("TR", &o);
    block.m_cornerBottomLeft = &in.CreateObject("BL", &o);
    block.m_cornerBottomRight = &in.CreateObject("BR", &o);
    return block;
}

AudioCue& BodyScene::MakeCue(const std::string& name) {
    AudioCue& cue = scene.CreateObject(name).AddComponent<AudioCue>();
    AudioCue::Clip clip;
    // 480 samples at 48000 Hz make a clip of 0.01 s, less than one frame.
    clip.m_sound = std::make_shared<const AudioClip>(name, 48000, 1, std::vector<float>(480, 0.1f));
    cue.m_sounds.push_back(std::move(clip));
    cue.UpdateWeights();
    return cue;
}

Rigidbody2D& BodyScene::MakeArm(const std::string& name, bool hinge) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(origin + Vec3{0, -40, 0});
    auto& arm = o.AddComponent<Rigidbody2D>();
    arm.SetGravityScale(0);
    scene.CreateObject("Upper", &o).AddComponent<SpriteRenderer>();
    scene.CreateObject("Hand", &o).AddComponent<SpriteRenderer>();
    if (hinge) {
        auto& joint = o.AddComponent<HingeJoint2D>();
        joint.SetConnectedBody(playerBody);
        // The anchor has to stay where the manager sets it when it moves an arm; automatic
        // configuration would replace it.
        joint.SetAutoConfigureConnectedAnchor(false);
    }
    return arm;
}

Sprite BodyScene::NamedSprite(const std::string& name) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = name;
    frame->pixels = {0, 0, kBlock, kBlock};
    return Sprite(std::move(frame));
}

Vec2 BodyScene::CellCentre(Vec2 cell) const {
    // With the origin at (0, 96), cell (1, 0) has its centre at (32, 96) and cell (0, -1) at (0,
    // 64).
    return origin.XY() + cell * kBlock;
}

GameObject& BodyScene::GroundAt(Vec2 cell, Vec2 cells) {
    GameObject& o = scene.CreateObject("Ground");
    o.SetLayer(8);
    o.transform().SetPosition(Vec3(CellCentre(cell), 0));
    // The box spreads both ways from the cell's centre: cells (3, 1) at cell (0, -1) cover x from
    // -48 to 48. With no rigid body on the object, it stays static.
    o.AddComponent<BoxCollider2D>().SetSize(cells * kBlock);
    return o;
}

Carryable& BodyScene::LooseCarryable(Vec2 cell, const std::string& typeId) {
    GameObject& o = scene.CreateObject("Cake");
    o.SetLayer(10);
    o.transform().SetPosition(Vec3(CellCentre(cell), 0));
    auto& rigid = o.AddComponent<Rigidbody2D>();
    rigid.SetGravityScale(0);
    o.AddComponent<BoxCollider2D>().SetSize({kBlock * 0.5f, kBlock * 0.5f});
    auto& trigger = o.AddComponent<BoxCollider2D>();
    // At 24 units the trigger reaches past the solid box of 16, so it is touched before the solid
    // box gets in the way.
    trigger.SetSize({kBlock * 0.75f, kBlock * 0.75f});
    trigger.SetIsTrigger(true);
    GameObject& look = scene.CreateObject("Look", &o);
    auto& sprite = look.AddComponent<SpriteRenderer>();
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = "Cake";
    frame->pixels = {0, 0, 16, 16};
    sprite.SetSprite(Sprite(std::move(frame)));
    auto& c = o.AddComponent<Carryable>();
    c.m_typeId = typeId;
    // The object has two box colliders, so the trigger is named here and not left to a lookup by
    // type.
    c.m_triggerCollision = &trigger;
    return c;
}

std::vector<BodyBlock*> BodyScene::Chain() const {
    std::vector<BodyBlock*> out;
    // The last block's next direction is None, for which GetSibling returns null and ends the
    // walk. Side branches are left out, and links that ran in a circle would keep it going
    // forever.
    for (BodyBlock* b = root; b; b = b->GetSibling(b->GetNextSibling()))
        out.push_back(b);
    return out;
}

} // namespace sl::test
