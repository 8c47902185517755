/*
 * Registers the message's fields by name and hands the message to the object's own dispatch by
 * name.
 */
#include "core/Message.h"

namespace sl {

void MsgParams::DescribeFields(FieldSet<MsgParams>& f) {
    f.Add("m_object", &MsgParams::m_object)
        .Add("m_string", &MsgParams::m_string)
        .Add("m_float", &MsgParams::m_float);
}

void Message::DescribeFields(FieldSet<Message>& f) {
    f.Add("m_message", &Message::m_message).Add("m_params", &Message::m_params);
}

MsgArg Message::Argument() const {
    if (!m_params) return {};
    // The argument shares ownership of the record instead of copying it, so it stays alive while
    // the argument does, and is const.
    return std::shared_ptr<const MessageRecord>(m_params);
}

void Message::SendTo(GameObject& toObject) const {
    toObject.SendMessage(m_message, Argument());
}

void Message::SendUpwardsTo(GameObject& toObject) const {
    toObject.SendMessageUpwards(m_message, Argument());
}

} // namespace sl
