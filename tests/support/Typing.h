#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Types text into widget one character at a time, as a keyboard layout that
// has each character on a key does; QTest::keyClicks takes ASCII only.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace testsupport
