// The game binary drawing: headless screenshots, the window under Xvfb showing the canvas
// letterboxed, and the one-line failure without a display.

#include "render/RenderFixture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace sl::test {
namespace {

struct GameResult {
    int exitCode = -1;
    std::string err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A project with one scene: a camera with a blue background and a red box right of centre.
class GameRun : public RenderFixture {
protected:
    GameRun() {
        m_project = m_assets + "/project";
        std::filesystem::create_directories(m_project + "/scenes");
        std::filesystem::create_directories(m_project + "/assets/sprites");
        auto c = Canvas::CreateSoftware(20, 20);
        c->Clear(kRed);
        c->SavePng(m_project + "/assets/sprites/red.png");
        std::ofstream(m_project + "/project.json")
            << R"({"firstScene": "Shot", "scenes": [{"name": "Shot", "file": "shot.json"}]})";
        std::ofstream(m_project + "/scenes/shot.json") << R"({"objects": [
            {"name": "Main Camera", "components": [
                {"type": "Camera", "backgroundColor": [0, 0, 1]}]},
            {"name": "Box", "position": [100, 0], "components": [
                {"type": "SpriteRenderer", "sprite": "sprites/red.png"}]}]})";
    }

    GameResult Game(const std::string& prefix, const std::string& args) {
        const std::string errFile = m_assets + "/stderr.txt";
        const std::string cmd = prefix + " " + SL_GAME_BINARY + " --project " + m_project + " " +
                                args + " >/dev/null 2>" + errFile;
        GameResult r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = Slurp(errFile);
        return r;
    }
    // Reads a PNG back through the sprite loader and draws it 1:1 into a canvas of its size.
    std::unique_ptr<Canvas> Load(const std::string& file, int w, int h) {
        SpriteLibrary::SetRoot(m_assets);
        const Sprite shot = Sprite::Load(file);
        EXPECT_FALSE(shot.IsPlaceholder()) << file;
        EXPECT_EQ(shot.Size(), (Vec2{float(w), float(h)}));
        auto c = Canvas::CreateSoftware(w, h);
        DrawContext(*c, View{{0, 0}, 1, w, h}).DrawSprite(shot, {});
        return c;
    }

    std::string m_project;
};

TEST_F(GameRun, HeadlessScreenshotShowsTheSceneAndRepeatsExactly) {
    const GameResult r = Game("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                              "--headless --frames 3 --screenshot 2:" + m_assets + "/a.png" +
                                  " --screenshot 2:" + m_assets + "/b.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string a = Slurp(m_assets + "/a.png");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Slurp(m_assets + "/b.png"));
    auto c = Load("a.png", Canvas::kWidth, Canvas::kHeight);
    EXPECT_TRUE(Near(c->PixelAt(420, 180), kRed));
    EXPECT_TRUE(Near(c->PixelAt(320, 180), kBlue));
}

TEST_F(GameRun, ScreenshotToAFolderThatIsNotThereFailsWithOneLine) {
    const GameResult r = Game("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                              "--headless --frames 2 --screenshot 1:/nonexistent-dir/x.png");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("/nonexistent-dir/x.png"), std::string::npos) << r.err;
}

// The game under a fresh Xvfb. No session bus: SDL's start-up would try to launch one, which
// can hang a sanitizer build for good. Each test starts looking for a free display at its own
// number, so that tests run side by side do not race for the same one.
std::string UnderXvfb(int firstDisplay) {
    return "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
           "DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -n " +
           std::to_string(firstDisplay) + " -s '-screen 0 1280x1024x24 -noreset'";
}

TEST_F(GameRun, WindowUnderXvfbShowsTheCanvasLetterboxed) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // 1000 x 700 fits the 640 x 360 canvas once: bars on every side.
    const GameResult r = Game(
        UnderXvfb(120), "--window 1000x700 --frames 4 --screenshot 3:" + m_assets + "/win.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto c = Load("win.png", 1000, 700);
    EXPECT_TRUE(Near(c->PixelAt(500, 350), kBlue));  // the canvas, centred
    EXPECT_TRUE(Near(c->PixelAt(600, 350), kRed));   // the box, 100 px right
    EXPECT_TRUE(Near(c->PixelAt(100, 350), kBlack)); // left bar
    EXPECT_TRUE(Near(c->PixelAt(500, 100), kBlack)); // top bar
    EXPECT_TRUE(Near(c->PixelAt(181, 171), kBlue));  // the canvas's top-left corner
    EXPECT_TRUE(Near(c->PixelAt(178, 168), kBlack));
}

// The player's saved settings: the window's size and "fit" scaling, which fills its width.
TEST_F(GameRun, WindowUnderXvfbTakesTheSavedSizeAndScaling) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    std::filesystem::create_directories(m_assets + "/save");
    std::ofstream(m_assets + "/save/save.json") << R"({"version": 1, "settings":
        {"windowWidth": 1000, "windowHeight": 700, "scaling": "fit"}})";
    const GameResult r =
        Game(UnderXvfb(140),
             "--save-dir " + m_assets + "/save --frames 4 --screenshot 3:" + m_assets + "/fit.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto c = Load("fit.png", 1000, 700);
    EXPECT_TRUE(Near(c->PixelAt(2, 350), kBlue));   // no side bars
    EXPECT_TRUE(Near(c->PixelAt(500, 30), kBlack)); // bars above and below
    EXPECT_TRUE(Near(c->PixelAt(500, 70), kBlue));
    EXPECT_TRUE(Near(c->PixelAt(660, 350), kRed)); // the box, 100 canvas px right: 156 px
}

TEST_F(GameRun, NoDisplayFailsPointingAtHeadless) {
    const GameResult r =
        Game("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy",
             "--frames 2");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no display available"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

} // namespace
} // namespace sl::test
