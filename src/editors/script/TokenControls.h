#pragma once

class QFont;

// The parameter editors of a statement row.
namespace token_controls {

// The position of an editor among its row's parameters.
class Indexed {
public:
    explicit Indexed(int index)
        : index(index)
    {
    }

    int index;
};

// Font of every number-type button: the default family at 8 points.
const QFont& buttonFont();

} // namespace token_controls
