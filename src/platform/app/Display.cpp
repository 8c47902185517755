/*
 * Passes the settings to the current game window, looked up on each call. Without one, setters do
 * nothing and the getters report no fullscreen and whole-number scaling.
 */
#include "platform/app/Display.h"

#include "platform/app/GameWindow.h"

namespace sl {

bool Display::HasWindow() {
    return GameWindow::Current() != nullptr;
}

bool Display::Fullscreen() {
    return GameWindow::Current() && GameWindow::Current()->IsFullscreen();
}

void Display::SetFullscreen(bool on) {
    if (GameWindow* window = GameWindow::Current()) window->SetFullscreen(on);
}

bool Display::WholeSteps() {
    return !GameWindow::Current() || GameWindow::Current()->WholeSteps();
}

void Display::SetWholeSteps(bool whole) {
    if (GameWindow* window = GameWindow::Current()) window->SetWholeSteps(whole);
}

} // namespace sl
