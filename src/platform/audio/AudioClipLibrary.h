#pragma once
// Clips by asset path (relative to assets/), each file decoded once and shared, so every
// reference to one file is the very same clip. Level data writes a clip as its asset path.

#include "platform/audio/AudioClip.h"
#include "platform/base/JobPool.h"
#include "platform/scene/Fields.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class AudioClipLibrary {
public:
    /// The folder that asset paths are relative to.
    static void SetAssetRoot(std::string dir);
    static const std::string& AssetRoot();
    /// The clip of `assetPath`; absent (with one logged error the first time) when the file
    /// is missing or cannot be decoded.
    static AudioClipRef Get(const std::string& assetPath);
    /// The clips of `assetPaths` not loaded yet, to decode ahead of their first Get
    /// (JobPool.h). Only clips that load whole are kept; the first Get of any other loads it
    /// again and logs its fault, as without the batch.
    static std::unique_ptr<DecodeBatch> DecodeAhead(const std::vector<std::string>& assetPaths);
    /// Forgets every loaded clip.
    static void Clear();
};

/// A clip in level data: its asset path, or null for none.
template <>
struct FieldCodec<AudioClipRef> : PlainCodec<AudioClipRef> {
    static void Read(const DataNode& n, AudioClipRef& v, LoadContext& ctx);
    static void Hash(const AudioClipRef& v, StateDigest& digest) {
        digest.Add(v ? std::string_view(v->Name()) : std::string_view());
    }
};

} // namespace sl
