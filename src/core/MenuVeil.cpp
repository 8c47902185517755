/*
 * Creates a tinted sprite the size of the canvas and keeps the scene's marked lines inactive while
 * it exists. Each veil lists the objects it switched off. On destruction that list passes to
 * another live veil or, if there is none, its objects are switched on again.
 */
#include "core/MenuVeil.h"

#include "core/MenuLine.h"
#include "platform/render/Canvas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

constexpr int kVeilOrder = kMenuOrder - 1; // over the HUD and the hint, under the lines

} // namespace

MenuVeil& MenuVeil::Add(GameObject& parent) {
    GameObject& o = AddMenuObject(parent, "Veil");
    o.transform().SetLocalScale(Vec3(Canvas::kWidth, Canvas::kHeight, 1));
    SpriteRenderer& shade = o.AddComponent<SpriteRenderer>();
    shade.SetSprite(SpriteLibrary::Solid(0xFFFFFFFFu));
    shade.SetColor(kVeilColor);
    shade.SetSortingOrder(kVeilOrder);
    MenuVeil& veil = o.AddComponent<MenuVeil>();
    veil.HideMarked();
    return veil;
}

void MenuVeil::HideMarked() {
    for (UnderVeil* line : gameObject().GetScene().FindAll<UnderVeil>()) {
        line->gameObject().SetActive(false);
        m_hidden.emplace_back(&line->gameObject());
    }
}

void MenuVeil::OnDestroy() {
    // A veil still up (the pause over the level select) keeps the lines hidden.
    for (MenuVeil* other : gameObject().GetScene().FindAll<MenuVeil>())
        if (other != this && !other->gameObject().IsDestroyPending()) {
            // The other veil takes over the duty to restore these lines; without the handover they
            // would stay hidden after it goes.
            other->m_hidden.insert(other->m_hidden.end(), m_hidden.begin(), m_hidden.end());
            return;
        }
    // A line may have been destroyed while hidden, or be going along with the veil, so each is
    // checked first.
    for (const Ref<GameObject>& line : m_hidden)
        if (GameObject* o = line.Get(); o && !o->IsDestroyPending()) o->SetActive(true);
}

} // namespace sl
