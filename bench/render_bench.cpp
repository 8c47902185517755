// Drawing sprites into the headless canvas, and advancing animators.

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasNative.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Fonts.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SoftwareFill.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TurnedBlit.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace sl {
namespace {

// A sprite of `w` x `h` pixels of one colour, with a band of a second colour unless `solid`,
// loaded from a scratch assets folder.
Sprite MakeSprite(int w, int h, bool solid) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("sl_bench_" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(dir);
    auto c = Canvas::CreateSoftware(w, h);
    c->Clear({0.8f, 0.4f, 0.2f, 1});
    if (!solid)
        DrawContext(*c, View{{0, 0}, 1, w, h})
            .FillRect({0, 0, static_cast<float>(w), 2}, {0.1f, 0.5f, 0.9f, 1});
    c->SavePng(dir + "/sprite.png");
    SpriteLibrary::SetRoot(dir);
    Sprite s = Sprite::Load("sprite.png");
    std::filesystem::remove_all(dir);
    return s;
}

Sprite MakeSprite() {
    static const Sprite sprite = MakeSprite(16, 16, false);
    return sprite;
}

void BM_DrawSprites(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope{engine};
    Scene& scene = engine.GetScene();
    scene.CreateObject("Camera").AddComponent<Camera>();
    const Sprite sprite = MakeSprite();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& o = scene.CreateObject("Block");
        // Spread over the view on whole pixels, in a few sorting orders.
        o.transform().SetPosition(
            {static_cast<float>((i * 37) % 600 - 300), static_cast<float>((i * 53) % 340 - 170)});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(i % 4);
    }
    auto canvas = Canvas::CreateSoftware();
    SceneDrawer drawer;
    for (auto _ : state) {
        drawer.Draw(scene, *canvas);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DrawSprites)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// One sprite covering the whole canvas, as a level's backdrop and its closing fade do, at an
// alpha in hundredths: an opaque sheet at full alpha (copied), a sheet of one colour (drawn as
// a blended fill) and a sheet of two colours (SDL's general blend with the alpha modulated,
// the way a one-colour fade was drawn before it was a fill).
void BM_DrawFullCanvas(benchmark::State& state) {
    const bool solid = state.range(0) != 0;
    const float alpha = static_cast<float>(state.range(1)) / 100.0f;
    const Sprite sprite = MakeSprite(Canvas::kWidth, Canvas::kHeight, solid);
    auto canvas = Canvas::CreateSoftware();
    const DrawContext context(*canvas, View{});
    for (auto _ : state) {
        context.DrawSprite(sprite, {{0, 0}, 0, {1, 1}, {1, 1, 1, alpha}});
        benchmark::DoNotOptimize(canvas->PixelAt(0, 0));
    }
}
BENCHMARK(BM_DrawFullCanvas)
    ->ArgNames({"solid", "alpha"})
    ->Args({0, 100})
    ->Args({1, 50})
    ->Args({0, 50})
    ->Unit(benchmark::kMicrosecond);

// 2,000 tinted, translucent 32-px sprites of many alphas on the canvas, side by side: through
// SDL's software renderer (sdl = 1) and written straight into the pixels (sdl = 0).
void BM_DrawTinted(benchmark::State& state) {
    const bool sdl = state.range(0) != 0;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, Canvas::kWidth, Canvas::kHeight, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(sheet->pixels);
    for (int i = 0; i < 32 * 32; ++i)
        px[i] = (static_cast<uint32_t>(i * 7 & 0xFF) << 24) |
                static_cast<uint32_t>(i * 2654435761u >> 8);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, sheet);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Color tint{230, 200, 255, 180};
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_Rect src{0, 0, 32, 32};
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const SDL_Point at{(i * 37) % 620 - 10, (i * 53) % 340 - 10};
            if (sdl) {
                const SDL_Rect dst{at.x, at.y, 32, 32};
                SDL_RenderCopy(renderer, texture, &src, &dst);
            } else {
                ModulatedBlit(*sheet, src, *canvas, at, tint);
            }
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(canvas->pixels);
        benchmark::ClobberMemory();
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sheet);
    SDL_FreeSurface(canvas);
}
BENCHMARK(BM_DrawTinted)->ArgName("sdl")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 2,000 32-px sprites, each turned by its own angle and every third faded, side by side: through
// SDL's `SDL_RenderCopyEx` (sdl = 1), which the game used, and written straight into the
// canvas's pixels (sdl = 0), as the game now draws a turned sprite on the software canvas. The
// sheet is opaque in two colours (opaque = 1), as before, or has a transparent border
// (opaque = 0), as most of the game's sprites do.
void BM_DrawRotated(benchmark::State& state) {
    const bool sdl = state.range(0) != 0, opaque = state.range(1) != 0;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, Canvas::kWidth, Canvas::kHeight, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(pixels->pixels);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool border = x < 2 || y < 2 || x >= 30 || y >= 30;
            px[y * 32 + x] = !opaque && border ? 0u : (y < 2 ? 0xFF1A80E6u : 0xFFCC6633u);
        }
    const SpriteSheet sheet(pixels);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect src{0, 0, 32, 32};
    // What the game notes of a frame when it loads it.
    const PixelCover cover = sheet.Cover(src);
    const SDL_Rect visible{cover.visible.x, cover.visible.y, cover.visible.w, cover.visible.h};
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const SDL_Color tint{255, 255, 255, static_cast<Uint8>(i % 3 == 0 ? 179 : 255)};
            const TurnedCopy copy{src,      {(i * 37) % 600 + 4, (i * 53) % 340 - 6, 32, 32},
                                  {16, 16}, -static_cast<double>(i % 350 + 5),
                                  false,    false,
                                  tint,     cover.opaque,
                                  visible};
            if (sdl) {
                SDL_SetTextureAlphaMod(texture, tint.a);
                SDL_RenderCopyEx(renderer, texture, &copy.src, &copy.dst, copy.angle, &copy.pivot,
                                 SDL_FLIP_NONE);
            } else {
                TurnedBlit(*pixels, copy, *canvas);
            }
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(canvas->pixels);
        benchmark::ClobberMemory();
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
}
BENCHMARK(BM_DrawRotated)
    ->ArgNames({"sdl", "opaque"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// A level's hint label (its text, size and pale yellow tint), drawn again each iteration from
// its cached line, as every frame of a level draws it; beside it (sdl = 1) SDL's modulated copy
// of the same white line, the way the label was drawn before.
void BM_DrawHintLabel(benchmark::State& state) {
    const char* const text = "Walk with A / D, jump with Space or W.";
    const Color tint{1, 1, 0.85f, 1};
    Engine engine;
    Engine::Scope scope{engine};
    GameObject& o = engine.GetScene().CreateObject("Hint");
    o.transform().SetPosition({0, 150});
    auto& label = o.AddComponent<TextLabel>();
    label.SetText(text);
    label.SetFontSize(14);
    label.SetColor(tint);
    const auto& renderer = o.AddComponent<MeshRenderer>();
    auto canvas = Canvas::CreateSoftware();
    DrawContext context(*canvas, View{});
    SDL_Renderer* sdl = canvas->GetNative().renderer;
    SDL_Surface* line = TTF_RenderUTF8_Blended(Fonts::Get(14), text, {255, 255, 255, 255});
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, line);
    SDL_SetTextureColorMod(texture, 255, 255, 217);
    const SDL_Rect dst{320, 30, line->w, line->h};
    const bool throughSdl = state.range(0) != 0;
    renderer.Draw(context);
    for (auto _ : state) {
        if (throughSdl) {
            SDL_RenderCopy(sdl, texture, nullptr, &dst);
            SDL_RenderFlush(sdl);
        } else {
            renderer.Draw(context);
        }
        benchmark::DoNotOptimize(canvas->PixelAt(320, 30));
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(line);
}
BENCHMARK(BM_DrawHintLabel)->ArgName("sdl")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

const char* const kController = R"({
  "parameters": {"Walking": false},
  "layers": [{"default": "Idle", "states": {
    "Idle": {"clip": {"length": 1, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 4]], [1, [0, 0]]]},
        {"property": "rotation", "keys": [[0, 0], [1, 10]]}]}},
    "Walk": {"clip": {"length": 0.5, "tracks": [
        {"property": "scale", "keys": [[0, [1, 1]], [0.5, [1.2, 0.8]]]}]}}},
    "transitions": [{"from": "Idle", "to": "Walk", "when": {"Walking": true}},
                    {"from": "Walk", "to": "Idle", "when": {"Walking": false}}]}]
})";

void BM_TickAnimators(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope{engine};
    Scene& scene = engine.GetScene();
    const auto controller = AnimatorController::Parse(kController, "bench.controller.json");
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& a = scene.CreateObject("Animated").AddComponent<Animator>();
        a.SetController(controller);
        animators.push_back(&a);
    }
    for (auto _ : state)
        for (Animator* a : animators)
            a->Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickAnimators)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sl

BENCHMARK_MAIN();
