/*
 * Turns off the hinge's automatic anchor setting at start; without a hinge it does nothing.
 */
#include "player/RestoreAnchor.h"

#include "platform/physics/HingeJoint2D.h"

namespace sl {

void RestoreAnchor::Start() {
    if (HingeJoint2D* hinge = GetComponent<HingeJoint2D>())
        hinge->SetAutoConfigureConnectedAnchor(false);
}

} // namespace sl
