#pragma once

#include <QRegularExpression>
#include <QTest>

namespace testsupport {

// Makes every warning that the running test did not announce with
// QTest::ignoreMessage fail that test, so that a new toolkit or model warning
// is caught where it starts. Qt Test forgets this after each test function,
// so every test class calls it from init(). The offscreen platform's remarks
// on the windows it shows (their size hints, a tooltip raised) say nothing
// about the code under test.
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("^(?!This plugin does not support (propagateSizeHints|raise)\\(\\)$)")));
}

} // namespace testsupport
