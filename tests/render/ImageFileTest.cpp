// Sprite sheet files decoded by the game's reader: the same pixels as SDL_image's decoder gave
// (the one the sheets went through before) and as libpng's reader gives, and a broken or
// oversized file refused with its reason rather than decoded.

#include "platform/render/ImageFile.h"
#include "support/PngBytes.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace sl::test {
namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface Own(SDL_Surface* s) {
    return Surface(s, SDL_FreeSurface);
}

// SDL_image's decoder, converted to ARGB8888 as the sprite sheets were.
Surface Reference(const std::string& path) {
    const Surface raw = Own(IMG_Load(path.c_str()));
    if (!raw) return Own(nullptr);
    return Own(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// libpng's own reader, into ARGB8888, as the sheets were decoded before the quick way.
Surface LibpngReference(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return Own(nullptr);
    image.format = PNG_FORMAT_BGRA;
    Surface s = Own(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                   static_cast<int>(image.height), 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
    if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) return Own(nullptr);
    return s;
}

// The largest difference of one channel between two surfaces of the same size.
int LargestDifference(const SDL_Surface& a, const SDL_Surface& b) {
    int worst = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const uint32_t pa = static_cast<const uint32_t*>(a.pixels)[y * a.pitch / 4 + x];
            const uint32_t pb = static_cast<const uint32_t*>(b.pixels)[y * b.pitch / 4 + x];
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((pa >> shift) & 0xff) -
                                                 static_cast<int>((pb >> shift) & 0xff)));
        }
    return worst;
}

class ImageFile : public testing::Test {
protected:
    ImageFile() { fs::create_directories(m_dir); }
    ~ImageFile() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    fs::path m_dir = fs::temp_directory_path() / ("sl_image_" + std::to_string(getpid()));
};

void ExpectSamePixels(const std::string& path, int tolerance,
                      Surface (*reference_of)(const std::string&) = Reference) {
    std::string error;
    const Surface decoded = Own(LoadImageFile(path, error));
    const Surface reference = reference_of(path);
    ASSERT_TRUE(decoded) << path << ": " << error;
    ASSERT_TRUE(reference) << path;
    ASSERT_EQ(decoded->format->format, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(decoded->w, reference->w);
    ASSERT_EQ(decoded->h, reference->h);
    EXPECT_LE(LargestDifference(*decoded, *reference), tolerance) << path;
}

TEST_F(ImageFile, EveryShippedSheetDecodesToThePixelsOfTheFormerDecoder) {
    for (const auto& entry : fs::directory_iterator(fs::path(SL_SOURCE_DIR) / "assets/sprites"))
        if (entry.path().extension() == ".png") ExpectSamePixels(entry.path().string(), 0);
}

// 3x2 pixels of every colour type, depths below a byte included (rows pad to whole bytes).
TEST_F(ImageFile, EveryColourTypeAndDepthDecodesAsTheFormerDecoderDid) {
    const std::string palette("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x80\x40\x20", 12);
    struct Case {
        const char* name;
        uint8_t depth, type;
        std::string rows; // each with its filter byte (0: none)
        std::vector<PngChunk> extra;
        int tolerance;
    } cases[] = {
        {"rgba8",
         8,
         6,
         std::string("\0\xff\x00\x00\xff\x10\x20\x30\x80\x00\x00\x00\x00", 13) +
             std::string("\0\x01\x02\x03\x04\xfe\xfd\xfc\x7f\x55\x66\x77\xff", 13),
         {},
         0},
        {"rgb8",
         8,
         2,
         std::string("\0\xff\x00\x00\x10\x20\x30\x00\x00\x00", 10) +
             std::string("\0\x01\x02\x03\xfe\xfd\xfc\x55\x66\x77", 10),
         {},
         0},
        {"grey8", 8, 0, std::string("\0\x00\x80\xff\0\x10\x20\x30", 8), {}, 0},
        {"grey-alpha8",
         8,
         4,
         std::string("\0\x00\xff\x80\x40\xff\x00\0\x10\x20\x30\x40\x50\x60", 14),
         {},
         0},
        {"grey2", 2, 0, std::string("\0\x1b\0\xe4", 4), {}, 0},
        {"palette4 with transparency",
         4,
         3,
         std::string("\0\x01\x20\0\x32\x10", 6),
         {{"PLTE", palette}, {"tRNS", std::string("\xff\x80\x00", 3)}},
         0},
        // SDL_image keeps the high byte of a 16-bit channel, libpng rounds: one step apart.
        {"rgba16",
         16,
         6,
         std::string(1, '\0') + std::string(24, '\x12') + std::string(1, '\0') +
             std::string(24, '\xf7'),
         {},
         1},
    };
    for (const Case& c : cases) {
        std::vector<PngChunk> chunks{{"IHDR", PngHeader(3, 2, c.depth, c.type)}};
        chunks.insert(chunks.end(), c.extra.begin(), c.extra.end());
        chunks.push_back({"IDAT", PngStored(c.rows)});
        chunks.push_back({"IEND", ""});
        ExpectSamePixels(Write(std::string(c.name) + ".png", PngFileBytes(chunks)), c.tolerance);
    }
}

// Rows of made-up bytes under every filter type (any bytes are a valid filtered row), the data
// split over two IDAT chunks: the quick way through 8-bit RGB and RGBA sheets undoes each filter
// as libpng does, and leaves a file with a chunk that changes its colours to libpng.
TEST_F(ImageFile, EveryRowFilterAndChunkLayoutDecodesAsLibpngDoes) {
    constexpr uint32_t kWidth = 61, kHeight = 40;
    std::mt19937 random(12345);
    struct Case {
        const char* name;
        uint8_t type;
        int channels;
        std::vector<PngChunk> before; // chunks between the header and the image data
    } cases[] = {
        {"filters-rgba", 6, 4, {}},
        {"filters-rgb", 2, 3, {}},
        {"filters-with-text", 6, 4, {{"tEXt", std::string("Comment\0made up", 15)}}},
        {"filters-with-gamma", 6, 4, {{"gAMA", std::string("\x00\x00\x75\x30", 4)}}},
    };
    for (const Case& c : cases) {
        std::string rows;
        for (uint32_t y = 0; y < kHeight; ++y) {
            rows += static_cast<char>(y % 5);
            for (uint32_t i = 0; i < kWidth * c.channels; ++i)
                rows += static_cast<char>(random() & 0xff);
        }
        const std::string data = PngStored(rows);
        std::vector<PngChunk> chunks{{"IHDR", PngHeader(kWidth, kHeight, 8, c.type)}};
        chunks.insert(chunks.end(), c.before.begin(), c.before.end());
        chunks.push_back({"IDAT", data.substr(0, data.size() / 2)});
        chunks.push_back({"IDAT", data.substr(data.size() / 2)});
        chunks.push_back({"IEND", ""});
        ExpectSamePixels(Write(std::string(c.name) + ".png", PngFileBytes(chunks)), 0,
                         LibpngReference);
    }
}

TEST_F(ImageFile, ABrokenOrOversizedFileIsRefusedWithItsReason) {
    const std::string good = PngFileBytes({{"IHDR", PngHeader(2, 1, 8, 0)},
                                           {"IDAT", PngStored(std::string("\0\x10\x20", 3))},
                                           {"IEND", ""}});
    std::string badCrc = good;
    badCrc[badCrc.size() - 13] ^= 0x55; // the last byte of IDAT's CRC
    const auto withRows = [](const std::string& idat) {
        return PngFileBytes({{"IHDR", PngHeader(2, 1, 8, 6)}, {"IDAT", idat}, {"IEND", ""}});
    };
    const std::string rgbaRow("\0\x10\x20\x30\x40\x50\x60\x70\x80", 9);
    std::string badAdler = PngStored(rgbaRow);
    badAdler.back() ^= 0x55;
    std::string badFilter = rgbaRow;
    badFilter[0] = 9;
    const auto huge = [](uint32_t w, uint32_t h) {
        return PngFileBytes({{"IHDR", PngHeader(w, h, 8, 6)},
                             {"IDAT", PngStored(std::string("\0", 1))},
                             {"IEND", ""}});
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"truncated.png", good.substr(0, good.size() - 20), "cannot decode"},
        {"bad-crc.png", badCrc, "CRC"},
        {"bad-checksum.png", withRows(badAdler), "cannot decode"},
        {"bad-filter.png", withRows(PngStored(badFilter)), "cannot decode"},
        {"short-data.png", withRows(PngStored(rgbaRow.substr(0, 5))), "cannot decode"},
        {"wide.png", huge(100000, 1),
         "is 100000 by 1 pixels; an image may have at most 8192 a side"},
        {"many.png", huge(8192, 4096), "and 16777216 in all"},
        {"beyond-any-limit.png", huge(0x7fffffff, 0x7fffffff), "cannot decode"},
        // A chunk declaring 1.9 GB in a file of 40 bytes: libpng took that much memory for it.
        {"long-chunk.png", good.substr(0, 33) + std::string("\x74\x47\x0b\x74zTXtabc", 11),
         "its chunk 'zTXt' runs past the end of the file"},
        {"text.png", "just some words, not an image", "not a PNG file"},
        {"empty.png", "", "not a PNG file"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        std::string error;
        const Surface decoded = Own(LoadImageFile(path, error));
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
} // namespace sl::test
