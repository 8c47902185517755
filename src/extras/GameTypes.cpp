/*
 * Runs the registration of each game module in one fixed order, core first and the level check's
 * rules last.
 */
#include "extras/GameTypes.h"

#include "audio/AudioTypes.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "extras/ExtrasTypes.h"
#include "player/LevelCheckRules.h"
#include "player/PlayerTypes.h"

namespace sl {

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterBodyTypes();
    RegisterPlayerTypes();
    RegisterExtrasTypes();
    RegisterLevelCheckRules();
}

} // namespace sl
