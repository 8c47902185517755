/*
 * Opens the font lazily, once per pixel size, and keeps each open font in one process-wide table
 * until exit. The first request also starts SDL_ttf. A failure to start it or to open a font is
 * remembered, so later calls return null at once instead of retrying and logging again.
 */
#include "platform/render/Fonts.h"

#include "platform/base/Log.h"
#include "platform/render/SpriteLibrary.h"

#include <filesystem>
#include <map>

namespace sl {
namespace {

struct FontTable {
    bool initialised = false;
    bool failed = false;
    std::map<int, TTF_Font*> bySize;
    // Fonts must be closed before TTF_Quit, which takes down the library they depend on.
    ~FontTable() {
        for (auto& [size, font] : bySize)
            TTF_CloseFont(font);
        if (initialised) TTF_Quit();
    }
};

FontTable& Table() {
    static FontTable table;
    return table;
}

} // namespace

std::string Fonts::File() {
    const std::filesystem::path bundled =
        std::filesystem::path(SpriteLibrary::Root()) / "fonts" / "DejaVuSans.ttf";
    // With an error code, exists reports a failure as false instead of throwing, so an unreadable
    // path falls through to the system font.
    std::error_code ec;
    if (std::filesystem::exists(bundled, ec)) return bundled.string();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TTF_Font* Fonts::Get(int pixelSize) {
    FontTable& t = Table();
    if (t.failed || pixelSize <= 0) return nullptr;
    if (auto it = t.bySize.find(pixelSize); it != t.bySize.end()) return it->second;
    if (!t.initialised) {
        if (TTF_Init() != 0) {
            t.failed = true;
            Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
            return nullptr;
        }
        t.initialised = true;
    }
    const std::string file = File();
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        t.failed = true;
        Log::Error("text: cannot open font " + file + ": " + TTF_GetError());
        return nullptr;
    }
    t.bySize.emplace(pixelSize, font);
    return font;
}

} // namespace sl
