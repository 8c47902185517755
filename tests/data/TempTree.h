/*
 * Creates a uniquely named folder on construction and deletes it with its contents on destruction,
 * so paths from Dir and Path are of use only while the object lives.
 */
#pragma once
// A scratch folder of small files for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace sl::test {

class TempTree {
public:
    TempTree() {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter keeps
        // trees within one process apart.
        m_dir = (std::filesystem::temp_directory_path() /
                 ("sl_data_" + std::to_string(getpid()) + "_" + std::to_string(++counter)))
                    .generic_string();
        std::filesystem::create_directories(m_dir);
    }
    ~TempTree() {
        // With an error_code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other is still in use.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Dir() const { return m_dir; }
    std::string Path(const std::string& relative) const { return m_dir + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path p = Path(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

private:
    std::string m_dir;
};

} // namespace sl::test
