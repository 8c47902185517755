/*
 * Keeps the on-screen indicators in step with the body by polling it every frame, so the body need
 * not report its changes. Each update first matches the number of pieces to the maximum and then
 * repaints them from the current count. The fade and the death popup change only when asked, apart
 * from their setup in Awake, and the Escape hold is advanced after the body has been mirrored.
 */
#include "body/HUD.h"

#include "body/BodyBlockManager.h"
#include "platform/bridge/Bridge.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace sl {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Looks at immediate children only, so an object of the same name deeper in the piece is not
// matched.
GameObject* DirectChild(const GameObject& parent, std::string_view name) {
    for (Transform* child : parent.transform().Children())
        if (child->gameObject().Name() == name) return &child->gameObject();
    return nullptr;
}

void ShowChild(const GameObject& piece, std::string_view name, bool shown) {
    if (GameObject* child = DirectChild(piece, name)) child->SetActive(shown);
}

} // namespace

void HUD::Describe(TypeBuilder<HUD>& b) {
    b.Field("m_blockIndicator", &HUD::m_blockIndicator)
        .Field("m_blockPieceTemplate", &HUD::m_blockPieceTemplate)
        .Spawns("m_blockPieceTemplate",
                [](const HUD& hud, std::vector<const GameObject*>& out) {
                    out.push_back(hud.m_blockPieceTemplate.Get());
                })
        .Field("m_startFadeIn", &HUD::m_startFadeIn)
        .Field("m_fadeAnimator", &HUD::m_fadeAnimator)
        .Field("m_deathPopup", &HUD::m_deathPopup)
        .Field("m_holdEscToQuit", &HUD::m_holdEscToQuit);
}

void HUD::Awake() {
    SetShown(m_deathPopup, false);
    // The fade object is activated before any state is played on it; FadeCovers also counts an
    // inactive one as not covering.
    if (Animator* fade = m_fadeAnimator.Get()) fade->gameObject().SetActive(true);
    if (m_startFadeIn) SetFade(false);
}

void HUD::SetFade(bool fade) {
    if (Animator* animator = m_fadeAnimator.Get()) animator->Play(fade ? "ToIn" : "ToOut");
}

bool HUD::FadeCovers() const {
    const Animator* animator = m_fadeAnimator.Get();
    if (!animator || !animator->gameObject().ActiveInHierarchy()) return false;
    const std::string_view state = animator->CurrentStateName();
    // "ToIn" covers even after it has finished, because the screen then stays closed; "ToOut"
    // covers only until its normalized time reaches 1.
    return state == "ToIn" || (state == "ToOut" && animator->NormalizedTime() < 1);
}

void HUD::Update() {
    MirrorBody();
    m_escape.Update(m_holdEscToQuit);
}

void HUD::ShowDeathPopup() {
    SetShown(m_deathPopup, true);
    Bridge::Notify("ShowDie");
}

void HUD::SetMaxBlocks(int blockCount) {
    // The root block needs no piece, but a maximum of 1 still keeps one.
    const int wanted = std::max(blockCount > 1 ? blockCount - 1 : blockCount, 0);
    const GameObject* piece = m_blockPieceTemplate.Get();
    // Without a template the loop ends at once and the row stays short.
    while (static_cast<int>(m_blocks.size()) < wanted && piece) {
        Scene& scene = gameObject().GetScene();
        m_blocks.emplace_back(&scene.Clone(*piece, m_blockIndicator.Get(), false));
    }
    while (static_cast<int>(m_blocks.size()) > wanted) {
        // The reference may already be empty, but its entry must still go or the loop would not
        // end. Removal from the front shifts the other indices, which SetCurrentBlocks repaints.
        if (GameObject* first = m_blocks.front().Get()) first->GetScene().Destroy(*first);
        m_blocks.erase(m_blocks.begin());
    }
}

void HUD::SetCurrentBlocks(int blocks, int maxBlocks) {
    m_displayingCurrentBlocks = blocks;
    // A body that cannot grow keeps its single piece, with both of its images hidden.
    if (maxBlocks == 1 && m_blocks.size() == 1) {
        if (GameObject* only = m_blocks.front().Get()) {
            ShowChild(*only, "Full", false);
            ShowChild(*only, "Empty", false);
        }
        return;
    }
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        GameObject* piece = m_blocks[i].Get();
        if (!piece) continue;
        // With a maximum of 5 and 2 blocks, pieces 0 to 2 are full and piece 3 shows only "Empty".
        ShowChild(*piece, "Full", static_cast<int>(i) < maxBlocks - blocks);
        ShowChild(*piece, "Empty", true);
    }
}

void HUD::MirrorBody() {
    // Searched for again in each update until a body is found, so the HUD may exist before it.
    if (!m_body) m_body = gameObject().GetScene().FindFirst<BodyBlockManager>();
    const BodyBlockManager* body = m_body.Get();
    if (!body) return;
    SetMaxBlocks(body->GetMaxBlocks());
    SetCurrentBlocks(body->GetCurrentBlocks(), body->GetMaxBlocks());
}

} // namespace sl
