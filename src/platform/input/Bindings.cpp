/*
 * Turns JSON text into Bindings, checking it strictly on the way. ParseOver does the work: it
 * walks the root object's members and lets the small readers above it build each button, axis and
 * on-screen button. Parse is the same walk over empty bindings, and Defaults sends a built-in text
 * through Parse, so the game's own controls pass the same checks as a user's. One LoadContext goes
 * through the whole walk, and the FieldScopes opened around each member let a fault name the field
 * it was found in.
 */
#include "platform/input/Bindings.h"

#include "platform/data/JsonDocument.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Fields.h"

namespace sl {
namespace {

// Null gives an empty list, which is how a control may leave out "keys", "pad" or "touch". A bare
// string counts as a list of one, so "W" and ["W"] read the same.
std::vector<std::string> Strings(const DataNode& n, LoadContext& ctx) {
    std::vector<std::string> out;
    if (n.IsNull()) return out;
    if (n.IsString()) return {n.AsString(ctx)};
    if (!n.IsArray()) ctx.Fail("expected a name or a list of names");
    for (size_t i = 0; i < n.Size(); ++i) {
        FieldScope at(ctx, i);
        out.push_back(n.At(i).AsString(ctx));
    }
    return out;
}

// Refuses a member that is not in `keys`, so a misspelt name stops the load instead of being
// silently ignored. The return inside the loop leaves the lambda for this one member; the walk
// goes on with the next.
void CheckKeys(const DataNode& n, LoadContext& ctx, std::initializer_list<std::string_view> keys) {
    if (!n.IsObject()) ctx.Fail("expected an object");
    n.ForEachMember([&](const std::string& key, DataNode) {
        for (std::string_view k : keys)
            if (key == k) return;
        // Opened before Fail so that the report names the unknown member and not just the object
        // around it.
        FieldScope at(ctx, key);
        ctx.Fail("unknown field");
    });
}

PressSources ReadSources(const DataNode& n, LoadContext& ctx) {
    CheckKeys(n, ctx, {"keys", "pad", "touch"});
    PressSources s;
    {
        FieldScope at(ctx, "keys");
        for (const std::string& name : Strings(n.Get("keys"), ctx)) {
            auto key = KeyFromName(name);
            // Fail throws, so the dereference below is reached only with a key that was found. The
            // pad buttons further down rely on the same.
            if (!key) ctx.Fail("unknown key '" + name + "'");
            s.keys.push_back(*key);
        }
    }
    {
        FieldScope at(ctx, "pad");
        for (const std::string& name : Strings(n.Get("pad"), ctx)) {
            auto button = PadButtonFromName(name);
            if (!button) ctx.Fail("unknown controller button '" + name + "'");
            s.pad.push_back(*button);
        }
    }
    FieldScope at(ctx, "touch");
    // Touch names stay plain strings and are not looked up here: the list of on-screen buttons is
    // read after the buttons and axes, and may come from the base bindings.
    s.touch = Strings(n.Get("touch"), ctx);
    return s;
}

// Starts from an empty AxisBinding, so a side or a padAxis that is left out stays empty. Laid over
// other bindings, an axis that gives just "positive" therefore loses the base's negative side and
// stick too.
AxisBinding ReadAxis(const DataNode& n, LoadContext& ctx) {
    CheckKeys(n, ctx, {"negative", "positive", "padAxis"});
    AxisBinding a;
    if (n.Has("negative")) {
        FieldScope at(ctx, "negative");
        a.negative = ReadSources(n.Get("negative"), ctx);
    }
    if (n.Has("positive")) {
        FieldScope at(ctx, "positive");
        a.positive = ReadSources(n.Get("positive"), ctx);
    }
    if (n.Has("padAxis")) {
        FieldScope at(ctx, "padAxis");
        const std::string name = n.Get("padAxis").AsString(ctx);
        a.padAxis = PadAxisFromName(name);
        if (!a.padAxis) ctx.Fail("unknown controller axis '" + name + "'");
    }
    return a;
}

TouchButton ReadTouch(const DataNode& n, LoadContext& ctx) {
    CheckKeys(n, ctx, {"name", "rect", "label"});
    TouchButton t;
    {
        FieldScope at(ctx, "name");
        t.name = n.Get("name").AsString(ctx);
    }
    {
        FieldScope at(ctx, "rect");
        FieldCodec<Rect>::Read(n.Get("rect"), t.rect, ctx);
        // Drawn and hit on the canvas, its label sized by its height.
        const Rect& r = t.rect;
        // Written as the negation of what must hold, so a NaN, which fails each comparison, is
        // refused as well. The far edges may touch the canvas border: the default Jump button at x
        // 576 with width 52 ends at 628, and anything up to 640 would pass.
        if (!(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 &&
              r.XMax() <= static_cast<float>(Canvas::kWidth) &&
              r.YMax() <= static_cast<float>(Canvas::kHeight)))
            ctx.Fail("must lie inside the 640 x 360 canvas, with a width and a height above 0");
    }
    if (n.Has("label")) {
        FieldScope at(ctx, "label");
        t.label = n.Get("label").AsString(ctx);
    }
    return t;
}

// The object under `key`, when there is one: each member read by `read` into `out`, by name.
template <class Map, class Read>
void ReadNamed(const DataNode& root, const char* key, LoadContext& ctx, Map& out, Read read) {
    if (!root.Has(key)) return;
    FieldScope at(ctx, key);
    const DataNode members = root.Get(key);
    if (!members.IsObject()) ctx.Fail("expected an object");
    // Assigning by name is what lays one set of bindings over another: an entry already in `out`
    // is replaced whole, a new one is added, and the names this object does not mention keep what
    // they had.
    members.ForEachMember([&](const std::string& name, DataNode n) {
        FieldScope named(ctx, name);
        out[name] = read(n, ctx);
    });
}

} // namespace

// The base here is an empty Bindings, not the game's defaults: a button the text leaves out does
// not exist in the result, while a missing dead zone is 0.25 from the struct.
Bindings Bindings::Parse(const std::string& json, const std::string& file) {
    return ParseOver(json, file, Bindings{});
}

// `base` is taken by value and changed in place. A fault throws before the return, so the caller
// never receives half-read bindings and its own copy is unharmed.
Bindings Bindings::ParseOver(const std::string& json, const std::string& file, Bindings base) {
    const JsonDocument doc = JsonDocument::Parse(json, file);
    LoadContext ctx(file);
    FieldScope top(ctx, "bindings");
    const DataNode root = doc.Root();
    CheckKeys(root, ctx, {"deadZone", "buttons", "axes", "touch"});
    Bindings b = std::move(base);
    if (root.Has("deadZone")) {
        FieldScope at(ctx, "deadZone");
        b.deadZone = root.Get("deadZone").AsFloat(ctx);
        if (b.deadZone < 0 || b.deadZone >= 1) ctx.Fail("must be in [0, 1)");
    }
    ReadNamed(root, "buttons", ctx, b.buttons, ReadSources);
    ReadNamed(root, "axes", ctx, b.axes, ReadAxis);
    if (root.Has("touch")) {
        FieldScope at(ctx, "touch");
        const DataNode list = root.Get("touch");
        if (!list.IsArray()) ctx.Fail("expected a list");
        // The list is replaced as a whole, not merged by name. An empty list thus removes the
        // on-screen buttons, while leaving "touch" out keeps the base's.
        b.touch.clear();
        for (size_t i = 0; i < list.Size(); ++i) {
            FieldScope item(ctx, i);
            b.touch.push_back(ReadTouch(list.At(i), ctx));
        }
    }
    return b;
}

// The "touch" names inside axes and buttons refer to the "name" of an entry in the list at the
// end, so renaming one means renaming the other. VolumeUp and VolumeDown have keys alone.
Bindings Bindings::Defaults() {
    static const char* const kDefaults = R"({
      "deadZone": 0.25,
      "axes": {
        "Horizontal": {"negative": {"keys": ["A"], "touch": ["Left"]},
                       "positive": {"keys": ["D"], "touch": ["Right"]}, "padAxis": "LeftX"}
      },
      "buttons": {
        "Jump": {"keys": ["Space", "W"], "pad": ["A"], "touch": ["Jump"]},
        "Crouch": {"keys": ["S"], "pad": ["B"], "touch": ["Crouch"]},
        "Contract": {"keys": ["E"], "pad": ["X"], "touch": ["Contract"]},
        "ExpandUp": {"keys": ["Up"], "pad": ["DPadUp"], "touch": ["ExpandUp"]},
        "ExpandDown": {"keys": ["Down"], "pad": ["DPadDown"], "touch": ["ExpandDown"]},
        "ExpandLeft": {"keys": ["Left"], "pad": ["DPadLeft"], "touch": ["ExpandLeft"]},
        "ExpandRight": {"keys": ["Right"], "pad": ["DPadRight"], "touch": ["ExpandRight"]},
        "Restart": {"keys": ["R"], "pad": ["Back"], "touch": ["Restart"]},
        "Pause": {"keys": ["P"], "pad": ["Start"], "touch": ["Pause"]},
        "Rewind": {"keys": ["Backspace"], "pad": ["LeftShoulder"], "touch": ["Rewind"]},
        "VolumeUp": {"keys": ["Equals", "KeypadPlus"]},
        "VolumeDown": {"keys": ["Minus", "KeypadMinus"]}
      },
      "touch": [
        {"name": "Left", "rect": [12, 296, 52, 52], "label": "<"},
        {"name": "Right", "rect": [76, 296, 52, 52], "label": ">"},
        {"name": "Crouch", "rect": [512, 296, 52, 52], "label": "v"},
        {"name": "Jump", "rect": [576, 296, 52, 52], "label": "^"},
        {"name": "ExpandUp", "rect": [548, 152, 40, 40], "label": "+"},
        {"name": "ExpandLeft", "rect": [504, 196, 40, 40], "label": "+"},
        {"name": "Contract", "rect": [548, 196, 40, 40], "label": "-"},
        {"name": "ExpandRight", "rect": [592, 196, 40, 40], "label": "+"},
        {"name": "ExpandDown", "rect": [548, 240, 40, 40], "label": "+"},
        {"name": "Rewind", "rect": [508, 8, 36, 36], "label": "<<"},
        {"name": "Restart", "rect": [552, 8, 36, 36], "label": "R"},
        {"name": "Pause", "rect": [596, 8, 36, 36], "label": "II"}
      ]
    })";
    // Parsed on the first call and kept; callers get a copy they may change.
    static const Bindings defaults = Parse(kDefaults, "default bindings");
    return defaults;
}

} // namespace sl
