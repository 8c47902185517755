/*
 * Has the game write a screenshot beside its binary, then loads that file as a sprite and draws it
 * into a software canvas.
 */
#include "support/GameShot.h"

#include "platform/render/DrawContext.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "support/GameBinary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sl::test {

std::unique_ptr<Canvas> GameShot(const char* folder, const std::string& file, int frame,
                                 const std::string& args) {
    const std::filesystem::path shots =
        std::filesystem::path(SL_GAME_BINARY).parent_path() / folder;
    std::filesystem::create_directories(shots);
    const GameRun run =
        RunGameBinary("--project " SL_SOURCE_DIR " " + args + " --screenshot " +
                      std::to_string(frame) + ":" + (shots / file).string() + " 2>&1");
    // A failed EXPECT does not leave the function, so the exit code is tested again below.
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The root must be set before the load, which is given just the file name.
    SpriteLibrary::SetRoot(shots.string());
    const Sprite shot = Sprite::Load(file);
    if (run.exitCode != 0 || shot.IsPlaceholder()) return nullptr;
    const int w = Canvas::kWidth, h = Canvas::kHeight;
    auto c = Canvas::CreateSoftware(w, h);
    DrawContext(*c, View{{0, 0}, 1, w, h}).DrawSprite(shot, {});
    return c;
}

} // namespace sl::test
