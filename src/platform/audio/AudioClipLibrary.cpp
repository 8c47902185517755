/*
 * Maps asset paths to shared clips in one process-wide table, filled on demand by Get or in
 * advance by a batch. DecodeAhead picks the paths worth decoding, the batch decodes them into
 * slots of its own, and Keep moves the results into the table. The table has no lock, so Get,
 * DecodeAhead, Keep and Clear belong on one thread; the batch's Decode may run elsewhere.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/base/Log.h"
#include "platform/data/ContainedPath.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace sl {
namespace {

struct Library {
    std::string root = std::string(SL_SOURCE_DIR) + "/assets";
    std::unordered_map<std::string, AudioClipRef> clips;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

std::string FileOf(const std::string& assetPath) {
    return (std::filesystem::path(TheLibrary().root) / assetPath).string();
}

// Clips decoded on other threads: each one's containment check and decoding touch nothing
// shared; the library takes the clips that loaded afterwards, on its own thread.
class ClipBatch : public DecodeBatch {
public:
    // Resolves the files up front, because FileOf reads the shared library and Decode must not.
    explicit ClipBatch(std::vector<std::string> paths)
        : m_paths(std::move(paths)), m_clips(m_paths.size()) {
        for (const std::string& path : m_paths)
            m_files.push_back(FileOf(path));
    }
    size_t Count() const override { return m_paths.size(); }
    // A clip that cannot be had (even for want of memory), or that loads cut short, is left to
    // its first Get.
    void Decode(size_t i) override {
        try {
            std::string error, shortfall;
            if (!StaysInside(m_root, m_files[i])) return;
            // Each index writes its own slot, so different clips can be decoded at the same time.
            m_clips[i] = AudioClip::Decode(m_files[i], error, shortfall);
            if (!shortfall.empty()) m_clips[i] = nullptr; // its first Get says so, as it would
        } catch (const std::exception&) {
        }
    }
    void Keep() override {
        // emplace leaves an entry that is already there, so a clip that Get loaded meanwhile keeps
        // its identity.
        for (size_t i = 0; i < m_paths.size(); ++i)
            if (m_clips[i]) TheLibrary().clips.emplace(m_paths[i], std::move(m_clips[i]));
    }

private:
    std::string m_root = TheLibrary().root;
    std::vector<std::string> m_paths, m_files;
    std::vector<AudioClipRef> m_clips;
};

} // namespace

void AudioClipLibrary::SetAssetRoot(std::string dir) {
    // The keys are relative to the root, so clips of the old folder would answer for files in the
    // new one.
    if (TheLibrary().root != dir) Clear();
    TheLibrary().root = std::move(dir);
}

const std::string& AudioClipLibrary::AssetRoot() {
    return TheLibrary().root;
}

AudioClipRef AudioClipLibrary::Get(const std::string& assetPath) {
    Library& library = TheLibrary();
    const auto found = library.clips.find(assetPath);
    if (found != library.clips.end()) return found->second;
    const std::string file = FileOf(assetPath);
    AudioClipRef clip;
    if (StaysInside(library.root, file))
        clip = AudioClip::Load(file);
    else
        Log::Error("Audio clip not loaded: " + file +
                   ": leads outside assets/ through a symbolic link");
    // A failed load is stored as null too, which is why the error is logged once and the file is
    // not tried again until Clear.
    library.clips.emplace(assetPath, clip);
    return clip;
}

std::unique_ptr<DecodeBatch>
AudioClipLibrary::DecodeAhead(const std::vector<std::string>& assetPaths) {
    std::vector<std::string> paths;
    // A path that failed in Get is in the table as well, and is skipped like a loaded one.
    for (const std::string& path : assetPaths)
        if (AssetPath::IsSafe(path) && !TheLibrary().clips.count(path) &&
            std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    return std::make_unique<ClipBatch>(std::move(paths));
}

void AudioClipLibrary::Clear() {
    TheLibrary().clips.clear();
}

void FieldCodec<AudioClipRef>::Read(const DataNode& n, AudioClipRef& v, LoadContext& ctx) {
    AssetPath path;
    FieldCodec<AssetPath>::Read(n, path, ctx);
    v = path.IsEmpty() ? nullptr : AudioClipLibrary::Get(path.path);
}

} // namespace sl
