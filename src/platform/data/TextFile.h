#pragma once
// Reading a whole text file with a bound on its size, so that no file (a huge one, or
// /dev/zero named as a script) can make the game read without end.

#include <cstddef>
#include <string>

namespace sl {

/// Level data, project and bindings files.
inline constexpr size_t kMaxDataFileBytes = size_t{16} << 20;
/// Input scripts, which grow with the length of the play they record.
inline constexpr size_t kMaxScriptFileBytes = size_t{64} << 20;

/// The whole content of `path` when it opens and holds at most `limit` bytes. Otherwise false,
/// with `error` saying why ("cannot be read", "is larger than N bytes").
bool ReadTextFile(const std::string& path, size_t limit, std::string& text, std::string& error);

/// Whether a file can be written at `path` (its folder exists and is writable), tried with a
/// temporary file beside it ("PATH.part"), which is removed again.
bool CanWriteFile(const std::string& path, std::string& error);

} // namespace sl
