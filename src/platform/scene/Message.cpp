/*
 * Converts message arguments to the type a handler declares, and to text for logs. Each conversion
 * tests the kind the variant holds and falls back to a default on a mismatch, so none of them
 * throws for a wrong kind.
 */
#include "platform/scene/Message.h"

#include "platform/scene/GameObject.h"

#include <cmath>
#include <sstream>

namespace sl::detail {

std::string ArgAsString(const MsgArg& arg) {
    const auto* s = std::get_if<std::string>(&arg);
    return s ? *s : std::string();
}

float ArgAsFloat(const MsgArg& arg) {
    if (const auto* f = std::get_if<float>(&arg)) return *f;
    if (const auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    return 0.0f;
}

int ArgAsInt(const MsgArg& arg) {
    if (const auto* i = std::get_if<int>(&arg)) return *i;
    // Rounds to the nearest int, halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a
    // bare cast would give 2 and -2.
    if (const auto* f = std::get_if<float>(&arg)) return static_cast<int>(std::lround(*f));
    return 0;
}

Ref<GameObject> ArgAsObject(const MsgArg& arg) {
    const auto* o = std::get_if<Ref<GameObject>>(&arg);
    return o ? *o : Ref<GameObject>();
}

} // namespace sl::detail

namespace sl {

std::string DescribeArg(const MsgArg& arg) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(float f) const {
            std::ostringstream out;
            out << f;
            return out.str();
        }
        std::string operator()(int i) const { return std::to_string(i); }
        // A handle whose target was destroyed prints like an empty one.
        std::string operator()(const Ref<GameObject>& o) const { return o ? o->Name() : "null"; }
        std::string operator()(const std::shared_ptr<const MessageRecord>&) const {
            return "{record}";
        }
    };
    return std::visit(Visitor{}, arg);
}

} // namespace sl
