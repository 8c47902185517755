// A sprite sheet's frame list ("stem.json" beside the sheet) on arbitrary text, with every frame
// it names loaded and blended onto a small canvas as a tinted sprite is drawn: a frame that
// loads must draw only pixels of its sheet. (The blit and the sheet are the drawing layer's
// own; the target reaches in to draw without a window.)
#include "platform/base/Log.h"
#include "platform/data/JsonDocument.h"
#include "platform/render/SoftwareFill.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteSheet.h"
#include "platform/scene/DataNode.h"

#include "FuzzFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxFrames = 64;

// The frame names the list gives, when it parses.
std::vector<std::string> FrameNames(const std::string& text) {
    std::vector<std::string> names;
    try {
        const sl::JsonDocument doc = sl::JsonDocument::Parse(text, "sheet.json");
        const sl::DataNode frames = doc.Root().Get("frames");
        if (frames.IsObject())
            frames.ForEachMember([&](const std::string& name, sl::DataNode) {
                if (names.size() < kMaxFrames) names.push_back(name);
            });
    } catch (const sl::LoadError&) {
    }
    return names;
}

void Draw(const sl::Sprite& sprite, SDL_Surface& canvas) {
    const sl::SpriteFrame* frame = sprite.Frame();
    if (!frame || frame->placeholder) return;
    sl::ModulatedBlit(*frame->sheet->Surface(), sl::SourceRect(*frame), canvas, {0, 0},
                      SDL_Color{255, 128, 64, 200});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::Log::SetSink([](sl::LogLevel, std::string_view) {});
    std::filesystem::copy_file(SL_FUZZ_DIR "/corpus/image/icon-rgba.png",
                               sl::fuzz::TempDir() + "/sheet.png",
                               std::filesystem::copy_options::overwrite_existing);
    sl::SpriteLibrary::SetRoot(sl::fuzz::TempDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SDL_Surface* const canvas =
        SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) std::abort();
    sl::fuzz::WriteInput("sheet.json", data, size);
    sl::SpriteLibrary::Clear();
    Draw(sl::SpriteLibrary::Get("sheet.png"), *canvas);
    for (const std::string& name :
         FrameNames(std::string(reinterpret_cast<const char*>(data), size)))
        Draw(sl::SpriteLibrary::Get("sheet.png#" + name), *canvas);
    return 0;
}
