/*
 * Checks that LoadScene builds an inert Scene from level data: the object tree, component fields,
 * references and copies of templates kept in a TemplateStore. The test class supplies a project, a
 * store and a staging scene; its Load fills a scene from the fixture's Level, and the tests then
 * pick objects out with Root and Child. Loading and running are separate steps, since Awake is not
 * called until a live Scene adopts the staged one. The store outlives a single load, so a second
 * load reuses the templates the first one read.
 */
#include "platform/data/SceneLoader.h"
#include "platform/data/Project.h"
#include "platform/data/TemplateStore.h"
#include "platform/scene/Scene.h"

#include "data/TempTree.h"
#include "data/TestComponents.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sl {
namespace {

using test::FieldProbe;
using test::Target;

const std::string kProjectDir = std::string(SL_FIXTURES_DIR) + "/data/project";

// Throws instead of returning null, so a missing object fails the test with its name and callers
// can use the reference directly.
GameObject& Child(const GameObject& parent, std::string_view name) {
    Transform* t = parent.transform().FindChild(name);
    if (!t) throw std::runtime_error("no child " + std::string(name));
    return t->gameObject();
}

// Objects() lists nested objects too, so the roots are picked out by having no parent. The
// pointers are borrowed from the scene.
std::vector<GameObject*> Roots(const Scene& scene) {
    std::vector<GameObject*> out;
    for (const auto& o : scene.Objects())
        if (!o->Parent()) out.push_back(o.get());
    return out;
}

// Where a reference points, by object path, so that two loads can be compared.
std::string PathOf(const Object* target) {
    if (!target) return "none";
    const auto* o = dynamic_cast<const GameObject*>(target);
    std::string kind;
    if (!o) {
        // An Object that is not a GameObject must be a Component here, because static_cast does
        // not check. A component is written as its owner's path followed by # and its type name.
        const auto* c = static_cast<const Component*>(target);
        o = &c->gameObject();
        kind = "#" + c->Type().Name();
    }
    std::string path = o->Name();
    // Each step puts one more ancestor in front, so Inner under Block becomes Block/Inner.
    for (const GameObject* p = o->Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return path + kind;
}

// Writes an object, its components and then its children, depth first, so equal trees give equal
// text. Just part of FieldProbe is printed: fields such as m_offset and m_values are left out, and
// a test that cares about them must check them itself.
void Dump(const GameObject& o, std::ostream& out) {
    const Transform& t = o.transform();
    out << o.Name() << " layer=" << o.Layer() << " active=" << o.ActiveSelf()
        << " pos=" << t.LocalPosition().x << "," << t.LocalPosition().y << ","
        << t.LocalPosition().z << " rot=" << t.LocalRotation() << " scale=" << t.LocalScale().x
        << "," << t.LocalScale().y << "\n";
    for (const auto& c : o.Components()) {
        out << "  " << c->Type().Name();
        if (const auto* p = dynamic_cast<const FieldProbe*>(c.get())) {
            out << " " << p->Enabled() << p->m_flag << p->m_count << p->m_speed << p->m_label
                << p->m_sprite.path << p->m_mix.m_name << " target=" << PathOf(p->m_target.Get())
                << " part=" << PathOf(p->m_targetPart.Get());
            for (const auto& l : p->m_links)
                out << " link=" << PathOf(l.Get());
        }
        out << "\n";
    }
    for (const Transform* child : t.Children())
        Dump(child->gameObject(), out);
}

std::string Dump(const Scene& scene) {
    std::ostringstream out;
    for (const GameObject* root : Roots(scene))
        Dump(*root, out);
    return out.str();
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTestComponents();
        // The counter is static and would otherwise carry over from the previous test, upsetting
        // exact counts.
        FieldProbe::s_awakes = 0;
    }
    // ASSERT_NE needs a function returning void, and when it fails it leaves Load but not the
    // calling test.
    void Load(Scene& into) {
        const SceneEntry* entry = project.FindScene("Level");
        ASSERT_NE(entry, nullptr);
        LoadScene({project.ScenePath(*entry), project.ScenesDir()}, &project, templates, into);
    }
    GameObject& Root(std::string_view name) {
        for (GameObject* o : Roots(staging))
            if (o->Name() == name) return *o;
        throw std::runtime_error("no root " + std::string(name));
    }

    // Members are destroyed in reverse order, so staging goes before the template store that some
    // of its references point into.
    Project project = Project::Load(kProjectDir);
    TemplateStore templates;
    Scene staging{Scene::Kind::Inert};
};

TEST_F(SceneLoaderTest, BuildsNestedObjectsWithPlacementAndLayers) {
    Load(staging);
    // The roots are World, Spawner and the two placed templates, Block A and Block.
    ASSERT_EQ(Roots(staging).size(), 4u);
    GameObject& world = Root("World");
    EXPECT_EQ(world.Layer(), 8);
    EXPECT_EQ(world.transform().LocalPosition(), Vec3(10, 20, 0));
    EXPECT_FLOAT_EQ(world.transform().LocalRotation(), 90);
    EXPECT_EQ(world.transform().LocalScale(), Vec3(2, 3, 1));
    GameObject& hero = Child(world, "Hero");
    EXPECT_EQ(hero.Parent(), &world);
    EXPECT_EQ(hero.Layer(), 9);
    EXPECT_FALSE(hero.ActiveSelf());
    // Local values are stored as given: World's rotation of 90 and scale of (2, 3) do not alter
    // its child's position.
    EXPECT_EQ(hero.transform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(Child(hero, "Feet").transform().LocalPosition(), Vec3(0, -1, 0));
    // Feet is inactive through its parent Hero, which is itself switched off.
    EXPECT_FALSE(Child(hero, "Feet").ActiveInHierarchy());
}

TEST_F(SceneLoaderTest, ReadsEveryKindOfField) {
    Load(staging);
    const FieldProbe* p = Root("World").GetComponent<FieldProbe>();
    ASSERT_NE(p, nullptr);
    // The values checked below differ from FieldProbe's initial ones, so a field that was skipped
    // would show up.
    EXPECT_FALSE(p->Enabled());
    EXPECT_TRUE(p->m_flag);
    EXPECT_EQ(p->m_count, 7);
    EXPECT_FLOAT_EQ(p->m_speed, 2.5f);
    EXPECT_EQ(p->m_label, "hello");
    EXPECT_EQ(p->m_offset, Vec2(1, 2));
    EXPECT_EQ(p->m_anchor, Vec3(4, 5, 6));
    EXPECT_EQ(p->m_tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(p->m_values, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p->m_shape, test::Shape::Capsule);
    EXPECT_EQ(p->m_sprite.path, "sprites/world.png");
    EXPECT_FLOAT_EQ(p->m_mix.m_gain, 0.5f);
    EXPECT_EQ(p->m_mix.m_name, "loud");
}

TEST_F(SceneLoaderTest, ReferencesResolveToObjectsAndComponents) {
    Load(staging);
    GameObject& hero = Child(Root("World"), "Hero");
    const FieldProbe* p = Root("World").GetComponent<FieldProbe>();
    EXPECT_EQ(p->m_target.Get(), &hero);
    EXPECT_EQ(p->m_targetPart.Get(), hero.GetComponent<Target>()); // object ref, component field
    ASSERT_EQ(p->m_links.size(), 3u);
    EXPECT_EQ(p->m_links[0].Get(), &Child(hero, "Feet"));
    // An empty reference keeps its place in the list, so the entry after it stays at index 2.
    EXPECT_TRUE(p->m_links[1].IsEmpty());
    EXPECT_EQ(p->m_links[2].Get(), &hero); // component ref, object field
}

TEST_F(SceneLoaderTest, PlacedTemplatesAreCopiesWithTheirOwnReferences) {
    Load(staging);
    GameObject& a = Root("Block A");
    GameObject& b = Root("Block");
    EXPECT_EQ(a.transform().LocalPosition(), Vec3(5, 0, 4)); // z from the template
    EXPECT_EQ(a.Layer(), 10);
    EXPECT_EQ(b.transform().LocalPosition(), Vec3(6, 0, 1));
    EXPECT_EQ(b.Layer(), 9);
    EXPECT_EQ(Child(b, "Decal").Parent(), &b);
    EXPECT_EQ(Child(b, "Stud").transform().LocalScale(), Vec3(0.5f, 0.5f, 1));

    // Both copies come from one template, so their inner references must have been redirected to
    // their own children and components, not to the template's or the other copy's.
    for (GameObject* copy : {&a, &b}) {
        SCOPED_TRACE(copy->Name());
        const FieldProbe* p = copy->GetComponent<FieldProbe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_count, 1);
        EXPECT_EQ(p->m_target.Get(), &Child(*copy, "Inner"));
        EXPECT_EQ(p->m_targetPart.Get(), copy->GetComponent<Target>());
        ASSERT_EQ(p->m_links.size(), 2u);
        EXPECT_EQ(p->m_links[0].Get(), copy);
        // A reference to another template's root leads out of the copied tree, so it stays.
        ASSERT_NE(p->m_links[1].Get(), nullptr);
        EXPECT_EQ(&p->m_links[1]->GetScene(), &templates.Objects());
        EXPECT_EQ(p->m_links[1]->Name(), "Stud");
    }
    // Block and Stud are stored once each, although Block is placed twice.
    EXPECT_EQ(templates.Count(), 2u);
}

TEST_F(SceneLoaderTest, ReferenceToTemplateIdTargetsTheStoredTemplate) {
    Load(staging);
    const FieldProbe* p = Root("Spawner").GetComponent<FieldProbe>();
    ASSERT_NE(p->m_target.Get(), nullptr);
    // The stored template and its placed copy are both named Block, so the name alone would not
    // tell them apart; the owning scene does.
    EXPECT_EQ(&p->m_target->GetScene(), &templates.Objects());
    EXPECT_EQ(p->m_target->Name(), "Block");
    EXPECT_EQ(p->m_targetPart.Get(), Root("Block").GetComponent<Target>());
}

TEST_F(SceneLoaderTest, StagingRunsNoHandlersUntilAdopted) {
    Load(staging);
    EXPECT_EQ(FieldProbe::s_awakes, 0);
    Scene live;
    live.Adopt(staging);
    // One probe each on World, Spawner, Block A and Block. World's probe is disabled and is still
    // counted, so Awake does not depend on the enabled flag.
    EXPECT_EQ(FieldProbe::s_awakes, 4);
    EXPECT_EQ(live.FindAll<FieldProbe>().size(), 4u);
    const FieldProbe* p = live.FindObject("World")->GetComponent<FieldProbe>();
    // References set while staging still hold after the objects move to the live scene.
    EXPECT_EQ(p->m_target->Name(), "Hero");
}

TEST_F(SceneLoaderTest, LoadingTwiceGivesEqualTreesAndReadsTemplatesOnce) {
    Load(staging);
    // Kept so that the second load can be shown to point at this very object, not at an equal one
    // read again.
    const Object* block = Root("Spawner").GetComponent<FieldProbe>()->m_target.Get();
    Scene again(Scene::Kind::Inert);
    Load(again);
    EXPECT_EQ(Dump(again), Dump(staging));
    // Guards the comparison above: two dumps would also match if the references in both had failed
    // to resolve and printed as none.
    EXPECT_NE(Dump(staging).find("target=Block/Inner"), std::string::npos) << Dump(staging);
    EXPECT_EQ(templates.Count(), 2u);
    EXPECT_EQ(again.FindObject("Spawner")->GetComponent<FieldProbe>()->m_target.Get(), block);
}

TEST_F(SceneLoaderTest, LayerNamesComeFromTheProjectOrTheDefaults) {
    const test::TempTree tree;
    tree.Write("s.json", R"({"objects": [{"name": "A", "layer": "Hazard"}]})");
    LoadScene({tree.Path("s.json"), tree.Dir()}, &project, templates, staging);
    EXPECT_EQ(Root("A").Layer(), 13);
    Scene other(Scene::Kind::Inert);
    // Without a project just the default layer names are known, and Hazard is not one of them.
    EXPECT_THROW(LoadScene({tree.Path("s.json"), tree.Dir()}, nullptr, templates, other),
                 LoadError);
}

TEST_F(SceneLoaderTest, FailedTemplateLeavesOnlyGoodTemplatesInTheStore) {
    const test::TempTree tree;
    tree.Write("good.json", R"({"object": {"name": "Good"}})");
    tree.Write("bad.json", R"({"templates": {"Inner": "good.json"},
        "object": {"name": "Bad", "children": [{"name": "Kid", "colour": 1}]}})");
    // The chain is s.json, bad.json, good.json. Good is finished before Bad fails on the unknown
    // field of its child Kid, so Good stays in the store while the half-built Bad and Kid must be
    // gone; the object count of 1 checks that.
    tree.Write("s.json", R"({"templates": {"B": "bad.json"}, "objects": []})");
    EXPECT_THROW(LoadScene({tree.Path("s.json"), tree.Dir()}, nullptr, templates, staging),
                 LoadError);
    EXPECT_EQ(templates.Count(), 1u);
    ASSERT_EQ(templates.Objects().ObjectCount(), 1u);
    EXPECT_EQ(templates.Objects().Objects().front()->Name(), "Good");
}

TEST_F(SceneLoaderTest, RefusesALiveStagingScene) {
    Scene live;
    // A default-constructed Scene is live. Passing one is a caller's mistake, hence
    // invalid_argument and not the LoadError used for bad data.
    EXPECT_THROW(Load(live), std::invalid_argument);
}

} // namespace
} // namespace sl
