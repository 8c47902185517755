#pragma once
// An animation clip: keyed properties of the animated object or of objects below it (sprite
// frame, local position, scale and rotation, colour, alpha, active) and events that call a
// named operation on the object's behaviours. Numbers interpolate linearly between keys;
// sprites and the active flag hold until the next key.

#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Message.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class DataNode;
class LoadContext;

struct AnimationKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    Sprite sprite;
    bool on = false;
};

struct AnimationTrack {
    enum class Property { Sprite, Position, Scale, Rotation, Color, Alpha, Active };
    std::string path; // "" for the animated object, "Child/Grandchild" below it
    Property property = Property::Position;
    std::vector<AnimationKey> keys; // in rising time

    /// The value at `time`: the interpolated numbers, or the key in force (for sprites and
    /// the active flag).
    const AnimationKey& KeyAt(float time) const;
    void Sample(float time, float out[4]) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    enum class Arg { None, String, Int, Object } argKind = Arg::None;
    std::string text; // the string, or the path of the object below the animated one
    int number = 0;
};

struct AnimationClip {
    float length = 1;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // in rising time

    /// Reads a clip object; faults fail through `ctx`.
    static std::shared_ptr<const AnimationClip> Read(const DataNode& node, LoadContext& ctx);
};

} // namespace sl
