#pragma once
// A named message with a small parameter record, kept as level data and sent by name to a
// scene object's components (or to the object and each of its ancestors).

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Message.h"

#include <memory>
#include <string>

namespace sl {

/// The argument a Message carries; handlers take it as `void X(const MsgParams&)`.
class MsgParams : public MessageRecord {
public:
    Ref<GameObject> m_object;
    std::string m_string;
    float m_float = 0;

    static void DescribeFields(FieldSet<MsgParams>& f);
};

class Message {
public:
    std::string m_message;
    /// Absent by default; handlers then receive a default MsgParams.
    std::shared_ptr<MsgParams> m_params;

    /// Calls the handler named m_message on each component of `toObject` that has one;
    /// no handler is no error.
    void SendTo(GameObject& toObject) const;
    /// The same for `toObject` and then each ancestor up to the root.
    void SendUpwardsTo(GameObject& toObject) const;

    static void DescribeFields(FieldSet<Message>& f);

private:
    MsgArg Argument() const;
};

} // namespace sl
