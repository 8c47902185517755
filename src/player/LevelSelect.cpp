/*
 * Shows the levels as a scrolling list and starts the chosen one. Open reads the save data once
 * into m_entries, places the cursor and builds a fixed set of rows. After that Update turns input
 * into a cursor move, a start or a close, and Refresh rewrites the rows from the entries around
 * the cursor. The cursor, the window and the clicked line all count from zero, while the numbers
 * on screen start at one.
 */
#include "player/LevelSelect.h"

#include "core/MenuInput.h"
#include "core/MenuLine.h"
#include "core/MenuVeil.h"
#include "core/eLayers.h"
#include "platform/app/Application.h"
#include "platform/bridge/Bridge.h"
#include "platform/input/Input.h"
#include "platform/render/TextLabel.h"
#include "platform/save/Progress.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace sl {
namespace {

constexpr float kLineHeight = 24;
constexpr float kTop = 120;
constexpr float kTextSize = 18;
const Color kLocked{0.55f, 0.55f, 0.6f, 1};
// The number (right-aligned), the name, the mark and time.
constexpr std::array<MenuColumn, 3> kColumns{
    {{-130, 30, TextAlignment::Right}, {-85, 110}, {40, 100}}};
// A row read as one line: "3  Climb  ✓ 12.4 s".
constexpr std::string_view kGap = "  ";

std::string Seconds(double s) {
    char text[32];
    const int minutes = static_cast<int>(s / 60);
    if (minutes == 0)
        std::snprintf(text, sizeof text, "%.1f s", s);
    else
        std::snprintf(text, sizeof text, "%d:%04.1f", minutes, s - 60.0 * minutes);
    return text;
}

} // namespace

std::vector<LevelSelect::Entry> LevelSelect::ReadEntries() {
    std::vector<Entry> entries;
    bool open = true; // up to and with the first unfinished level
    for (const std::string& name : SceneManager::LevelNames()) {
        Entry e{name};
        if (const LevelRecord* record = Progress::Finished(name)) {
            e.finished = true;
            e.bestSeconds = record->bestSeconds;
        }
        // Set before `open` changes, so the first unfinished level itself stays playable: with
        // levels 1 and 2 finished and 3 and 4 not, only 4 is locked.
        e.locked = !open;
        if (!e.finished) open = false;
        entries.push_back(e);
    }
    return entries;
}

int LevelSelect::FirstCursor(const std::vector<Entry>& entries) {
    const auto unfinished =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.finished; });
    // An empty list also gives 0, which is no valid index then; Update checks for that before
    // playing.
    return unfinished == entries.end() ? 0 : static_cast<int>(unfinished - entries.begin());
}

std::vector<std::string> LevelSelect::LineCells(int index, const Entry& entry) {
    std::vector<std::string> cells{std::to_string(index + 1), entry.scene};
    // Locked wins over finished. An open, unfinished level gets no third cell, and a finished one
    // without a time above 0 gets the mark alone.
    if (entry.locked)
        cells.push_back("(locked)");
    else if (entry.finished)
        cells.push_back(entry.bestSeconds > 0 ? "\u2713 " + Seconds(entry.bestSeconds) : "\u2713");
    return cells;
}

LevelSelect& LevelSelect::Open(Scene& scene) {
    GameObject& root = scene.CreateObject("LevelSelect");
    root.SetLayer(eGUI);
    LevelSelect& select = root.AddComponent<LevelSelect>();
    // Build ends by filling the rows, so the entries and the cursor must be in place first.
    select.m_entries = ReadEntries();
    select.m_cursor = FirstCursor(select.m_entries);
    select.Build();
    return select;
}

void LevelSelect::Build() {
    MenuVeil::Add(gameObject());
    AddMenuLine(gameObject(), "Heading", kTop + kLineHeight * 0.5f, 26).SetText("Choose a level");
    // A short list makes fewer rows, so Refresh has an entry for each. Row 0 gets height 120 - 24
    // * 1.5 = 84, and row 8 gets -108.
    for (int i = 0; i < kVisibleLines && i < static_cast<int>(m_entries.size()); ++i)
        m_rows.emplace_back(gameObject(), "Line" + std::to_string(i),
                            kTop - kLineHeight * (static_cast<float>(i) + 1.5f), kTextSize,
                            kColumns);
    // Refresh takes the window's size from m_lines and uses m_marks, so both are set before it
    // runs.
    m_lines = MenuLines(m_rows);
    m_marks.emplace(gameObject(), 0, kTop - kLineHeight * 0.55f,
                    kTop - kLineHeight * (kVisibleLines + 1.35f));
    Refresh();
}

void LevelSelect::Update() {
    if (Input::GetButtonDown("ExpandUp")) Move(-1);
    if (Input::GetButtonDown("ExpandDown")) Move(1);
    // A click or tap on an open level plays it.
    if (const int line = PressedLine(m_lines, kLineHeight); line >= 0) {
        const int index = line + FirstShown();
        if (!m_entries[static_cast<size_t>(index)].locked) {
            m_cursor = index;
            Play();
            return;
        }
    }
    if (Input::GetButtonDown("Crouch")) {
        gameObject().GetScene().Destroy(gameObject());
        // Leaving here keeps a Jump pressed in the same frame from starting a level.
        return;
    }
    if (Input::GetButtonDown("Jump") && !m_entries.empty()) Play();
}

// Needs a non-empty list. The lock is not checked here because the cursor starts on an open level,
// and both Move and the click refuse locked ones.
void LevelSelect::Play() {
    Bridge::Notify("ShowStartGame");
    SceneManager::LoadScene(m_entries[static_cast<size_t>(m_cursor)].scene);
}

int LevelSelect::FirstShown() const {
    return FirstShownLine(m_cursor, static_cast<int>(m_lines.size()),
                          static_cast<int>(m_entries.size()));
}

void LevelSelect::Move(int step) {
    const int next = m_cursor + step;
    // The cursor stops at both ends instead of wrapping round.
    if (next < 0 || next >= static_cast<int>(m_entries.size())) return;
    if (m_entries[static_cast<size_t>(next)].locked) return;
    m_cursor = next;
    Refresh();
}

void LevelSelect::Refresh() {
    const int first = FirstShown();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int index = first + static_cast<int>(i);
        const Entry& e = m_entries[static_cast<size_t>(index)];
        m_rows[i].Show(LineCells(index, e), index == m_cursor, e.locked ? kLocked : kMenuPlain);
    }
    m_marks->Show(first, static_cast<int>(m_rows.size()), static_cast<int>(m_entries.size()));
}

std::vector<std::string> LevelSelect::ShownLines() const {
    return MenuTexts(m_rows, kGap);
}

} // namespace sl
