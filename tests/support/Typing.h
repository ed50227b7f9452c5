#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Types text into widget one character at a time, as a keyboard layout that
// has each character on a key does, a character beyond the first 65536 too;
// QTest::keyClicks takes ASCII only.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

} // namespace testsupport
