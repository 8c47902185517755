#pragma once
// Fuzz inputs that the code under test reads from a file: each input is written to one file in
// a private temporary folder, made once per process.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sl::fuzz {

inline const std::string& TempDir() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/sl_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

/// Writes the input to TempDir()/name and returns the path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = TempDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace sl::fuzz
