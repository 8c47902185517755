#pragma once
// Where a read of a control was written: the caller's file and line, taken by a default
// argument, so that a report of a name no binding knows can say which code asked.

namespace sl {

struct CallSite {
    const char* file = "";
    int line = 0;
    static constexpr CallSite Here(const char* file = __builtin_FILE(),
                                   int line = __builtin_LINE()) {
        return {file, line};
    }
};

} // namespace sl
