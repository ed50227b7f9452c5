#pragma once

namespace arcanum::dlg {

class TestOrResultType;

// One parsed or edited test or result: a catalogue entry and its two
// arguments. Arguments the entry does not take are 0.
struct TestOrResultData {
    const TestOrResultType* type = nullptr;
    int value1 = 0;
    int value2 = 0;
};

} // namespace arcanum::dlg
