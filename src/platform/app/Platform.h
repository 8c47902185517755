#pragma once
// What the operating system tells the game about where it lives.

#include <string>

namespace sl {

class Platform {
public:
    /// The folder holding the running binary, without a trailing separator; empty when the
    /// system cannot tell.
    static std::string BasePath();
};

} // namespace sl
