/*
 * Builds an animator controller from JSON: bool parameters, then layers of states with their clips
 * and the transitions between them. Load finds the file and keeps the result, Parse reads the
 * document, and ReadLayer, ReadClip and ReadTransition fill in the parts. Names become indices
 * while reading, so parameters are read before layers, and a layer's states before its default and
 * transitions. A LoadError gives up the whole controller; Load logs it and returns null.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/base/Log.h"
#include "platform/data/JsonDocument.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Fields.h"

#include <filesystem>
#include <map>

namespace sl {
namespace {

// The path operator drops the root when given an absolute path, so both callers check IsSafe
// first.
std::string AssetFile(const std::string& path) {
    return (std::filesystem::path(SpriteLibrary::Root()) / path).string();
}

// A state's clip: inline, or a clip file of its own below the assets folder.
std::shared_ptr<const AnimationClip> ReadClip(const DataNode& n, LoadContext& ctx) {
    if (!n.IsString()) return AnimationClip::Read(n, ctx);
    const std::string path = n.AsString(ctx);
    if (!AssetPath::IsSafe(path))
        ctx.Fail("asset path '" + path + "' must be relative and stay inside assets/");
    std::string text;
    if (!JsonDocument::ReadFile(AssetFile(path), text)) ctx.Fail("clip file not found: " + path);
    // The file is parsed anew for each state that names it; the clips are not shared.
    const JsonDocument doc = JsonDocument::Parse(text, path);
    // A context of its own carries the clip file's path, so faults are reported against that file
    // rather than the controller.
    LoadContext clipCtx(path);
    return AnimationClip::Read(doc.Root(), clipCtx);
}

int StateIndex(const AnimatorLayer& layer, const DataNode& n, LoadContext& ctx) {
    const std::string name = n.AsString(ctx);
    const int i = layer.FindState(name);
    if (i < 0) ctx.Fail("no state '" + name + "'");
    return i;
}

AnimatorTransition ReadTransition(const AnimatorController& c, const AnimatorLayer& layer,
                                  const DataNode& n, LoadContext& ctx) {
    if (!n.IsObject()) ctx.Fail("expected a transition object");
    AnimatorTransition t;
    {
        FieldScope f(ctx, "from");
        const DataNode from = n.Get("from");
        // The word "any" becomes -1, which CheckTransitions matches to every state, so a state of
        // that name can't be picked here.
        t.from = from.IsString() && from.AsString(ctx) == "any" ? -1 : StateIndex(layer, from, ctx);
    }
    {
        FieldScope f(ctx, "to");
        t.to = StateIndex(layer, n.Get("to"), ctx);
    }
    if (n.Has("exitTime")) {
        FieldScope f(ctx, "exitTime");
        t.exitTime = n.Get("exitTime").AsFloat(ctx);
    }
    if (n.Has("when")) {
        FieldScope f(ctx, "when");
        const DataNode when = n.Get("when");
        if (!when.IsObject()) ctx.Fail("expected an object of parameter values");
        when.ForEachMember([&](const std::string& name, DataNode v) {
            FieldScope p(ctx, name);
            const int index = c.FindParameter(name);
            if (index < 0) ctx.Fail("no parameter '" + name + "'");
            // The index is a place in parameterNames and, in a running Animator, in m_parameters,
            // which starts as a copy of the defaults in the same order.
            t.conditions.push_back({index, v.AsBool(ctx)});
        });
    }
    // With neither, the transition would be met on the first check and its state left at once. An
    // empty `when` doesn't count as one.
    if (t.conditions.empty() && !t.exitTime) ctx.Fail("a transition needs `when` or `exitTime`");
    return t;
}

AnimatorLayer ReadLayer(const AnimatorController& c, const DataNode& n, LoadContext& ctx) {
    if (!n.IsObject()) ctx.Fail("expected a layer object");
    AnimatorLayer layer;
    if (n.Has("name")) {
        FieldScope f(ctx, "name");
        layer.name = n.Get("name").AsString(ctx);
    }
    {
        FieldScope f(ctx, "states");
        const DataNode states = n.Get("states");
        if (!states.IsObject() || states.Size() == 0) ctx.Fail("expected an object of states");
        states.ForEachMember([&](const std::string& name, DataNode s) {
            FieldScope named(ctx, name);
            if (!s.IsObject()) ctx.Fail("expected a state object");
            AnimatorState state{name, nullptr, 1};
            {
                FieldScope clip(ctx, "clip");
                state.clip = ReadClip(s.Get("clip"), ctx);
            }
            if (s.Has("speed")) {
                FieldScope speed(ctx, "speed");
                state.speed = s.Get("speed").AsFloat(ctx);
                // Animator divides by the speed for state lengths and for time carried over a
                // transition.
                if (state.speed <= 0) ctx.Fail("must be above 0");
            }
            layer.states.push_back(std::move(state));
        });
    }
    if (n.Has("default")) {
        FieldScope f(ctx, "default");
        // StateIndex finds states by name, so the whole list must be in the layer by now;
        // transitions can then name states in any order.
        layer.defaultState = StateIndex(layer, n.Get("default"), ctx);
    }
    if (n.Has("transitions")) {
        FieldScope f(ctx, "transitions");
        const DataNode list = n.Get("transitions");
        if (!list.IsArray()) ctx.Fail("expected a list");
        for (size_t i = 0; i < list.Size(); ++i) {
            FieldScope at(ctx, i);
            layer.transitions.push_back(ReadTransition(c, layer, list.At(i), ctx));
        }
    }
    return layer;
}

} // namespace

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    // Callers treat -1 differently: Play ignores the request, while StateIndex makes it a fault.
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameterNames.size(); ++i)
        if (parameterNames[i] == name) return static_cast<int>(i);
    // SetBool ignores -1 and GetBool reads it as false, while ReadTransition fails on it.
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& json,
                                                                    const std::string& file) {
    const JsonDocument doc = JsonDocument::Parse(json, file);
    LoadContext ctx(file);
    const DataNode root = doc.Root();
    if (!root.IsObject()) ctx.Fail("expected an object");
    auto c = std::make_shared<AnimatorController>();
    if (root.Has("parameters")) {
        FieldScope f(ctx, "parameters");
        const DataNode params = root.Get("parameters");
        if (!params.IsObject()) ctx.Fail("expected an object of bool parameters");
        params.ForEachMember([&](const std::string& name, DataNode v) {
            FieldScope p(ctx, name);
            // The two lists grow together, so one index fits both.
            c->parameterNames.push_back(name);
            c->parameterDefaults.push_back(v.AsBool(ctx));
        });
    }
    FieldScope f(ctx, "layers");
    const DataNode layers = root.Get("layers");
    if (!layers.IsArray() || layers.Size() == 0) ctx.Fail("expected a list of layers");
    for (size_t i = 0; i < layers.Size(); ++i) {
        FieldScope at(ctx, i);
        // The controller is passed half built: its parameters are complete, which is what
        // ReadTransition needs from it.
        c->layers.push_back(ReadLayer(*c, layers.At(i), ctx));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // Lives until the program ends, so animators that load the same path share one read-only
    // controller.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    // With the root in the key, the same path under another assets root is a separate entry.
    const std::string key = SpriteLibrary::Root() + "|" + path;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> c;
    std::string text;
    try {
        if (!AssetPath::IsSafe(path))
            throw LoadError(path + ": the path must be relative and stay inside assets/");
        if (!JsonDocument::ReadFile(AssetFile(path), text))
            throw LoadError(path + ": file not found in " + SpriteLibrary::Root());
        c = Parse(text, path);
    } catch (const LoadError& e) {
        Log::Error(std::string("animator controller: ") + e.what());
    }
    // Null is stored as well, so a path that failed is neither read nor logged again under this
    // root.
    cache.emplace(key, c);
    return c;
}

} // namespace sl
