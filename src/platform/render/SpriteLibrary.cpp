#include "platform/render/SpriteLibrary.h"

#include "platform/base/Log.h"
#include "platform/data/ContainedPath.h"
#include "platform/data/JsonDocument.h"
#include "platform/render/ImageFile.h"
#include "platform/render/SpriteSheet.h"
#include "platform/scene/Fields.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace sl {
namespace {

struct Library {
    std::string root = "assets";
    float defaultPpu = 1;
    std::unordered_map<std::string, Sprite> sprites;
    std::unordered_map<std::string, std::shared_ptr<SpriteSheet>> sheets;
    // Each sheet's frame list parsed once, not once a frame.
    std::unordered_map<std::string, JsonDocument> frameLists;
    std::unordered_set<std::string> badLists;  // frame lists whose fault was logged once
    std::unordered_set<std::string> badSheets; // sheets that did not load, logged once
};

// A fault of a frame list as a whole (rather than of one frame in it): logged once per file.
class ListFileError : public LoadError {
public:
    using LoadError::LoadError;
};

Library& Lib() {
    static Library lib;
    return lib;
}

constexpr int kPlaceholderSize = 16;

std::shared_ptr<SpriteSheet> PlaceholderSheet() {
    static const std::shared_ptr<SpriteSheet> sheet = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<uint32_t*>(s->pixels);
        const int pitch = s->pitch / 4;
        for (int y = 0; y < kPlaceholderSize; ++y)
            for (int x = 0; x < kPlaceholderSize; ++x)
                px[y * pitch + x] = ((x / 4 + y / 4) % 2) ? 0xFFFF00FFu : 0xFF000000u;
        return std::make_shared<SpriteSheet>(s);
    }();
    return sheet;
}

// A loaded frame, with what its pixels are noted for drawing.
Sprite Finished(std::shared_ptr<SpriteFrame> frame) {
    frame->cover = frame->sheet->Cover(SourceRect(*frame));
    return Sprite(std::move(frame));
}

// A checker in place of a sprite that cannot be loaded; `why` is logged unless it is empty.
Sprite Placeholder(const std::string& reference, const std::string& why) {
    if (!why.empty()) Log::Error("sprite '" + reference + "': " + why);
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = reference;
    frame->sheet = PlaceholderSheet();
    frame->pixels = {0, 0, kPlaceholderSize, kPlaceholderSize};
    frame->pixelsPerUnit = Lib().defaultPpu;
    frame->placeholder = true;
    return Finished(frame);
}

// A sheet is looked at once: the check that it lies inside the assets folder (which resolves
// every part of its path) and the decoding are for its first frame only.
std::shared_ptr<SpriteSheet> LoadSheet(const std::string& file, std::string& error) {
    auto& sheets = Lib().sheets;
    if (auto it = sheets.find(file); it != sheets.end()) return it->second;
    if (!StaysInside(Lib().root, file)) {
        error = file + " leads outside assets/ through a symbolic link";
        return nullptr;
    }
    SDL_Surface* argb = LoadImageFile(file, error);
    if (!argb) return nullptr;
    auto sheet = std::make_shared<SpriteSheet>(argb);
    sheets.emplace(file, sheet);
    return sheet;
}

// Sheets decoded on other threads: each one's containment check and decoding touch nothing
// shared; the library takes the sheets that decoded afterwards, on its own thread.
class SheetBatch : public DecodeBatch {
public:
    explicit SheetBatch(std::vector<std::string> files)
        : m_files(std::move(files)), m_surfaces(m_files.size(), nullptr) {}
    ~SheetBatch() override {
        for (SDL_Surface* s : m_surfaces)
            SDL_FreeSurface(s);
    }
    size_t Count() const override { return m_files.size(); }
    // A sheet that cannot be had (even for want of memory) is left to its first Get.
    void Decode(size_t i) override {
        try {
            std::string error;
            if (StaysInside(m_root, m_files[i])) m_surfaces[i] = LoadImageFile(m_files[i], error);
        } catch (const std::exception&) {
        }
    }
    void Keep() override {
        for (size_t i = 0; i < m_files.size(); ++i)
            if (m_surfaces[i])
                Lib().sheets.emplace(m_files[i], std::make_shared<SpriteSheet>(
                                                     std::exchange(m_surfaces[i], nullptr)));
    }

private:
    std::string m_root = Lib().root;
    std::vector<std::string> m_files;
    std::vector<SDL_Surface*> m_surfaces;
};

// The sheet's frame list "stem.json", read and parsed on its first use (a missing one is
// looked for again: a sprite reference is looked up once anyway); null when there is none. A
// list that does not parse throws each time it is asked for.
const JsonDocument* FrameList(const std::string& listFile) {
    auto& lists = Lib().frameLists;
    if (auto it = lists.find(listFile); it != lists.end()) return &it->second;
    std::string text;
    if (!JsonDocument::ReadFile(listFile, text)) return nullptr;
    return &lists.emplace(listFile, JsonDocument::Parse(text, listFile)).first->second;
}

// The sheet-wide part of a frame list: its size of a pixel and its pivot.
void ReadSheetSettings(const DataNode& root, LoadContext& ctx, SpriteFrame& frame) {
    if (!root.IsObject()) ctx.Fail("expected an object");
    if (root.Has("pixelsPerUnit")) {
        FieldScope f(ctx, "pixelsPerUnit");
        frame.pixelsPerUnit = root.Get("pixelsPerUnit").AsFloat(ctx);
        if (frame.pixelsPerUnit <= 0) ctx.Fail("must be above 0");
    }
    if (root.Has("pivot")) {
        FieldScope f(ctx, "pivot");
        FieldCodec<Vec2>::Read(root.Get("pivot"), frame.pivot, ctx);
    }
}

// Fills `frame` from the sheet's frame list "stem.json" (when there is one). A fault of the
// file as a whole throws ListFileError, one of the named frame LoadError.
void ReadFrameList(const std::string& listFile, const std::string& frameName, SpriteFrame& frame) {
    LoadContext ctx(listFile);
    const JsonDocument* doc = nullptr;
    try {
        doc = FrameList(listFile);
        if (doc) ReadSheetSettings(doc->Root(), ctx, frame);
    } catch (const LoadError& e) {
        throw ListFileError(e.what());
    }
    if (!doc) {
        if (!frameName.empty()) throw ListFileError(listFile + ": file not found");
        return;
    }
    const DataNode root = doc->Root();
    if (frameName.empty()) return;
    FieldScope frames(ctx, "frames");
    const DataNode entry = root.Get("frames").Get(frameName);
    FieldScope named(ctx, frameName);
    if (!entry.IsObject()) ctx.Fail("no such frame");
    {
        FieldScope f(ctx, "rect");
        FieldCodec<Rect>::Read(entry.Get("rect"), frame.pixels, ctx);
    }
    if (entry.Has("pivot")) {
        FieldScope f(ctx, "pivot");
        FieldCodec<Vec2>::Read(entry.Get("pivot"), frame.pivot, ctx);
    }
}

// Whether the frame's rectangle lies in its sheet, both as read and in the whole pixels it is
// drawn from: edges on half pixels round outwards and could reach a row or column past the sheet.
bool InsideSheet(const SpriteFrame& frame) {
    const Rect& r = frame.pixels;
    const int w = frame.sheet->Width(), h = frame.sheet->Height();
    if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.XMax() > static_cast<float>(w) ||
        r.YMax() > static_cast<float>(h))
        return false;
    const SDL_Rect whole = SourceRect(frame);
    return whole.x + whole.w <= w && whole.y + whole.h <= h;
}

Sprite LoadSprite(const std::string& reference) {
    const size_t hash = reference.find('#');
    const std::string path = reference.substr(0, hash);
    const std::string frameName = hash == std::string::npos ? "" : reference.substr(hash + 1);
    if (!AssetPath::IsSafe(path))
        return Placeholder(reference, "the path must be relative and stay inside assets/");
    const std::filesystem::path file = std::filesystem::path(Lib().root) / path;
    // A sheet that did not load is tried and logged once, not once for each of its frames.
    if (Lib().badSheets.count(file.string())) return Placeholder(reference, "");
    std::string error;
    auto sheet = LoadSheet(file.string(), error);
    if (!sheet) {
        Lib().badSheets.insert(file.string());
        return Placeholder(reference, error);
    }

    auto frame = std::make_shared<SpriteFrame>();
    frame->name = reference;
    frame->sheet = sheet;
    frame->pixelsPerUnit = Lib().defaultPpu;
    frame->pixels = {0, 0, static_cast<float>(sheet->Width()), static_cast<float>(sheet->Height())};
    const std::string listFile = std::filesystem::path(file).replace_extension(".json").string();
    if (Lib().badLists.count(listFile)) return Placeholder(reference, "");
    try {
        ReadFrameList(listFile, frameName, *frame);
    } catch (const ListFileError& e) {
        Lib().badLists.insert(listFile);
        return Placeholder(reference, e.what());
    } catch (const LoadError& e) {
        return Placeholder(reference, e.what());
    }
    if (!InsideSheet(*frame))
        return Placeholder(reference, "frame rectangle lies outside " + file.string());
    return Finished(frame);
}

} // namespace

void SpriteLibrary::SetRoot(std::string assetsDir) {
    Lib().root = std::move(assetsDir);
    Clear();
}

const std::string& SpriteLibrary::Root() {
    return Lib().root;
}

void SpriteLibrary::SetDefaultPixelsPerUnit(float ppu) {
    if (ppu > 0) Lib().defaultPpu = ppu;
}

Sprite SpriteLibrary::Get(const std::string& reference) {
    auto& sprites = Lib().sprites;
    if (auto it = sprites.find(reference); it != sprites.end()) return it->second;
    Sprite s = LoadSprite(reference);
    sprites.emplace(reference, s);
    return s;
}

Sprite SpriteLibrary::Solid(uint32_t argb) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return {};
    *static_cast<uint32_t*>(surface->pixels) = argb;
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = "solid";
    frame->sheet = std::make_shared<SpriteSheet>(surface);
    frame->pixels = {0, 0, 1, 1};
    return Finished(frame);
}

std::unique_ptr<DecodeBatch>
SpriteLibrary::DecodeAhead(const std::vector<std::string>& references) {
    std::vector<std::string> files;
    for (const std::string& reference : references) {
        const std::string path = reference.substr(0, reference.find('#'));
        if (!AssetPath::IsSafe(path)) continue;
        std::string file = (std::filesystem::path(Lib().root) / path).string();
        if (!Lib().sheets.count(file) && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    }
    return std::make_unique<SheetBatch>(std::move(files));
}

void SpriteLibrary::Clear() {
    Lib().sprites.clear();
    Lib().sheets.clear();
    Lib().frameLists.clear();
    Lib().badLists.clear();
    Lib().badSheets.clear();
}

Sprite Sprite::Load(const std::string& reference) {
    return SpriteLibrary::Get(reference);
}

const std::string& Sprite::Name() const {
    static const std::string none;
    return m_frame ? m_frame->name : none;
}

Vec2 Sprite::Size() const {
    if (!m_frame) return {};
    return {m_frame->pixels.width / m_frame->pixelsPerUnit,
            m_frame->pixels.height / m_frame->pixelsPerUnit};
}

void FieldCodec<Sprite>::Read(const DataNode& n, Sprite& v, LoadContext& ctx) {
    if (n.IsNull()) {
        v = Sprite();
        return;
    }
    const std::string reference = n.AsString(ctx);
    if (!AssetPath::IsSafe(reference.substr(0, reference.find('#'))))
        ctx.Fail("asset path '" + reference + "' must be relative and stay inside assets/");
    v = Sprite::Load(reference);
}

} // namespace sl
