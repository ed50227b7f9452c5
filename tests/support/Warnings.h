#pragma once

#include <QRegularExpression>
#include <QTest>

namespace testsupport {

// Makes every warning that the running test did not announce with
// QTest::ignoreMessage fail that test, so that a new toolkit or model warning
// is caught where it starts. Qt Test forgets this after each test function,
// so every test class calls it from init(). The offscreen platform's remark
// on every window it shows says nothing about the code under test.
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints\\(\\)$)")));
}

} // namespace testsupport
