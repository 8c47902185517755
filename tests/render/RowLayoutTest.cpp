/*
 * Checks that a row spaces its active children in order, and that hidden or destroyed ones leave
 * no gap after the next frame.
 */
#include "platform/render/RowLayout.h"
#include "support/EngineFixture.h"

using namespace sl;

namespace {
class Rows : public sl::test::EngineFixture {};
} // namespace

TEST_F(Rows, ActiveChildrenLineUpInOrderAndCloseGaps) {
    GameObject& row = scene.CreateObject("Row");
    row.AddComponent<RowLayout>().SetSpacing({14, 0});
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 3; ++i) {
        pieces.push_back(&scene.CreateObject("Piece", &row));
        pieces.back()->transform().SetLocalPosition({0, 0, 2});
    }
    Frames(1);
    // Third in line, so 2 * 14 = 28; only x and y are laid out.
    EXPECT_EQ(pieces[2]->transform().LocalPosition(), Vec3(28, 0, 2)) << "depth is kept";

    pieces[0]->SetActive(false);
    scene.Destroy(*pieces[1]);
    GameObject& added = scene.CreateObject("Added", &row);
    Frames(1);
    EXPECT_EQ(pieces[2]->transform().LocalPosition(), Vec3(0, 0, 2));
    // The hidden and destroyed pieces take no slot, so the new child comes second.
    EXPECT_EQ(added.transform().LocalPosition(), Vec3(14, 0, 0));
}
