#include "audio/AudioTypes.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "extras/ExtrasTypes.h"
#include "platform/app/Runner.h"
#include "player/LevelCheckRules.h"
#include "player/PlayerTypes.h"

int main(int argc, char** argv) {
    sl::RegisterCoreTypes();
    sl::RegisterAudioTypes();
    sl::RegisterBodyTypes();
    sl::RegisterPlayerTypes();
    sl::RegisterExtrasTypes();
    sl::RegisterLevelCheckRules();
    return sl::RunFromCommandLine(argc, argv);
}
