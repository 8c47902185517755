/*
 * Reads a file in chunks into a local string and moves it to the caller at the end, so a failed
 * read leaves `text` as it was. The write test opens only the ".part" file, so what stands at
 * `path` is not truncated.
 */
#include "platform/data/TextFile.h"

#include <cstdio>
#include <memory>

namespace sl {

bool ReadTextFile(const std::string& path, size_t limit, std::string& text, std::string& error) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot be read";
        return false;
    }
    std::string out;
    char chunk[1 << 16];
    while (true) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        // Tested before the append, so `out` never grows past `limit`; a file of exactly `limit`
        // bytes passes.
        if (got > 0 && out.size() + got > limit) {
            error = "is larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        out.append(chunk, got);
        // A short chunk means the end or an error; ferror below tells which.
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) {
        error = "cannot be read";
        return false;
    }
    text = std::move(out);
    return true;
}

namespace {

std::string TempPathFor(const std::string& path) {
    return path + ".part";
}

} // namespace

bool CanWriteFile(const std::string& path, std::string& error) {
    const std::string temp = TempPathFor(path);
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    std::fclose(file);
    std::remove(temp.c_str());
    return true;
}

} // namespace sl
