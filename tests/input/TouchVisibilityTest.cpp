// When the on-screen buttons show, for each mode, through a few seconds of devices in use.

#include "platform/input/TouchVisibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sl::TouchMode;

// The event is fed first, then `shown` is checked at the same time `at`, in seconds. Times rise
// within a case, because its steps all act on one object.
struct Step {
    double at;
    char event; // t: finger, m: mouse button, k: key, p: controller, g: controllers gone, -: none
    bool shown;
};

struct Case {
    const char* name;
    TouchMode mode;
    bool touchOnly;
    std::vector<Step> steps;
};

// In the desktop Auto case a finger at 3 s shows the buttons and a key at 4 s starts the wait:
// still shown at 7.9, hidden at 8.1, which pins the wait between 3.9 and 4.1 s. The key at 9 s
// finds them hidden and must not bring them back.
TEST(TouchVisibility, FollowsTheModeAndTheDeviceInUse) {
    const std::vector<Case> cases = {
        {"as designed: hidden while a controller is in use",
         TouchMode::PadHides,
         false,
         {{0, '-', true},
          {1, 'k', true},
          {2, 'p', false},
          {9, '-', false},
          {10, 'm', true},
          {11, 'p', false},
          {12, 'g', true}}},
        {"auto on a desktop: hidden until a finger, then a few seconds after a key",
         TouchMode::Auto,
         false,
         {{0, '-', false},
          {1, 'm', false},
          {2, 'k', false},
          {3, 't', true},
          {4, 'k', true},
          {7.9, '-', true},
          {8.1, '-', false},
          {9, 'k', false},
          {10, 't', true},
          {11, 'p', true},
          {15.5, '-', false}}},
        {"auto on a touch-only device shows from the start",
         TouchMode::Auto,
         true,
         {{0, '-', true}}},
        {"always", TouchMode::Always, false, {{0, '-', true}, {1, 'p', true}, {30, 'k', true}}},
        {"never", TouchMode::Never, true, {{0, '-', false}, {1, 't', false}}},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so no device use carries over from the case before.
        sl::TouchVisibility v;
        v.SetMode(c.mode, c.touchOnly);
        for (const Step& s : c.steps) {
            switch (s.event) {
            case 't':
                v.Touched();
                break;
            case 'm':
                v.Clicked();
                break;
            case 'k':
                // Keys and controllers pass their time because Auto mode counts the wait from
                // them.
                v.KeyUsed(s.at);
                break;
            case 'p':
                v.PadUsed(s.at);
                break;
            case 'g':
                v.PadsGone();
                break;
            default:
                break;
            }
            // A '-' step gets here without a call, so it shows what passing time alone changes.
            EXPECT_EQ(v.Visible(s.at), s.shown) << c.name << ", at " << s.at << " s";
        }
    }
}

} // namespace
