#include "platform/app/AssetsAhead.h"

#include "platform/app/AssetNameCache.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/base/JobPool.h"
#include "platform/data/TextFile.h"
#include "platform/render/SpriteLibrary.h"

#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

namespace sl {
namespace {

namespace fs = std::filesystem;

// A bound on the files read for names, whatever the data: a scene and its templates are a few
// dozen.
constexpr size_t kMostFiles = 64;

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct Names : AssetNames {
    std::set<std::string> read;    // the files already read for names
    std::set<std::string> missing; // the paths found to be no file
};

class NameScan {
public:
    NameScan(std::string rootDir, std::string assetsDir, const LookHook& look)
        : m_folders{std::move(rootDir), std::move(assetsDir)}, m_look(look) {}

    // Every string of the file's text (JSON's quoted words; one with an escape in it is not
    // a file name the game would have) that names a sheet, a sound or a JSON file to read too.
    void Read(const std::string& file, Names& names) const {
        if (names.read.size() >= kMostFiles || !names.read.insert(file).second) return;
        std::string text, why;
        if (!ReadTextFile(file, kMaxDataFileBytes, text, why)) return;
        for (size_t open = text.find('"'); open != std::string::npos;) {
            const size_t close = text.find('"', open + 1);
            if (close == std::string::npos) return;
            const std::string_view word(text.data() + open + 1, close - open - 1);
            if (word.find('\\') == std::string_view::npos) Note(word, names);
            open = text.find('"', close + 1);
        }
    }

private:
    void Note(std::string_view word, Names& names) const {
        const std::string_view path = word.substr(0, word.find('#'));
        if (EndsWith(path, ".png")) {
            names.sheets.emplace_back(word);
        } else if (EndsWith(path, ".wav") || EndsWith(path, ".ogg")) {
            names.sounds.emplace_back(path);
        } else if (EndsWith(path, ".json") && AssetPath::IsSafe(path)) {
            for (const std::string& folder : m_folders) {
                const std::string file = (fs::path(folder) / path).lexically_normal().string();
                if (names.read.contains(file) || names.missing.contains(file)) continue;
                if (m_look) m_look(file);
                std::error_code ec;
                if (fs::is_regular_file(file, ec))
                    Read(file, names);
                else
                    names.missing.insert(file);
            }
        }
    }

    std::vector<std::string> m_folders; // where a JSON file's name may lead
    const LookHook& m_look;
};

} // namespace

AssetNames ScanAssetNames(const std::string& sceneFile, const std::string& rootDir,
                          const std::string& assetsDir, const LookHook& look) {
    Names names;
    if (look) look(sceneFile);
    NameScan(rootDir, assetsDir, look).Read(sceneFile, names);
    return std::move(static_cast<AssetNames&>(names));
}

void DecodeAssetsAhead(const std::string& sceneFile, const std::string& rootDir, JobPool& pool,
                       AssetNameCache* cache) {
    const std::string& assetsDir = SpriteLibrary::Root();
    const AssetNames names = cache ? cache->Names(sceneFile, rootDir, assetsDir)
                                   : ScanAssetNames(sceneFile, rootDir, assetsDir);
    std::vector<std::unique_ptr<DecodeBatch>> batches;
    batches.push_back(SpriteLibrary::DecodeAhead(names.sheets));
    batches.push_back(AudioClipLibrary::DecodeAhead(names.sounds));
    DecodeTogether(batches, pool);
}

} // namespace sl
