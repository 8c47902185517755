/*
 * Builds a table row from labels: a centred line whose object is the parent of one cell per column
 * and of two arrow labels. Show picks the centred or the column form by the number of cells, and
 * each form blanks the labels of the other so that they don't overlap. Text reads the row back
 * from what the labels hold at that moment.
 */
#include "core/MenuRow.h"

#include "platform/render/TextWidth.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

// The space between a chosen row's arrows and its outer columns, for each pixel of text size.
constexpr float kArrowGap = 0.4f;

TextLabel& AddCell(GameObject& row, const std::string& name, float x, float size, int order,
                   TextAlignment alignment) {
    TextLabel& cell = AddMenuLine(row, name, 0, size, order);
    cell.transform().SetLocalPosition(Vec3(x, 0, 0));
    cell.SetAlignment(alignment);
    // The anchor follows the alignment, so `x` is the text's left edge, right edge or middle,
    // matching what AnchorX returns.
    cell.SetAnchor(alignment == TextAlignment::Left    ? TextAnchor::MiddleLeft
                   : alignment == TextAlignment::Right ? TextAnchor::MiddleRight
                                                       : TextAnchor::MiddleCenter);
    return cell;
}

float AnchorX(const MenuColumn& c) {
    // Uses the enum's numeric value: 0 gives the left edge, 1 the middle, 2 the right edge. For
    // left -100 and width 80 these are -100, -60 and -20.
    return c.left + c.width * 0.5f * static_cast<float>(c.alignment);
}

// The largest whole size up to `size` at which `text` fits `width`.
float FittingSize(const std::string& text, float size, float width) {
    const float full = TextWidth(text, size);
    if (full <= width) return size;
    // Starts from a proportional guess: size 20 measuring 250 in a width of 200 gives 16. The loop
    // then steps down in case the measured width does not shrink in exact proportion. It stops at
    // 1, even if the text is still too wide there.
    float fit = std::max(1.0f, std::floor(size * width / full));
    while (fit > 1 && TextWidth(text, fit) > width)
        fit -= 1;
    return fit;
}

void SetText(Ref<TextLabel>& label, std::string text, Color colour) {
    if (TextLabel* l = label.Get()) {
        l->SetText(std::move(text));
        l->SetColor(colour);
    }
}

} // namespace

MenuRow::MenuRow(GameObject& parent, const std::string& name, float y, float size,
                 std::span<const MenuColumn> columns, int sortingOrder)
    : m_columns(columns.begin(), columns.end()), m_size(size) {
    TextLabel& line = AddMenuLine(parent, name, y, size, sortingOrder);
    m_line = &line;
    GameObject& row = line.gameObject();
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_cells.emplace_back(&AddCell(row, name + "Cell" + std::to_string(i), AnchorX(m_columns[i]),
                                      size, sortingOrder, m_columns[i].alignment));
    // Without columns there is no first or last to place arrows by; m_open and m_close stay unset
    // and SetText passes over them.
    if (m_columns.empty()) return;
    const MenuColumn& first = m_columns.front();
    const MenuColumn& last = m_columns.back();
    const float gap = size * kArrowGap;
    // Right-aligned, so the arrow's right edge stays `gap` away from the first column; at size 20
    // the gap is 8.
    m_open =
        &AddCell(row, name + "Open", first.left - gap, size, sortingOrder, TextAlignment::Right);
    m_close = &AddCell(row, name + "Close", last.left + last.width + gap, size, sortingOrder,
                       TextAlignment::Left);
}

void MenuRow::Show(const std::vector<std::string>& cells, bool chosen, Color plain) {
    // Exactly one entry means centred text; an empty list goes to ShowCells, which blanks the
    // whole row.
    if (cells.size() == 1)
        ShowText(cells.front(), chosen, plain);
    else
        ShowCells(cells, chosen, plain);
}

void MenuRow::ShowText(const std::string& text, bool chosen, Color plain) {
    for (Ref<TextLabel>& cell : m_cells)
        SetText(cell, "", plain);
    // The cell arrows go off even for a chosen row, because ShowMenuLine writes arrows into the
    // text itself.
    Mark(false, plain);
    if (TextLabel* line = m_line.Get()) ShowMenuLine(*line, text, chosen, plain);
}

void MenuRow::ShowCells(const std::vector<std::string>& cells, bool chosen, Color plain) {
    // Must be blanked, since Text returns the centred line whenever it is not empty.
    if (TextLabel* line = m_line.Get()) line->SetText("");
    const Color colour = chosen ? kMenuChosen : plain;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        TextLabel* cell = m_cells[i].Get();
        if (!cell) continue;
        const std::string text = i < cells.size() ? cells[i] : std::string();
        // Text is measured only when it changes. Fitting starts from m_size, not the current font
        // size, so a cell shrunk for a long text grows back for a short one.
        if (cell->Text() != text) {
            cell->SetFontSize(FittingSize(text, m_size, m_columns[i].width));
            cell->SetText(text);
        }
        cell->SetColor(colour);
    }
    Mark(chosen, colour);
}

void MenuRow::Mark(bool chosen, Color colour) {
    SetText(m_open, chosen ? ">" : "", colour);
    SetText(m_close, chosen ? "<" : "", colour);
}

std::string MenuRow::Text(std::string_view gap) const {
    if (const TextLabel* line = m_line.Get(); line && !line->Text().empty()) return line->Text();
    std::vector<std::string> shown;
    for (const Ref<TextLabel>& cell : m_cells)
        if (const TextLabel* c = cell.Get(); c && !c->Text().empty()) shown.push_back(c->Text());
    const std::string out = JoinedCells(shown, gap);
    // No chosen flag is stored; a non-empty opening arrow tells that the row is chosen.
    const TextLabel* open = m_open.Get();
    return open && !open->Text().empty() ? "> " + out + " <" : out;
}

std::string JoinedCells(const std::vector<std::string>& cells, std::string_view gap) {
    std::string out;
    for (const std::string& cell : cells) {
        // Leading empty cells add no gap, but later ones do: "A", "", "B" gives two gaps between A
        // and B. MenuRow::Text drops empty cells beforehand.
        if (!out.empty()) out += gap;
        out += cell;
    }
    return out;
}

std::vector<std::string> MenuTexts(const std::vector<MenuRow>& rows, std::string_view gap) {
    std::vector<std::string> out;
    for (const MenuRow& row : rows)
        if (row.Line().Get()) out.push_back(row.Text(gap));
    return out;
}

std::vector<Ref<TextLabel>> MenuLines(const std::vector<MenuRow>& rows) {
    std::vector<Ref<TextLabel>> out;
    // Keeps an entry for every row, even one whose label is gone, so the index from PressedLine is
    // also the row's index.
    for (const MenuRow& row : rows)
        out.push_back(row.Line());
    return out;
}

} // namespace sl
