#pragma once
// A sprite: a rectangle of a PNG sheet with a pivot and a pixels-per-unit scale. Sprites are
// small shared values; two sprites are equal when they are the same frame of the same sheet.
// Level data names one by its asset path, with "#frame" for a named frame of a sheet
// ("sprites/body.png#head"); the frames of a sheet are listed beside it in "body.json".

#include "platform/math/Vec.h"
#include "platform/scene/Fields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sl {

class SpriteSheet; // the decoded pixels; private to the drawing layer

/// A box of a frame's pixels, from the frame's top-left corner.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

/// What the pixels of a frame are, found when it is loaded, so drawing can take a shorter way
/// to the same result.
struct PixelCover {
    bool opaque = false;           // every one fully opaque: copied instead of blended
    std::optional<uint32_t> solid; // every one this opaque colour (0xAARRGGBB): a filled box
    PixelBox visible; // holds every one not fully transparent (none outside it changes a pixel)
};

struct SpriteFrame {
    std::string name; // the reference it was loaded by
    std::shared_ptr<SpriteSheet> sheet;
    Rect pixels;            // in the sheet, origin at its top-left corner
    Vec2 pivot{0.5f, 0.5f}; // 0..1 from the frame's bottom-left corner
    float pixelsPerUnit = 1;
    bool placeholder = false; // stands in for a file that is missing or unreadable
    PixelCover cover;
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<const SpriteFrame> frame) : m_frame(std::move(frame)) {}

    /// Loads (once, then shared) the sprite that `reference` names; a missing or corrupt file
    /// gives a placeholder and one logged error.
    static Sprite Load(const std::string& reference);

    bool IsEmpty() const { return !m_frame; }
    explicit operator bool() const { return !IsEmpty(); }
    bool IsPlaceholder() const { return m_frame && m_frame->placeholder; }
    const std::string& Name() const;
    /// Size in world units.
    Vec2 Size() const;
    Vec2 Pivot() const { return m_frame ? m_frame->pivot : Vec2{0.5f, 0.5f}; }
    float PixelsPerUnit() const { return m_frame ? m_frame->pixelsPerUnit : 1.0f; }
    Rect PixelRect() const { return m_frame ? m_frame->pixels : Rect{}; }
    const SpriteFrame* Frame() const { return m_frame.get(); }

    friend bool operator==(const Sprite& a, const Sprite& b) { return a.m_frame == b.m_frame; }

private:
    std::shared_ptr<const SpriteFrame> m_frame;
};

/// Level data: a sprite reference as a string (an asset path, optionally "#frame"), or null.
template <>
struct FieldCodec<Sprite> : PlainCodec<Sprite> {
    static void Read(const DataNode& n, Sprite& v, LoadContext& ctx);
    static void Hash(const Sprite& v, StateDigest& digest) {
        digest.Add(v.IsEmpty());
        digest.Add(std::string_view(v.Name()));
    }
};

} // namespace sl
