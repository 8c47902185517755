/*
 * Turns a collider entering the area into a named message on the root object of the first Player
 * in the scene, even when a diner set the tile off. OnTriggerEnter filters first, then sends the
 * message, spawns the effect and lastly destroys the tile, since the earlier steps still read its
 * fields and position.
 */
#include "player/TriggerTile.h"

#include "platform/base/Log.h"
#include "platform/bridge/Bridge.h"
#include "platform/scene/Scene.h"
#include "player/ExitSprite.h"
#include "player/Player.h"

namespace sl {

void TriggerTile::Describe(TypeBuilder<TriggerTile>& b) {
    b.Field("m_triggerMessage", &TriggerTile::m_triggerMessage)
        .Field("m_messageString", &TriggerTile::m_messageString)
        .Field("m_messageFloat", &TriggerTile::m_messageFloat)
        .Field("m_destroyOnTrigger", &TriggerTile::m_destroyOnTrigger)
        .Field("m_hitFeet", &TriggerTile::m_hitFeet)
        .Field("m_dinerTriggers", &TriggerTile::m_dinerTriggers)
        .Field("m_triggerEffectAtTriggerer", &TriggerTile::m_triggerEffectAtTriggerer)
        .Field("m_triggerEffect", &TriggerTile::m_triggerEffect)
        .Spawns("m_triggerEffect",
                [](const TriggerTile& tile, std::vector<const GameObject*>& out) {
                    out.push_back(tile.m_triggerEffect.Get());
                });
}

void TriggerTile::OnTriggerEnter(Collider2D& other) {
    if (!IsTriggeredBy(other)) return;
    // Message handlers may destroy the triggerer, so it is held as a Ref and tested again before
    // the effect uses it.
    const Ref<GameObject> triggerer(other.gameObject());
    SendToPlayer();
    const ExitSprite* exit = GetComponentInChildren<ExitSprite>();
    // A closed exit holds back only the effect: the message has already gone out and the removal
    // still follows.
    if ((!exit || exit->IsOpen()) && triggerer) SpawnEffect(*triggerer);
    if (m_destroyOnTrigger) gameObject().GetScene().Destroy(gameObject());
}

bool TriggerTile::IsTriggeredBy(const Collider2D& other) const {
    if (m_triggerMessage.empty()) return false;
    const std::string& rootName = other.transform().Root().gameObject().Name();
    // A substring match, so a root named "Player(Clone)" passes too.
    const bool isPlayer = rootName.find("Player") != std::string::npos;
    const bool isDiner = rootName.find("Diner") != std::string::npos;
    if (!isPlayer && !(isDiner && m_dinerTriggers)) return false;
    // With m_hitFeet off, a collider named "Feet" is ignored while the player's other colliders
    // still count.
    return m_hitFeet || other.Name() != "Feet";
}

void TriggerTile::SendToPlayer() const {
    const Player* player = gameObject().GetScene().FindFirst<Player>();
    if (!m_messageString.empty()) Bridge::Notify("ShowDie");
    if (!player) {
        Log::Warning("TriggerTile " + Name() + ": no Player to receive " + m_triggerMessage);
        return;
    }
    GameObject& receiver = player->transform().Root().gameObject();
    MsgArg arg;
    // The string wins over the number, and a number of 0 sends the message with no argument.
    if (!m_messageString.empty())
        arg = m_messageString;
    else if (m_messageFloat != 0)
        arg = m_messageFloat;
    if (!receiver.SendMessage(m_triggerMessage, arg))
        Log::Error("TriggerTile " + Name() + ": nothing on " + receiver.Name() + " handles " +
                   m_triggerMessage);
}

void TriggerTile::SpawnEffect(const GameObject& triggerer) const {
    const GameObject* effect = m_triggerEffect.Get();
    if (!effect) return;
    const Transform& at = m_triggerEffectAtTriggerer ? triggerer.transform() : transform();
    const Vec3 position = at.Position();
    const float rotation = at.Rotation();
    GameObject& clone = gameObject().GetScene().Clone(*effect);
    clone.transform().SetPosition(position);
    clone.transform().SetRotation(rotation);
}

} // namespace sl
