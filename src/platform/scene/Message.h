#pragma once
// By-name messages: the argument a message carries, and the table of handlers a class offers.

#include "platform/scene/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace sl {

class GameObject;
class Component;

/// Base of records that a message can carry as its argument (a parameter set of the game).
struct MessageRecord {
    virtual ~MessageRecord() = default;
};

/// No argument, a string, a float, an int, an object or a record.
using MsgArg = std::variant<std::monostate, std::string, float, int, Ref<GameObject>,
                            std::shared_ptr<const MessageRecord>>;

enum class MsgArgKind { None, String, Float, Int, Object, Record };

/// A handler of a by-name message (or animation event): it takes the argument kind it was
/// declared with. A handler that takes an argument receives the default value of its kind
/// when the message carries none or one of another kind (an int and a float convert).
struct MessageHandler {
    MsgArgKind kind = MsgArgKind::None;
    std::function<void(Component&, const MsgArg&)> call;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

using MessageTable = std::unordered_map<std::string, MessageHandler, StringHash, std::equal_to<>>;

namespace detail {
std::string ArgAsString(const MsgArg& arg);
float ArgAsFloat(const MsgArg& arg);
int ArgAsInt(const MsgArg& arg);
Ref<GameObject> ArgAsObject(const MsgArg& arg);
} // namespace detail

template <class T>
MessageHandler MakeHandler(void (T::*fn)()) {
    return {MsgArgKind::None, [fn](Component& c, const MsgArg&) { (static_cast<T&>(c).*fn)(); }};
}
template <class T>
MessageHandler MakeHandler(void (T::*fn)(const std::string&)) {
    return {MsgArgKind::String, [fn](Component& c, const MsgArg& a) {
                (static_cast<T&>(c).*fn)(detail::ArgAsString(a));
            }};
}
template <class T>
MessageHandler MakeHandler(void (T::*fn)(float)) {
    return {MsgArgKind::Float, [fn](Component& c, const MsgArg& a) {
                (static_cast<T&>(c).*fn)(detail::ArgAsFloat(a));
            }};
}
template <class T>
MessageHandler MakeHandler(void (T::*fn)(int)) {
    return {MsgArgKind::Int,
            [fn](Component& c, const MsgArg& a) { (static_cast<T&>(c).*fn)(detail::ArgAsInt(a)); }};
}
template <class T>
MessageHandler MakeHandler(void (T::*fn)(Ref<GameObject>)) {
    return {MsgArgKind::Object, [fn](Component& c, const MsgArg& a) {
                (static_cast<T&>(c).*fn)(detail::ArgAsObject(a));
            }};
}

/// A handler taking a record receives a default one when the message carries another kind.
template <class T, class R>
requires std::is_base_of_v<MessageRecord, R> MessageHandler MakeHandler(void (T::*fn)(const R&)) {
    return {MsgArgKind::Record, [fn](Component& c, const MsgArg& a) {
                const auto* held = std::get_if<std::shared_ptr<const MessageRecord>>(&a);
                const R* record = held ? dynamic_cast<const R*>(held->get()) : nullptr;
                static const R fallback{};
                (static_cast<T&>(c).*fn)(record ? *record : fallback);
            }};
}

/// The text of an argument for logs and traces ("" for none).
std::string DescribeArg(const MsgArg& arg);

} // namespace sl
