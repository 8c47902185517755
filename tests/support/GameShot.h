#pragma once
// A frame drawn by the game binary and read back, for tests that look at the picture.

#include "platform/render/Canvas.h"

#include <memory>
#include <string>

namespace sl::test {

/// Runs the game with `args` (a headless run of the project), has it draw `frame` into
/// <the binary's folder>/<folder>/<file>, and reads the picture back through the sprite loader,
/// drawn 1:1 into a canvas. Null, with a failed expectation, when the run or the file failed.
std::unique_ptr<Canvas> GameShot(const char* folder, const std::string& file, int frame,
                                 const std::string& args);

} // namespace sl::test
