#pragma once
// A by-name handler that takes the argument as sent, for handlers that act on its kind (an
// animation event may name a cue by string, index or object). Found by TypeBuilder::Message
// through argument-dependent lookup.

#include "platform/scene/Message.h"

namespace sl {

template <class T>
MessageHandler MakeHandler(void (T::*fn)(const MsgArg&)) {
    return {MsgArgKind::None, [fn](Component& c, const MsgArg& a) { (static_cast<T&>(c).*fn)(a); }};
}

} // namespace sl
