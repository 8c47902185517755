#pragma once
// Private to the drawing layer: the quick way through the usual kind of PNG sheet (8-bit RGB or
// RGBA, not interlaced, nothing that changes its colours). The image data is inflated in one
// go by libdeflate and its rows unfiltered straight into the sheet's surface: the same pixels
// as libpng's reader gives, in about half the time (zlib's inflate and checksum were most of
// a sheet's decoding). Every other file, and any file with a fault in it, is left to libpng,
// which decodes the rest and words the faults.

#include <SDL.h>

#include <string>

namespace sl {

/// The pixels of the PNG file `bytes` as a new ARGB8888 surface when the file is of the usual
/// kind and whole: every chunk's CRC right, the zlib stream whole with its checksum, each row's
/// filter known. Null when it is not.
SDL_Surface* DecodePngStraight(const std::string& bytes);

} // namespace sl
