/*
 * Turns a clip's data node into tracks of timed keys and sorted events, and works out a track's
 * value at a given time. Read goes down through ReadTrack, ReadKey and ReadEvent, with FieldScopes
 * on the shared LoadContext marking the field being read. KeyAt and Sample rely on what reading
 * enforces and don't check it again: a track has at least one key, and its key times never fall.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/scene/DataNode.h"

#include <algorithm>

namespace sl {
namespace {

using Property = AnimationTrack::Property;

Property ReadProperty(const DataNode& n, LoadContext& ctx) {
    const std::string name = n.AsString(ctx);
    static const std::pair<const char*, Property> kNames[] = {
        {"sprite", Property::Sprite}, {"position", Property::Position},
        {"scale", Property::Scale},   {"rotation", Property::Rotation},
        {"color", Property::Color},   {"alpha", Property::Alpha},
        {"active", Property::Active}};
    for (const auto& [text, p] : kNames)
        if (name == text) return p;
    // Nothing is returned after this, so Fail must not come back.
    ctx.Fail("unknown property '" + name +
             "' (sprite, position, scale, rotation, color, alpha or active)");
}

void ReadNumbers(const DataNode& n, AnimationKey& key, size_t least, size_t most,
                 LoadContext& ctx) {
    // The bounds come before the writes because key.value holds only four numbers; callers must
    // keep `most` within that.
    if (!n.IsArray() || n.Size() < least || n.Size() > most)
        ctx.Fail("expected " + std::to_string(least) + " to " + std::to_string(most) + " numbers");
    for (size_t i = 0; i < n.Size(); ++i)
        key.value[i] = n.At(i).AsFloat(ctx);
}

AnimationKey ReadKey(const DataNode& n, Property p, LoadContext& ctx) {
    if (!n.IsArray() || n.Size() != 2) ctx.Fail("expected a key [time, value]");
    AnimationKey key;
    key.time = n.At(0).AsFloat(ctx);
    const DataNode v = n.At(1);
    switch (p) {
    case Property::Sprite:
        // A null value is still a key: it leaves key.sprite as it was default-made.
        if (!v.IsNull()) {
            const std::string ref = v.AsString(ctx);
            // Only the part before '#' is a file path: "a.png#b" is checked as "a.png", and
            // without a '#' the whole text is.
            if (!AssetPath::IsSafe(ref.substr(0, ref.find('#'))))
                ctx.Fail("asset path '" + ref + "' must be relative and stay inside assets/");
            key.sprite = Sprite::Load(ref);
        }
        break;
    case Property::Position:
    case Property::Scale:
        // Set before reading, so a two-number scale such as [2, 3] becomes 2, 3, 1, while a
        // position keeps z at 0.
        key.value[2] = p == Property::Scale ? 1.0f : 0.0f;
        ReadNumbers(v, key, 2, 3, ctx);
        break;
    case Property::Color:
        key.value[3] = 1;
        ReadNumbers(v, key, 3, 4, ctx);
        break;
    case Property::Rotation:
    case Property::Alpha:
        key.value[0] = v.AsFloat(ctx);
        break;
    case Property::Active:
        key.on = v.AsBool(ctx);
        break;
    }
    return key;
}

AnimationTrack ReadTrack(const DataNode& n, LoadContext& ctx) {
    if (!n.IsObject()) ctx.Fail("expected a track object");
    AnimationTrack t;
    if (n.Has("path")) {
        FieldScope f(ctx, "path");
        t.path = n.Get("path").AsString(ctx);
    }
    {
        FieldScope f(ctx, "property");
        // Must come before the keys, since the property decides how ReadKey reads each value.
        t.property = ReadProperty(n.Get("property"), ctx);
    }
    FieldScope f(ctx, "keys");
    const DataNode keys = n.Get("keys");
    if (!keys.IsArray() || keys.Size() == 0) ctx.Fail("expected a list of keys");
    for (size_t i = 0; i < keys.Size(); ++i) {
        FieldScope at(ctx, i);
        t.keys.push_back(ReadKey(keys.At(i), t.property, ctx));
        // Equal times pass, which allows a jump: at the shared time the later key wins.
        if (i > 0 && t.keys[i].time < t.keys[i - 1].time) ctx.Fail("keys must not go back in time");
    }
    return t;
}

AnimationEvent ReadEvent(const DataNode& n, LoadContext& ctx) {
    if (!n.IsObject()) ctx.Fail("expected an event object");
    AnimationEvent e;
    {
        FieldScope f(ctx, "time");
        e.time = n.Get("time").AsFloat(ctx);
    }
    {
        FieldScope f(ctx, "function");
        e.function = n.Get("function").AsString(ctx);
    }
    // Only one argument is kept: `string` wins over `int`, and `int` over `object`.
    if (n.Has("string")) {
        FieldScope f(ctx, "string");
        e.argKind = AnimationEvent::Arg::String;
        e.text = n.Get("string").AsString(ctx);
    } else if (n.Has("int")) {
        FieldScope f(ctx, "int");
        e.argKind = AnimationEvent::Arg::Int;
        e.number = n.Get("int").AsInt(ctx);
    } else if (n.Has("object")) {
        FieldScope f(ctx, "object");
        e.argKind = AnimationEvent::Arg::Object;
        e.text = n.Get("object").AsString(ctx);
    }
    return e;
}

} // namespace

const AnimationKey& AnimationTrack::KeyAt(float time) const {
    // upper_bound finds the first key later than `time`, so the one before it is in force; a time
    // before the first key gets the first.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    return it == keys.begin() ? keys.front() : *(it - 1);
}

void AnimationTrack::Sample(float time, float out[4]) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    // Outside the keys the nearest end value holds; nothing is extrapolated.
    if (next == keys.begin() || next == keys.end()) {
        const AnimationKey& k = next == keys.begin() ? keys.front() : keys.back();
        std::copy(k.value, k.value + 4, out);
        return;
    }
    const AnimationKey& a = *(next - 1);
    const AnimationKey& b = *next;
    const float span = b.time - a.time;
    // Keys at 0 and 2 with values 10 and 20, sampled at 0.5, give f = 0.25 and a result of 12.5.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    for (int i = 0; i < 4; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
}

std::shared_ptr<const AnimationClip> AnimationClip::Read(const DataNode& n, LoadContext& ctx) {
    if (!n.IsObject()) ctx.Fail("expected a clip object");
    auto clip = std::make_shared<AnimationClip>();
    if (n.Has("length")) {
        FieldScope f(ctx, "length");
        clip->length = n.Get("length").AsFloat(ctx);
        // Animator divides by the length and takes fmod with it, so zero must not get through.
        if (clip->length <= 0) ctx.Fail("must be above 0");
    }
    if (n.Has("loop")) {
        FieldScope f(ctx, "loop");
        clip->loop = n.Get("loop").AsBool(ctx);
    }
    if (n.Has("tracks")) {
        FieldScope f(ctx, "tracks");
        const DataNode tracks = n.Get("tracks");
        if (!tracks.IsArray()) ctx.Fail("expected a list");
        for (size_t i = 0; i < tracks.Size(); ++i) {
            FieldScope at(ctx, i);
            clip->tracks.push_back(ReadTrack(tracks.At(i), ctx));
        }
    }
    if (n.Has("events")) {
        FieldScope f(ctx, "events");
        const DataNode events = n.Get("events");
        if (!events.IsArray()) ctx.Fail("expected a list");
        for (size_t i = 0; i < events.Size(); ++i) {
            FieldScope at(ctx, i);
            clip->events.push_back(ReadEvent(events.At(i), ctx));
        }
        // FireEvents stops at the first event past its range, so the order matters; the stable
        // sort keeps events of equal time in file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace sl
