#pragma once
// What the operating system tells the game about where it lives.

#include <string>

namespace sl {

class Platform {
public:
    /// The folder holding the running binary, without a trailing separator; empty when the
    /// system cannot tell.
    static std::string BasePath();
    /// The user's folder for the game's own files (on Linux the XDG data folder's
    /// stretchling/), made when missing; empty when there is none. The web build keeps it in
    /// the browser's storage.
    static std::string PreferencePath();
};

} // namespace sl
