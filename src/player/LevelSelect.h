#pragma once
// The level select the title opens once a level has been finished: every level's number and
// name, a mark and the best time for the finished ones, the levels after the first unfinished
// one locked. Up and down move the cursor (keys, pad, the touch cross), Jump plays the level
// under it, as does a click or tap on an open level; Crouch (the pad's B) goes back to the
// title. It shows a window of lines around the
// cursor.

#include "core/MenuRow.h"
#include "core/MenuScroll.h"
#include "platform/scene/GameObject.h"

#include <optional>
#include <string>
#include <vector>

namespace sl {

class TextLabel;

class LevelSelect : public Behaviour {
    SL_COMPONENT(LevelSelect, Behaviour)
public:
    static constexpr int kVisibleLines = 9;

    struct Entry {
        std::string scene;
        bool finished = false;
        double bestSeconds = 0;
        bool locked = false;
    };

    /// The levels in the project's order, as the save data has them.
    static std::vector<Entry> ReadEntries();
    /// Where the cursor starts: the first unfinished level, or the first of all.
    static int FirstCursor(const std::vector<Entry>& entries);
    /// One line of the list in its columns: the number, the name, the mark and the best time
    /// or "(locked)", e.g. "3", "Climb", "✓ 12.4 s".
    static std::vector<std::string> LineCells(int index, const Entry& entry);

    /// Opens the select on an object of its own in `scene`.
    static LevelSelect& Open(Scene& scene);

    void Update() override;

    int Cursor() const { return m_cursor; }
    /// The texts shown, top to bottom after the heading ("3  Climb  ✓ 12.4 s").
    std::vector<std::string> ShownLines() const;
    /// The rows shown, top to bottom after the heading.
    const std::vector<MenuRow>& Rows() const { return m_rows; }
    /// The marks telling of levels above and below the rows shown.
    const MenuScrollMarks& Marks() const { return *m_marks; }

private:
    void Build();
    void Refresh();
    void Move(int step);
    void Play();
    int FirstShown() const; // the entry on the first line

    std::vector<Entry> m_entries;
    int m_cursor = 0;
    std::vector<MenuRow> m_rows;
    std::optional<MenuScrollMarks> m_marks;
    std::vector<Ref<TextLabel>> m_lines; // the rows' lines, for clicks and taps
};

} // namespace sl
