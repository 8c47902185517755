#pragma once
// The trace lines of a menu: its chosen line whenever that line's text changes (a move, a
// changed value, a control waiting for its key) and its closing, so a run driven from outside
// the game can follow the menus without reading the screen.

#include <string>
#include <string_view>

namespace sl {

class MenuTrace {
public:
    /// Writes {"event":"menu","menu":menu,"line":chosen} unless `chosen` is what it wrote last.
    void Report(std::string_view menu, const std::string& chosen);
    /// Writes {"event":"menu","menu":menu,"closed":true}; the next Report writes again.
    void Closed(std::string_view menu);

private:
    std::string m_last;
};

} // namespace sl
