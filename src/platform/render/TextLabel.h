#pragma once
// A text label: lines of text (split at "\n") in DejaVu Sans at a size in world units, a colour,
// the alignment of the lines and where the object's position sits on the text block. A
// MeshRenderer on the same object draws it.

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace sl {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
/// The point of the text block at the object's position.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextCache; // rendered lines, private to the drawing layer

class TextLabel : public Component {
    SL_COMPONENT(TextLabel, Component)
public:
    static void Describe(TypeBuilder<TextLabel>& b) {
        b.Field("text", &TextLabel::m_text)
            .Field("fontSize", &TextLabel::m_fontSize)
            .Field("color", &TextLabel::m_color)
            .Field("alignment", &TextLabel::m_alignment)
            .Field("anchor", &TextLabel::m_anchor);
    }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; }
    TextAnchor Anchor() const { return m_anchor; }
    void SetAnchor(TextAnchor a) { m_anchor = a; }

    /// Lines rendered for the last drawing; kept here so unchanged text is not rendered again.
    std::shared_ptr<TextCache>& Cache() const { return m_cache; }

private:
    std::string m_text;
    float m_fontSize = 16;
    Color m_color;
    TextAlignment m_alignment = TextAlignment::Left;
    TextAnchor m_anchor = TextAnchor::UpperLeft;
    mutable std::shared_ptr<TextCache> m_cache;
};

} // namespace sl
