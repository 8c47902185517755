#include "platform/audio/AudioClipLibrary.h"

#include "platform/base/Log.h"
#include "platform/data/ContainedPath.h"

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

} // namespace

void AudioClipLibrary::SetAssetRoot(std::string dir) {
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
    const std::string file = (std::filesystem::path(library.root) / assetPath).string();
    AudioClipRef clip;
    if (StaysInside(library.root, file))
        clip = AudioClip::Load(file);
    else
        Log::Error("Audio clip not loaded: " + file +
                   ": leads outside assets/ through a symbolic link");
    library.clips.emplace(assetPath, clip);
    return clip;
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
