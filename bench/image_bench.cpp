// Decoding the shipped sprite sheets, side by side: the game's reader (libdeflate's inflate and
// its own unfiltering for the usual kind of sheet, libpng for the rest), libpng's simplified
// reader straight into an ARGB8888 surface (the game's reader before), and SDL_image's decoder
// with the conversion to ARGB8888 that the sheets went through before that. A cold level load
// decodes every sheet it uses.

#include "platform/render/ImageFile.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ShippedSheets() {
    std::vector<std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(SL_SOURCE_DIR "/assets/sprites"))
        if (entry.path().extension() == ".png") sheets.push_back(entry.path().string());
    return sheets;
}

void BM_GameReader(benchmark::State& state) {
    const std::vector<std::string> sheets = ShippedSheets();
    for (auto _ : state)
        for (const std::string& sheet : sheets) {
            std::string error;
            SDL_Surface* s = sl::LoadImageFile(sheet, error);
            if (!s) state.SkipWithError(error.c_str());
            SDL_FreeSurface(s);
        }
}

void BM_LibpngReader(benchmark::State& state) {
    const std::vector<std::string> sheets = ShippedSheets();
    for (auto _ : state)
        for (const std::string& sheet : sheets) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&image, sheet.c_str()))
                state.SkipWithError(image.message);
            image.format = PNG_FORMAT_BGRA;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                            static_cast<int>(image.height), 32,
                                                            SDL_PIXELFORMAT_ARGB8888);
            if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr))
                state.SkipWithError(image.message);
            SDL_FreeSurface(s);
        }
}

void BM_SdlImageAndConversion(benchmark::State& state) {
    const std::vector<std::string> sheets = ShippedSheets();
    for (auto _ : state)
        for (const std::string& sheet : sheets) {
            SDL_Surface* raw = IMG_Load(sheet.c_str());
            if (!raw) state.SkipWithError(IMG_GetError());
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
            SDL_FreeSurface(argb);
        }
}

BENCHMARK(BM_GameReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlImageAndConversion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
