#pragma once
// What the engine knows of a component class: its name, its base, how to make one, its
// level-data fields and its by-name message handlers. Each class declares itself with
// SL_COMPONENT and may list its fields and handlers in `static void Describe(TypeBuilder<T>&)`.

#include "platform/scene/Fields.h"
#include "platform/scene/Message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace sl {

class Component;
class Behaviour;
class Collider2D;
class GameObject;

/// A check of a whole loaded component, run once every object of the scene exists (for what
/// one field cannot tell: a size after the parents' scale, a reference to the own body). The
/// context names the file, the object and the component; the check adds the field.
using ComponentCheck = std::function<void(const Component&, LoadContext&)>;

/// The templates a component may place copies of while the game runs, with the field naming
/// them, so that a template that would copy itself without end is refused at load.
struct SpawnSource {
    std::string field;
    std::function<void(const Component&, std::vector<const GameObject*>&)> targets;
};

/// The handlers that the frame loop calls on every running behaviour, one walk each.
enum class FrameHandler : uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr int kFrameHandlerCount = 3;
/// The handlers that the physics world calls on the behaviours of an object whose collider
/// touches a trigger.
enum class TriggerHandler : uint8_t { Enter, Stay };

class TypeInfo {
public:
    using Factory = std::unique_ptr<Component> (*)();

    /// `handlers`: the frame handlers' bits (by FrameHandler), then the trigger handlers'.
    TypeInfo(std::string name, const TypeInfo* base, Factory factory, const std::type_info& cppType,
             uint8_t handlers);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return m_name; }
    const TypeInfo* Base() const { return m_base; }
    /// A dense number, unique per class, for per-class tables.
    uint32_t Index() const { return m_index; }
    /// This class or one derived from `other`.
    bool IsA(const TypeInfo& other) const;
    /// The C++ class it describes; an object of a subclass that does not declare itself has
    /// another.
    const std::type_info& CppType() const { return *m_cppType; }
    /// The class defines this handler (itself or through a base below Behaviour) instead of
    /// keeping Behaviour's empty one.
    bool Defines(FrameHandler h) const { return (m_handlers >> static_cast<int>(h)) & 1u; }
    bool Defines(TriggerHandler h) const {
        return (m_handlers >> (kFrameHandlerCount + static_cast<int>(h))) & 1u;
    }
    /// A new component of this class, or nullptr for an abstract class.
    std::unique_ptr<Component> Create() const { return m_factory ? m_factory() : nullptr; }

    const FieldSet<Component>& Fields() const { return m_fields; }
    /// This class's checks and its bases'.
    const std::vector<ComponentCheck>& Checks() const { return m_checks; }
    const std::vector<SpawnSource>& Spawns() const { return m_spawns; }
    const MessageHandler* FindMessage(std::string_view name) const;
    bool HasMessages() const { return !m_messages.empty(); }

    /// Makes the class known by name to the scene loader.
    static void Register(const TypeInfo& type);
    static const TypeInfo* FindByName(std::string_view name);
    static uint32_t Count();

    FieldSet<Component>& MutableFields() { return m_fields; }
    MessageTable& MutableMessages() { return m_messages; }
    std::vector<ComponentCheck>& MutableChecks() { return m_checks; }
    std::vector<SpawnSource>& MutableSpawns() { return m_spawns; }

private:
    std::string m_name;
    const TypeInfo* m_base;
    Factory m_factory;
    const std::type_info* m_cppType;
    uint8_t m_handlers;
    uint32_t m_index;
    FieldSet<Component> m_fields;
    MessageTable m_messages;
    std::vector<ComponentCheck> m_checks;
    std::vector<SpawnSource> m_spawns;
};

/// Lists a class's level-data fields and message handlers.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}
    template <class Derived, class V>
    TypeBuilder& Field(std::string name, V Derived::*member) {
        m_info.MutableFields().Add(std::move(name), member);
        return *this;
    }
    template <class Derived, class V>
    TypeBuilder& Field(std::string name, V Derived::*member, Bounds bounds) {
        m_info.MutableFields().Add(std::move(name), member, bounds);
        return *this;
    }
    /// A check of the loaded component as a whole (see ComponentCheck).
    TypeBuilder& Check(std::function<void(const T&, LoadContext&)> check) {
        m_info.MutableChecks().push_back(
            [check = std::move(check)](const Component& c, LoadContext& ctx) {
                check(static_cast<const T&>(c), ctx);
            });
        return *this;
    }
    /// The templates that the field `field` makes the component copy (see SpawnSource).
    TypeBuilder& Spawns(std::string field,
                        std::function<void(const T&, std::vector<const GameObject*>&)> targets) {
        m_info.MutableSpawns().push_back(
            {std::move(field), [targets = std::move(targets)](const Component& c,
                                                              std::vector<const GameObject*>& out) {
                 targets(static_cast<const T&>(c), out);
             }});
        return *this;
    }
    template <class Fn>
    TypeBuilder& Message(std::string name, Fn fn) {
        m_info.MutableMessages()[std::move(name)] = MakeHandler<T>(fn);
        return *this;
    }

private:
    TypeInfo& m_info;
};

template <class T>
concept DescribedType = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

/// The frame and trigger handlers that a behaviour class defines, one bit each (by
/// FrameHandler, then by TriggerHandler after them). An override that T hides from this
/// function fails to compile here rather than go unseen.
template <class T>
constexpr uint8_t HandlersOf() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        using Empty = void (Behaviour::*)();
        using EmptyTrigger = void (Behaviour::*)(Collider2D&);
        auto bit = [](bool own, int at) { return static_cast<uint8_t>(own ? 1u << at : 0u); };
        auto frame = [&](bool own, FrameHandler h) { return bit(own, static_cast<int>(h)); };
        auto trigger = [&](bool own, TriggerHandler h) {
            return bit(own, kFrameHandlerCount + static_cast<int>(h));
        };
        return frame(!std::is_same_v<decltype(&T::FixedUpdate), Empty>, FrameHandler::FixedUpdate) |
               frame(!std::is_same_v<decltype(&T::Update), Empty>, FrameHandler::Update) |
               frame(!std::is_same_v<decltype(&T::LateUpdate), Empty>, FrameHandler::LateUpdate) |
               trigger(!std::is_same_v<decltype(&T::OnTriggerEnter), EmptyTrigger>,
                       TriggerHandler::Enter) |
               trigger(!std::is_same_v<decltype(&T::OnTriggerStay), EmptyTrigger>,
                       TriggerHandler::Stay);
    }
    return 0;
}

template <class T>
TypeInfo& MakeTypeInfo(const char* name, const TypeInfo* base) {
    TypeInfo::Factory factory = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        factory = [] { return std::unique_ptr<Component>(new T()); };
    static TypeInfo info(name, base, factory, typeid(T), HandlersOf<T>());
    if constexpr (DescribedType<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    return info;
}

} // namespace sl

/// Declares a component class; `Base` is the registered class it extends (Behaviour for most).
/// Level data names it as the class is named, or by `Name` with SL_COMPONENT_NAMED.
#define SL_COMPONENT(T, BaseT) SL_COMPONENT_NAMED(T, BaseT, #T)
#define SL_COMPONENT_NAMED(T, BaseT, Name)                                                         \
public:                                                                                            \
    static const ::sl::TypeInfo& StaticType() {                                                    \
        static const ::sl::TypeInfo& info = ::sl::MakeTypeInfo<T>(Name, &BaseT::StaticType());     \
        return info;                                                                               \
    }                                                                                              \
    const ::sl::TypeInfo& Type() const override {                                                  \
        return StaticType();                                                                       \
    }                                                                                              \
                                                                                                   \
private:
