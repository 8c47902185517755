#pragma once
// PNG files made byte by byte, so a test can write any colour type, depth or chunk (or a broken
// one) without an encoder that would refuse it.

#include <cstdint>
#include <string>
#include <vector>

namespace sl::test {

struct PngChunk {
    std::string type; // four letters: "IHDR", "IDAT", "gAMA"...
    std::string data;
};

/// The data of an IHDR chunk (no interlace).
std::string PngHeader(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType);
/// `raw` (each row's filter byte then its bytes) as a zlib stream of stored blocks: IDAT data.
std::string PngStored(const std::string& raw);
/// The file: the signature, then each chunk with its length and CRC.
std::string PngFileBytes(const std::vector<PngChunk>& chunks);

} // namespace sl::test
