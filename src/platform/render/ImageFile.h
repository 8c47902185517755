#pragma once
// Private to the drawing layer: decoding a sprite sheet's image file. The decoder's own
// complaints come back as the error, never on the process's stderr.

#include <SDL.h>

#include <cstddef>
#include <string>

namespace sl {

/// The largest image a sprite sheet may be, a side and in all: a bound on what a file's
/// header can make the game allocate.
inline constexpr int kMaxImageSide = 8192;
inline constexpr long kMaxImagePixels = long{1} << 24;
/// The largest image file read: one at the pixel limit fits even stored without compression.
inline constexpr size_t kMaxImageFileBytes = size_t{80} << 20;

/// The pixels of the image file `path` as a new ARGB8888 surface, or null with `error` set
/// ("file not found: P", "cannot decode P: why", "P: is W by H pixels; ...").
SDL_Surface* LoadImageFile(const std::string& path, std::string& error);

} // namespace sl
