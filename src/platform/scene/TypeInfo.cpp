/*
 * Builds the class descriptors, each starting from its base's lists, and finds them by name. The
 * index counter and the name table are function-local statics, so they exist whenever another
 * file's static initialisation first needs them.
 */
#include "platform/scene/TypeInfo.h"

#include "platform/scene/Component.h"

#include <map>

namespace sl {
namespace {

uint32_t& Counter() {
    static uint32_t count = 0;
    return count;
}

std::map<std::string, const TypeInfo*, std::less<>>& ByName() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}

} // namespace

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Factory factory,
                   const std::type_info& cppType, uint8_t handlers)
    : m_name(std::move(name)), m_base(base), m_factory(factory), m_cppType(&cppType),
      m_handlers(handlers), m_index(Counter()++) {
    if (base) {
        // Copied once, so the base must be fully described by now; MakeTypeInfo's caller ensures
        // it by evaluating the base's StaticType() first.
        m_fields.Append(base->m_fields);
        m_messages = base->m_messages;
        m_checks = base->m_checks;
        m_spawns = base->m_spawns;
    }
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        if (t == &other) return true;
    return false;
}

const MessageHandler* TypeInfo::FindMessage(std::string_view name) const {
    if (m_messages.empty()) return nullptr;
    const auto it = m_messages.find(name);
    return it == m_messages.end() ? nullptr : &it->second;
}

void TypeInfo::Register(const TypeInfo& type) {
    // Stores the pointer only, and a later class of the same name replaces the earlier.
    ByName()[type.Name()] = &type;
}

const TypeInfo* TypeInfo::FindByName(std::string_view name) {
    const auto it = ByName().find(name);
    return it == ByName().end() ? nullptr : it->second;
}

uint32_t TypeInfo::Count() {
    return Counter();
}

const TypeInfo& Component::StaticType() {
    // The null base ends IsA's walk.
    static const TypeInfo info("Component", nullptr, nullptr, typeid(Component), 0);
    return info;
}

} // namespace sl
