#pragma once

#include "Script.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace bench {

// A script of lineCount lines, one in four conditional, the statements spread
// over every code and number type, every number slot holding a value.
inline arcanum::Script generatedScript(int lineCount)
{
    using arcanum::Script;
    Script script;
    script.header.setDesc("Generated for the benchmark");
    for (int i = 0; i < lineCount; ++i) {
        if (i % 4 == 0)
            script.addCondition(1 + i % Script::CONDITION_COUNT);
        else
            script.addAction(i % Script::ACTION_COUNT);
        Script::Line& line = script.lines.back();
        line.thenAction.code = i % Script::ACTION_COUNT;
        line.elseAction.code = (i * 7) % Script::ACTION_COUNT;
        for (int slot = 0; slot < Script::PARAM_SLOTS; ++slot) {
            line.condition.paramTypes[slot] = std::int8_t((i + slot) % Script::NUM_TYPE_COUNT);
            line.thenAction.paramValues[slot] = i * 10 + slot;
        }
    }
    return script;
}

// Between two of the user's actions the event loop runs as it does between
// two clicks: deferred deletes, timers and repaints are done with.
inline void settle(int ms = 30)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the event loop does at once after an action, before the user sees
// its result: posted events, deferred deletes, then the paint.
inline void finishAction(QWidget& shown)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shown.repaint();
}

} // namespace bench
