// The body's appearance: sprites, turns and corner pieces along the chain for one to four
// blocks, the arms on the block before the head, side branches, and the selection mark.

#include "body/BodyFixture.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace sl;
using sl::test::kBlock;
using D = eBlockDirection;

namespace {

struct Look {
    std::string sprite;
    float turn;
    std::string corners; // the shown corners among "TL TR BL BR"
    bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << l.sprite << " turned " << l.turn << " corners '" << l.corners << "'";
}

class Appearance : public sl::test::BodyScene {
protected:
    Appearance() {
        body->m_maxBlocks = 8;
        Frames(1);
    }
    // Removals take effect at the end of a frame, so one block goes per frame.
    void BackToOneBlock() {
        for (int i = 0; i < 8 && body->GetCurrentBlocks() > 1; ++i) {
            body->Contract(Chain().back());
            Frames(1);
        }
        ASSERT_EQ(body->GetCurrentBlocks(), 1);
    }
    void Grow(const std::vector<D>& path) {
        for (D d : path)
            ASSERT_TRUE(body->Expand(d));
    }
    static Look LookOf(BodyBlock& b) {
        const SpriteRenderer* r = b.GetSpriteRenderer();
        std::string corners;
        for (const char* name : {"TL", "TR", "BL", "BR"})
            if (b.transform().FindChild(name)->gameObject().ActiveSelf())
                corners += corners.empty() ? name : std::string(" ") + name;
        return {r->GetSprite().Name(), r->transform().LocalRotation(), corners};
    }
    std::vector<Look> Looks() const {
        std::vector<Look> out;
        for (BodyBlock* b : Chain())
            out.push_back(LookOf(*b));
        return out;
    }
    // The blocks of the body that show a face.
    std::vector<BodyBlock*> Faces() {
        std::vector<BodyBlock*> out;
        scene.ForEach<BodyBlock>([&](BodyBlock& b) {
            if (b.GetSpriteRenderer()->GetSprite().Name() == "Head") out.push_back(&b);
        });
        return out;
    }
    bool Shown(const Ref<Rigidbody2D>& arm) const { return arm->gameObject().ActiveSelf(); }
    Vec2 ArmOffset(const Ref<Rigidbody2D>& arm, const BodyBlock& at) const {
        return (arm->transform().Position() - at.transform().Position()).XY();
    }
    static std::vector<int> Orders(const Ref<Rigidbody2D>& arm) {
        std::vector<int> out;
        for (Transform* child : arm->transform().Children())
            out.push_back(child->gameObject().GetComponent<SpriteRenderer>()->SortingOrder());
        return out;
    }
};

void ExpectOffset(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

} // namespace

TEST_F(Appearance, SpritesTurnsAndCornersAlongTheChain) {
    struct Case {
        std::vector<D> path;
        std::vector<Look> looks;
    };
    const std::vector<Case> cases = {
        {{}, {{"HeadSmall", 0, ""}}},
        {{D::Up}, {{"BodySmallU", 0, ""}, {"Head", 0, ""}}},
        {{D::Down}, {{"BodySmallU", 180, ""}, {"Head", 180, ""}}},
        {{D::Left}, {{"BodySmallL", 0, ""}, {"Head", 90, ""}}},
        {{D::Right}, {{"BodySmallR", 0, ""}, {"Head", -90, ""}}},
        {{D::Up, D::Up}, {{"PantsU", 0, ""}, {"Neck", 0, "BL BR"}, {"Head", 0, ""}}},
        {{D::Left, D::Down}, {{"PantsLR", 0, "TL BL"}, {"Neck", 180, "TR BR"}, {"Head", 180, ""}}},
        {{D::Right, D::Up, D::Up},
         {{"PantsLR", 0, "TR BR"}, {"Body", 0, "TL TR BL"}, {"Neck", 0, "BL BR"}, {"Head", 0, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.size() << " grown, first "
                                        << (c.path.empty() ? -1 : DirIndex(c.path[0])));
        BackToOneBlock();
        Grow(c.path);
        EXPECT_EQ(Looks(), c.looks);
        const bool longArms = !c.path.empty();
        EXPECT_EQ(Shown(body->m_armRight), longArms);
        EXPECT_EQ(Shown(body->m_armLeft), longArms);
        EXPECT_EQ(Shown(body->m_armRightShort), !longArms);
        EXPECT_EQ(Shown(body->m_armLeftShort), !longArms);
    }
}

TEST_F(Appearance, ArmsHangOnTheBlockBeforeTheHeadTurnedTowardsIt) {
    struct Case {
        D d;
        Vec2 right, left;
        int rightOrder, leftOrder;
    };
    for (const Case& c : {Case{D::Up, {15.5f, 9.5f}, {-15.5f, 9.5f}, -2, -2},
                          Case{D::Down, {-15.5f, -9.5f}, {15.5f, -9.5f}, -2, -2},
                          Case{D::Left, {-9.5f, 15.5f}, {-9.5f, -15.5f}, 2, -2},
                          Case{D::Right, {9.5f, -15.5f}, {9.5f, 15.5f}, -2, 2}}) {
        SCOPED_TRACE(DirIndex(c.d));
        BackToOneBlock();
        Grow({c.d});
        ExpectOffset(ArmOffset(body->m_armRight, *root), c.right);
        ExpectOffset(ArmOffset(body->m_armLeft, *root), c.left);
        EXPECT_EQ(Orders(body->m_armRight), (std::vector<int>{c.rightOrder, c.rightOrder}));
        EXPECT_EQ(Orders(body->m_armLeft), (std::vector<int>{c.leftOrder, c.leftOrder}));
        // The hinge holds the arm where it was put, relative to the character.
        const Vec2 anchor = body->m_armRight->GetComponent<HingeJoint2D>()->ConnectedAnchor();
        ExpectOffset(
            anchor,
            (body->m_armRight->transform().Position() - player->transform().Position()).XY());
    }
    // In a longer body they move to the neck.
    Grow({D::Up, D::Up});
    BodyBlock* neck = Chain()[2];
    ExpectOffset(ArmOffset(body->m_armRight, *neck), {15.5f, 9.5f});
    ExpectOffset(ArmOffset(body->m_armLeft, *neck), {-15.5f, 9.5f});
}

TEST_F(Appearance, ShrinkingToTwoBlocksKeepsTheRootBlocksCorners) {
    Grow({D::Right, D::Right});
    ASSERT_EQ(LookOf(*root).corners, "TR BR");
    Down("Contract");
    Frames(1);
    Up("Contract");
    ASSERT_EQ(body->GetCurrentBlocks(), 2);
    EXPECT_EQ(Looks(), (std::vector<Look>{{"BodySmallR", 0, "TR BR"}, {"Head", -90, ""}}));
}

// In a branching body only the chain's end shows a face; side branches are plain body blocks
// joined to their neighbours, and a removed branch hands the chain to the branch left.
TEST_F(Appearance, EveryBlockShowsWhatTheChainSaysInABranchingBody) {
    body->m_multilimb = true;
    Grow({D::Up, D::Down, D::Right}); // a branch up, back to the root, a branch right
    BodyBlock* up = root->GetSibling(D::Up);
    BodyBlock* right = root->GetSibling(D::Right);
    ASSERT_TRUE(up && right);
    EXPECT_EQ(Faces(), std::vector<BodyBlock*>{right});
    EXPECT_EQ(LookOf(*up), (Look{"Body", 0, "BL BR"})) << "joined to the root below it";

    ASSERT_TRUE(body->Contract(right));
    Frames(1);
    EXPECT_EQ(root->GetNextSibling(), D::Up) << "the branch left carries the chain on";
    // Two blocks leave the root's corners as they were with three.
    EXPECT_EQ(Looks(), (std::vector<Look>{{"BodySmallU", 0, "TR BR"}, {"Head", 0, ""}}));
    ExpectOffset(ArmOffset(body->m_armRight, *root), {15.5f, 9.5f});

    Grow({D::Up, D::Up}); // selects the upper block, then grows on from it
    EXPECT_EQ(Looks(),
              (std::vector<Look>{{"PantsU", 0, ""}, {"Neck", 0, "BL BR"}, {"Head", 0, ""}}));
    EXPECT_EQ(Faces(), std::vector<BodyBlock*>{Chain().back()});
}

TEST_F(Appearance, TheSelectedBlockOfABranchingBodyWearsTheMark) {
    GameObject& blockTemplate = body->m_blockTemplate->gameObject();
    body->m_blockTemplate->m_selectionMark =
        &blockTemplate.GetScene().CreateObject("Mark", &blockTemplate);
    root->m_selectionMark = &scene.CreateObject("Mark", &root->gameObject());
    auto marked = [this] {
        std::vector<BodyBlock*> out;
        scene.ForEach<BodyBlock>([&](BodyBlock& b) {
            if (b.m_selectionMark->ActiveSelf()) out.push_back(&b);
        });
        return out;
    };
    body->m_multilimb = true;
    body->SelectBlock(root);
    EXPECT_TRUE(marked().empty()) << "one block: nothing to choose from";
    Grow({D::Up});
    BodyBlock* up = Chain()[1];
    EXPECT_EQ(marked(), std::vector<BodyBlock*>{up});
    Grow({D::Down}); // selects the root
    EXPECT_EQ(marked(), std::vector<BodyBlock*>{root});
    ASSERT_TRUE(body->Expand(D::Up));
    ASSERT_TRUE(body->Contract(up));
    Frames(1);
    EXPECT_TRUE(marked().empty()) << "back to one block";

    body->m_multilimb = false;
    Grow({D::Up, D::Up});
    EXPECT_TRUE(marked().empty()) << "a chain grows from its head only";
}
