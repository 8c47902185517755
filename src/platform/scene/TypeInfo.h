#pragma once
// What the engine knows of a component class: its name, its base, how to make one, its
// level-data fields and its by-name message handlers. Each class declares itself with
// SL_COMPONENT and may list its fields and handlers in `static void Describe(TypeBuilder<T>&)`.

#include "platform/scene/Fields.h"
#include "platform/scene/Message.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace sl {

class Component;

class TypeInfo {
public:
    using Factory = std::unique_ptr<Component> (*)();

    TypeInfo(std::string name, const TypeInfo* base, Factory factory);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return m_name; }
    const TypeInfo* Base() const { return m_base; }
    /// A dense number, unique per class, for per-class tables.
    uint32_t Index() const { return m_index; }
    /// This class or one derived from `other`.
    bool IsA(const TypeInfo& other) const;
    /// A new component of this class, or nullptr for an abstract class.
    std::unique_ptr<Component> Create() const { return m_factory ? m_factory() : nullptr; }

    const FieldSet<Component>& Fields() const { return m_fields; }
    const MessageHandler* FindMessage(std::string_view name) const;
    bool HasMessages() const { return !m_messages.empty(); }

    /// Makes the class known by name to the scene loader.
    static void Register(const TypeInfo& type);
    static const TypeInfo* FindByName(std::string_view name);
    static uint32_t Count();

    FieldSet<Component>& MutableFields() { return m_fields; }
    MessageTable& MutableMessages() { return m_messages; }

private:
    std::string m_name;
    const TypeInfo* m_base;
    Factory m_factory;
    uint32_t m_index;
    FieldSet<Component> m_fields;
    MessageTable m_messages;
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

template <class T>
TypeInfo& MakeTypeInfo(const char* name, const TypeInfo* base) {
    TypeInfo::Factory factory = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        factory = [] { return std::unique_ptr<Component>(new T()); };
    static TypeInfo info(name, base, factory);
    if constexpr (DescribedType<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    return info;
}

} // namespace sl

/// Declares a component class; `Base` is the registered class it extends (Behaviour for most).
#define SL_COMPONENT(T, BaseT)                                                                     \
public:                                                                                            \
    static const ::sl::TypeInfo& StaticType() {                                                    \
        static const ::sl::TypeInfo& info = ::sl::MakeTypeInfo<T>(#T, &BaseT::StaticType());       \
        return info;                                                                               \
    }                                                                                              \
    const ::sl::TypeInfo& Type() const override {                                                  \
        return StaticType();                                                                       \
    }                                                                                              \
                                                                                                   \
private:
