/*
 * Compares two ways of getting an object's world placement: carrying a Placement down the parent
 * chain with Then, and asking Of for each object directly. Both must agree at every level, and
 * Inverse must undo Apply. The other tests add up offsets over a long chain and pin the result of
 * inverting a zero scale.
 */
#include "platform/scene/Placement.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include "support/Near.h"

using namespace sl;
using sl::test::ExpectNear;

TEST(Placement, WalkingDownAChainAgreesWithEachLevelsOwnPlacement) {
    Scene scene;
    GameObject* parent = nullptr;
    std::vector<GameObject*> chain;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = scene.CreateObject("Link", parent);
        const auto f = static_cast<float>(i);
        o.transform().SetLocalPosition({10.0f + f, -3.0f * f, 0.5f});
        // Links 1, 3 and 5 turn by 30, 90 and 150 degrees and link 3 also mirrors x, so rotation,
        // uneven scale and a flip all compound.
        o.transform().SetLocalRotation(i % 2 ? 30.0f * f : 0.0f);
        o.transform().SetLocalScale({i == 3 ? -1.0f : 1.5f, 0.75f, 2.0f});
        chain.push_back(&o);
        parent = &o;
    }
    Placement walked = Placement::Of(chain[0]->transform());
    for (size_t i = 1; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        walked = walked.Then(chain[i]->transform());
        const Placement direct = Placement::Of(chain[i]->transform());
        ExpectNear(walked.Origin(), direct.Origin(), 1e-3f, 1e-4f);
        ExpectNear(walked.Apply({1, 2, 3}), direct.Apply({1, 2, 3}), 1e-3f, 1e-4f);
        ExpectNear(direct.Inverse(direct.Apply({4, -1, 2})), {4, -1, 2}, 1e-3f, 1e-4f);
    }
}

TEST(Placement, ADeepChainOfBlocks) {
    Scene scene;
    GameObject* block = &scene.CreateObject("Root");
    block->transform().SetLocalPosition({0, 0, 1});
    for (int i = 0; i < 64; ++i) {
        block = &scene.CreateObject("Block", block);
        // Only odd steps rise: 64 blocks add 64 to x and 32 to y, while z stays at the root's 1.
        block->transform().SetLocalPosition({1, i % 2 ? 1.0f : 0.0f, 0});
    }
    ExpectNear(block->transform().Position(), {64, 32, 1}, 1e-3f, 1e-4f);
    ExpectNear(block->transform().InverseTransformPoint({64, 33, 1}), {0, 1, 0}, 1e-3f, 1e-4f);
}

TEST(Placement, ADegenerateScaleInvertsToTheOrigin) {
    Scene scene;
    GameObject& flat = scene.CreateObject("Flat");
    flat.transform().SetLocalScale({0, 1, 1});
    // A zero on x alone zeroes the whole result, even y and z, whose scale is 1.
    ExpectNear(Placement::Of(flat.transform()).Inverse({3, 3, 3}), {0, 0, 0}, 1e-3f, 1e-4f);
}
