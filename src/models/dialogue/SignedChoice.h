#pragma once

#include <climits>

namespace arcanum::dlg {

// A signed value shown as one of two choices and a magnitude, as a row shows
// ">=" or "<=" and a line "Minimum" or "Maximum intelligence": a negative
// value is the second choice and its magnitude.
struct ChoiceAndMagnitude {
    bool second;
    int magnitude;
};

// The lowest int has no magnitude among the ints: it is shown as it stands
// under the first choice, which gives it back as it stands.
inline ChoiceAndMagnitude toChoiceAndMagnitude(int value)
{
    if (value < 0 && value != INT_MIN)
        return { true, -value };
    return { false, value };
}

// The second choice of the lowest int would be beyond every int: the
// highest is the nearest.
inline int fromChoiceAndMagnitude(bool second, int magnitude)
{
    if (!second)
        return magnitude;
    return magnitude == INT_MIN ? INT_MAX : -magnitude;
}

} // namespace arcanum::dlg
