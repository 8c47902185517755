/*
 * Builds a PNG from the inside out: header fields and stored pixel data become chunk data, and the
 * file builder frames each chunk with its length and CRC. Nothing is compressed or checked against
 * the format, so wrong values go into the bytes as given.
 */
#include "support/PngBytes.h"

#include <algorithm>
#include <array>

namespace sl::test {
namespace {

void Put32(std::string& out, uint32_t v) {
    // Most significant byte first: 258 is written as 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xff);
}

uint32_t Crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = table[(c ^ static_cast<uint8_t>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes) {
    // For the single byte 97, both sums become 98 and the result is 0x00620062.
    uint32_t a = 1, b = 0;
    for (const char ch : bytes) {
        a = (a + static_cast<uint8_t>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

} // namespace

std::string PngHeader(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType) {
    std::string d;
    Put32(d, width);
    Put32(d, height);
    d += static_cast<char>(bitDepth);
    d += static_cast<char>(colourType);
    d.append(3, '\0'); // deflate, adaptive filtering, no interlace
    return d;
}

std::string PngStored(const std::string& raw) {
    std::string z = "\x78\x01";
    size_t at = 0;
    // The body runs once even for empty input, because the stream needs a final block.
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        // 70000 bytes make a block of 65535 with flag 0, then one of 4465 with flag 1.
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xff);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xff);
        z += static_cast<char>((~n >> 8) & 0xff);
        z += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    Put32(z, Adler32(raw));
    return z;
}

std::string PngFileBytes(const std::vector<PngChunk>& chunks) {
    std::string file = "\x89PNG\r\n\x1a\n";
    for (const PngChunk& c : chunks) {
        Put32(file, static_cast<uint32_t>(c.data.size()));
        // The CRC covers the type and the data, but not the length.
        const std::string body = c.type + c.data;
        file += body;
        Put32(file, Crc32(body));
    }
    return file;
}

} // namespace sl::test
