#include "platform/data/StagedSceneCheck.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <map>
#include <vector>

namespace sl {
namespace {

// A context that names `object` by its path from the root and one of its components.
LoadContext ContextFor(const std::string& file, const GameObject& object) {
    std::vector<const GameObject*> path;
    for (const GameObject* o = &object; o; o = o->Parent())
        path.push_back(o);
    LoadContext ctx(file);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        ctx.PushObject((*it)->Name());
    return ctx;
}

std::string ComponentField(const GameObject& object, const Component& component) {
    const auto& all = object.Components();
    const auto at =
        std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == &component; });
    return "components[" + std::to_string(at - all.begin()) + "]";
}

void RunComponentChecks(const Scene& staged, const std::string& file) {
    for (const auto& object : staged.Objects()) {
        LoadContext ctx = ContextFor(file, *object);
        for (const auto& component : object->Components()) {
            if (component->Type().Checks().empty()) continue;
            FieldScope scope(ctx, ComponentField(*object, *component));
            for (const ComponentCheck& check : component->Type().Checks())
                check(*component, ctx);
        }
    }
}

// One way a component copies a template: the template and the field that names it.
struct SpawnEdge {
    const GameObject* target;
    const std::string* field;
};

std::vector<SpawnEdge> SpawnEdges(const Component& c) {
    std::vector<SpawnEdge> edges;
    std::vector<const GameObject*> targets;
    for (const SpawnSource& source : c.Type().Spawns()) {
        targets.clear();
        source.targets(c, targets);
        for (const GameObject* t : targets)
            if (t) edges.push_back({t, &source.field});
    }
    return edges;
}

// The components in the tree of `root` that copy templates, walked without recursion.
std::vector<const Component*> SpawnersIn(const GameObject& root) {
    std::vector<const Component*> out;
    std::vector<const Transform*> open{&root.transform()};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& c : t->gameObject().Components())
            if (!c->Type().Spawns().empty()) out.push_back(c.get());
        for (const Transform* child : t->Children())
            open.push_back(child);
    }
    return out;
}

// A copy of a template brings the template's spawners along; a spawner that can reach itself
// that way copies without end. A depth-first walk over spawners, with an explicit stack.
class SpawnCycleFinder {
public:
    explicit SpawnCycleFinder(const std::string& file) : m_file(file) {}

    void From(const Component& start) {
        if (m_state[&start] == kDone) return;
        Push(start, nullptr);
        while (!m_stack.empty()) {
            Frame& top = m_stack.back();
            if (top.next == top.edges.size()) {
                m_state[top.component] = kDone;
                m_stack.pop_back();
                continue;
            }
            const SpawnEdge edge = top.edges[top.next++];
            for (const Component* c : SpawnersIn(*edge.target)) {
                const int state = m_state[c];
                if (state == kOpen) Fail(*c, edge);
                if (state == kNew) Push(*c, edge.target);
            }
        }
    }

private:
    enum { kNew = 0, kOpen, kDone };
    struct Frame {
        const Component* component;
        const GameObject* reachedThrough; // the template whose copy brings it, null at the start
        std::vector<SpawnEdge> edges;
        size_t next = 0;
    };

    void Push(const Component& c, const GameObject* through) {
        m_state[&c] = kOpen;
        m_stack.push_back({&c, through, SpawnEdges(c)});
    }

    // Names the spawner at the bottom of the stack (an object of this file) and the chain of
    // templates from the one that reaches `again` back to it.
    [[noreturn]] void Fail(const Component& again, const SpawnEdge& closing) const {
        const auto from = std::find_if(m_stack.begin(), m_stack.end(),
                                       [&](const Frame& f) { return f.component == &again; });
        std::string chain;
        for (auto it = from + 1; it != m_stack.end(); ++it)
            chain += "'" + it->reachedThrough->Name() + "' -> ";
        chain += "'" + closing.target->Name() + "'";
        const Frame& bottom = m_stack.front();
        const GameObject& owner = bottom.component->gameObject();
        LoadContext ctx = ContextFor(m_file, owner);
        FieldScope component(ctx, ComponentField(owner, *bottom.component));
        FieldScope field(ctx, *bottom.edges[bottom.next - 1].field);
        ctx.Fail("template '" + closing.target->Name() + "' places copies of itself without end (" +
                 chain + ")");
    }

    const std::string& m_file;
    std::map<const Component*, int> m_state;
    std::vector<Frame> m_stack;
};

} // namespace

void CheckStagedScene(const Scene& staged, const std::string& file) {
    RunComponentChecks(staged, file);
    SpawnCycleFinder cycles(file);
    for (const auto& object : staged.Objects())
        for (const auto& component : object->Components())
            if (!component->Type().Spawns().empty()) cycles.From(*component);
}

} // namespace sl
