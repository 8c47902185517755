#include "platform/app/LevelCheck.h"

#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/data/Project.h"

#include <cstdio>

namespace sl {
namespace {

std::vector<LevelRule>& Rules() {
    static std::vector<LevelRule> rules;
    return rules;
}

} // namespace

void AddLevelRule(LevelRule rule) {
    Rules().push_back(std::move(rule));
}

int RunLevelCheck(Engine& engine, const Project& project) {
    size_t faultCount = 0;
    auto report = [&](const std::string& where, const std::string& line) {
        std::fprintf(stderr, "%s: %s\n", where.c_str(), line.c_str());
        ++faultCount;
    };
    for (const SceneEntry& entry : project.scenes) {
        const std::string where = "scenes/" + entry.file;
        // Errors logged while the scene loads (a clip or sprite that cannot be read, say) are
        // faults too; they are reported once, as faults, instead of as log lines.
        std::vector<std::string> logged;
        Log::SetSink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) logged.emplace_back(text);
        });
        std::string error;
        const bool loaded = engine.LoadScene(entry.name, &error);
        Log::SetSink({});
        for (const std::string& line : logged)
            report(where, line);
        if (!loaded) {
            // The loader's line names the file already.
            std::fprintf(stderr, "%s\n", error.c_str());
            ++faultCount;
            continue;
        }
        std::vector<std::string> faults;
        const LevelCheckContext context{project, entry.name, engine.GetScene()};
        for (const LevelRule& rule : Rules())
            rule(context, faults);
        for (const std::string& line : faults)
            report(where, line);
    }
    if (faultCount > 0) {
        std::printf("level check: %zu fault%s in %zu scenes\n", faultCount,
                    faultCount == 1 ? "" : "s", project.scenes.size());
        return 2;
    }
    std::printf("level check: %zu scenes, all good\n", project.scenes.size());
    return 0;
}

} // namespace sl
