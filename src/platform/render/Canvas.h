#pragma once
// The fixed low-resolution picture the game draws into (16:9, one canvas pixel per world unit
// at the default camera size). Headless it is a software renderer on a memory surface, whose
// output is the same on every run; in a window it is a render-target texture that the window
// copies, letterboxed, to the screen.

#include "platform/math/Vec.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sl {

class Canvas {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    /// A canvas in memory; no video subsystem is needed. Null (with `error`) on failure.
    static std::unique_ptr<Canvas> CreateSoftware(int width = kWidth, int height = kHeight,
                                                  std::string* error = nullptr);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Distinguishes canvases, so textures made for one are never used by another.
    uint64_t Serial() const { return m_serial; }

    void Clear(Color color);
    /// Reads one pixel back (alpha 1); for tests and checks.
    Color PixelAt(int x, int y) const;
    /// Writes the canvas to a PNG; false with a one-line `error`.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    struct Native; // the SDL side, private to the drawing layer
    Native& GetNative() const { return *m_native; }
    Canvas(std::unique_ptr<Native> native, int width, int height);

private:
    std::unique_ptr<Native> m_native;
    int m_width, m_height;
    uint64_t m_serial;
};

} // namespace sl
