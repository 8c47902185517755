#include "platform/app/Platform.h"

#include <SDL.h>

namespace sl {

namespace {

// Takes an SDL-owned path, without its trailing separator.
std::string Own(char* path) {
    if (!path) return "";
    std::string out(path);
    SDL_free(path);
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace

std::string Platform::BasePath() {
    return Own(SDL_GetBasePath()); // neither needs SDL_Init
}

std::string Platform::PreferencePath() {
    return Own(SDL_GetPrefPath("", "stretchling"));
}

} // namespace sl
