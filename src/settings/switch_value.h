#pragma once
// A stored switch: 0 = on, 1 = off; every other value is left alone by both panels.

// The other value of a switch, or -1 for a value that is neither 0 nor 1.
inline int flippedSwitch(int value) {
    return value == 0 ? 1 : value == 1 ? 0 : -1;
}
