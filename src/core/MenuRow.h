#pragma once
// A line of a menu laid out as a row of a table: its cells sit in columns at fixed x positions,
// so the rows above and below line up with it. A row can also show one text centred across it,
// as a plain menu line does (a heading, a question, "Back"). Made of menu lines (MenuLine.h):
// the centred one is the row's own object, the one clicks and taps find (PressedLine).

#include "core/MenuLine.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

/// A column of a menu table: where its space begins, from the row's middle, how wide it is,
/// and how its text sits in that space.
struct MenuColumn {
    float left = 0;
    float width = 0;
    TextAlignment alignment = TextAlignment::Left;
};

/// What stands between the cells of a row read as one line of text.
inline constexpr std::string_view kCellGap = "   ";

class MenuRow {
public:
    /// A row on a child of `parent` named `name`, `y` above its middle, in text of `size`
    /// pixels drawn at `sortingOrder`, with cells in `columns` (left to right, apart).
    MenuRow(GameObject& parent, const std::string& name, float y, float size,
            std::span<const MenuColumn> columns, int sortingOrder = kMenuOrder);

    /// Shows one cell as a text centred across the row, several in the columns (those beyond
    /// the cells empty). A chosen row shows in the chosen colour, the centred text between
    /// arrows, the cells with arrows outside the first and last columns. A cell wider than its
    /// column is drawn smaller, so it never runs into the next one.
    void Show(const std::vector<std::string>& cells, bool chosen, Color plain = kMenuPlain);

    /// The row as one line of text: the centred text, or the cells apart by `gap`, between
    /// arrows when chosen ("> Jump   Space or W   (A) <").
    std::string Text(std::string_view gap = kCellGap) const;
    /// The centred line: the row's object, and where clicks and taps find it.
    const Ref<TextLabel>& Line() const { return m_line; }
    /// The label of each column.
    const std::vector<Ref<TextLabel>>& Cells() const { return m_cells; }

private:
    void ShowText(const std::string& text, bool chosen, Color plain);
    void ShowCells(const std::vector<std::string>& cells, bool chosen, Color plain);
    void Mark(bool chosen, Color colour);

    Ref<TextLabel> m_line;
    std::vector<Ref<TextLabel>> m_cells;
    Ref<TextLabel> m_open, m_close; // the arrows of a chosen row of cells
    std::vector<MenuColumn> m_columns;
    float m_size = 0;
};

/// The cells as one line, apart by `gap`.
std::string JoinedCells(const std::vector<std::string>& cells, std::string_view gap = kCellGap);
/// The texts of the rows, in order, their cells apart by `gap`.
std::vector<std::string> MenuTexts(const std::vector<MenuRow>& rows,
                                   std::string_view gap = kCellGap);
/// The centred lines of the rows, for PressedLine.
std::vector<Ref<TextLabel>> MenuLines(const std::vector<MenuRow>& rows);

} // namespace sl
