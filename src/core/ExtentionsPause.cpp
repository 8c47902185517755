/*
 * The stopped clock is tested before the layer, so at timeScale 0 even GUI objects count as
 * paused.
 */
#include "core/ExtentionsPause.h"

#include "core/SystemTime.h"
#include "core/eLayers.h"
#include "platform/time/Clock.h"

namespace sl {

bool ExtentionsPause::Paused(const GameObject& object) {
    if (Time::timeScale() <= 0) return true;
    if (object.Layer() == eGUI) return false;
    return SystemTime::Paused();
}

} // namespace sl
