#pragma once
// An animator controller (JSON): bool parameters with their defaults, and layers of states,
// each state a clip played at a speed, with transitions between states on parameter values
// and at an exit time. Loaded once per asset path and shared; docs/level-format.md has the
// format.

#include "platform/anim/AnimationClip.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sl {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

struct AnimatorTransition {
    int from = -1; // a state index, or -1 for any state
    int to = 0;
    struct Condition {
        int parameter = 0;
        bool value = true;
    };
    std::vector<Condition> conditions;
    std::optional<float> exitTime; // normalised time of the source state
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int FindState(std::string_view stateName) const;
};

struct AnimatorController {
    std::vector<std::string> parameterNames;
    std::vector<bool> parameterDefaults;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;

    /// Parses a controller; a fault throws LoadError naming `file` and the field.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& json,
                                                           const std::string& file);
    /// The controller at `path` below the assets folder (loaded once); null with one logged
    /// error when it is missing or faulty.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

} // namespace sl
