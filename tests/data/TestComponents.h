/*
 * Defines two Behaviour components, along with a struct and an enum used as field types. Describe
 * and DescribeFields pair each field's name in the data with a member pointer, and
 * RegisterTestComponents makes the component types known to TypeInfo. Tests call it before loading
 * a scene and reset the shared Awake counter themselves.
 */
#pragma once
// Component classes for the loader tests: between them one field of every kind level data can
// hold, and a count of Awake calls to show that staging runs no handlers.

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace sl::test {

struct Mix {
    float m_gain = 1;
    std::string m_name;
    static void DescribeFields(FieldSet<Mix>& s) {
        s.Add("m_gain", &Mix::m_gain).Add("m_name", &Mix::m_name);
    }
};

enum class Shape { Box, Circle, Capsule };

class Target : public Behaviour {
    SL_COMPONENT(Target, Behaviour)
public:
    static void Describe(TypeBuilder<Target>& b) { b.Field("m_weight", &Target::m_weight); }
    float m_weight = 0;
};

class FieldProbe : public Behaviour {
    SL_COMPONENT(FieldProbe, Behaviour)
public:
    // The strings are the names used in level data. A member added below also needs a line here,
    // or the type's description will not include it.
    static void Describe(TypeBuilder<FieldProbe>& b) {
        b.Field("m_flag", &FieldProbe::m_flag)
            .Field("m_count", &FieldProbe::m_count)
            .Field("m_speed", &FieldProbe::m_speed)
            .Field("m_label", &FieldProbe::m_label)
            .Field("m_offset", &FieldProbe::m_offset)
            .Field("m_anchor", &FieldProbe::m_anchor)
            .Field("m_tint", &FieldProbe::m_tint)
            .Field("m_values", &FieldProbe::m_values)
            .Field("m_shape", &FieldProbe::m_shape)
            .Field("m_sprite", &FieldProbe::m_sprite)
            .Field("m_mix", &FieldProbe::m_mix)
            .Field("m_target", &FieldProbe::m_target)
            .Field("m_targetPart", &FieldProbe::m_targetPart)
            .Field("m_links", &FieldProbe::m_links);
    }
    void Awake() override { ++s_awakes; }

    // Shared by all instances and never reset here, so a test that expects an exact count must set
    // it to zero first.
    static inline int s_awakes = 0;
    bool m_flag = false;
    int m_count = 0;
    float m_speed = 0;
    std::string m_label;
    Vec2 m_offset;
    Vec3 m_anchor;
    Color m_tint;
    std::vector<int> m_values;
    Shape m_shape = Shape::Box;
    AssetPath m_sprite;
    Mix m_mix;
    Ref<GameObject> m_target;
    Ref<Target> m_targetPart;
    std::vector<Ref<GameObject>> m_links;
};

// The loader tests call this from SetUp, so it runs again for each test in the process and
// registering a type repeatedly has to work.
inline void RegisterTestComponents() {
    TypeInfo::Register(Behaviour::StaticType());
    TypeInfo::Register(FieldProbe::StaticType());
    TypeInfo::Register(Target::StaticType());
}

} // namespace sl::test
