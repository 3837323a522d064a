// A key that acts once per press: the action runs when the key goes down and
// not again until it has been seen up.
#pragma once

struct PressLatch {
    bool latched = false;

    bool pressed(bool down) {
        if (!down) {
            latched = false;
            return false;
        }
        if (latched) return false;
        latched = true;
        return true;
    }
};
