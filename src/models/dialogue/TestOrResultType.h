#pragma once

#include <QString>

namespace arcanum::dlg {

class TestOrResultGuiSettings;

// One code of the catalogue. Entries exist once in the process and are found
// by identity, so they cannot be copied.
class TestOrResultType {
public:
    // An empty label is replaced by the code.
    TestOrResultType(const QString& code, signed char argCount, const QString& label,
        const TestOrResultGuiSettings* settings);
    TestOrResultType(const TestOrResultType&) = delete;
    TestOrResultType& operator=(const TestOrResultType&) = delete;

    // Compared case-sensitively, as written in dialogue files.
    const QString code;
    // Number of integer arguments in the file: 0, 1 or 2.
    const signed char argCount;
    const QString label;
    const TestOrResultGuiSettings* const settings;
};

} // namespace arcanum::dlg
