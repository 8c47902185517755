/*
 * Builds menu lines as GUI layer objects holding a label and a mesh renderer; AddMenuLine sets
 * only layout and size, while ShowMenuLine supplies text and colour.
 */
#include "core/MenuLine.h"

#include "core/eLayers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace sl {

GameObject& AddMenuObject(GameObject& parent, const std::string& name) {
    GameObject& o = parent.GetScene().CreateObject(name, &parent);
    o.SetLayer(eGUI);
    return o;
}

TextLabel& AddMenuLine(GameObject& parent, const std::string& name, float y, float size,
                       int sortingOrder) {
    GameObject& o = AddMenuObject(parent, name);
    o.transform().SetLocalPosition(Vec3(0, y, 0));
    TextLabel& label = o.AddComponent<TextLabel>();
    label.SetFontSize(size);
    label.SetAlignment(TextAlignment::Center);
    label.SetAnchor(TextAnchor::MiddleCenter);
    o.AddComponent<MeshRenderer>().SetSortingOrder(sortingOrder);
    return label;
}

void ShowMenuLine(TextLabel& label, const std::string& text, bool chosen, Color plain) {
    // The arrows become part of the label's text, so MenuTexts returns a chosen "Back" as "> Back
    // <".
    label.SetText(chosen ? "> " + text + " <" : text);
    label.SetColor(chosen ? kMenuChosen : plain);
}

std::vector<std::string> MenuTexts(const std::vector<Ref<TextLabel>>& lines) {
    std::vector<std::string> out;
    // Lines whose label is gone are left out, so an index into the result can differ from one into
    // `lines`.
    for (const Ref<TextLabel>& l : lines)
        if (const TextLabel* label = l.Get()) out.push_back(label->Text());
    return out;
}

} // namespace sl
