#pragma once

#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace arcanum::dlg {

// A signed value shown as one of two choices and a magnitude, as a row shows
// ">=" or "<=" and a line "Minimum" or "Maximum intelligence": a negative
// value is the second choice and its magnitude. The lowest int's magnitude
// is one beyond the ints.
struct ChoiceAndMagnitude {
    bool second;
    qint64 magnitude;
};

inline ChoiceAndMagnitude toChoiceAndMagnitude(int value)
{
    if (value < 0)
        return { true, -qint64(value) };
    return { false, value };
}

// A magnitude beyond the ints under the chosen sign gives the nearest int.
inline int fromChoiceAndMagnitude(bool second, qint64 magnitude)
{
    return int(std::clamp<qint64>(second ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

} // namespace arcanum::dlg
