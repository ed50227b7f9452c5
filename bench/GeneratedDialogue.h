#pragma once

#include <QByteArray>

namespace bench {

// A dialogue file of lineCount lines as the game's are: NPC lines with four
// PC answers each, with tests and results; replyTail follows each answer's
// last group (text after the groups, which the format keeps).
inline QByteArray generatedDialogue(int lineCount, const char* replyTail = "")
{
    QByteArray text;
    for (int number = 1; number <= lineCount; ++number) {
        const QByteArray n = QByteArray::number(number);
        if (number % 5 == 1)
            text += "{" + n + "}{What brings you to Tarant, stranger? Line " + n
                + ".}{What brings you here, my lady?}{}{}{}{gf 12 1, rp 3}\r\n";
        else
            text += "\t{" + n + "}{I am looking for work. Answer " + n + ".}{}{"
                + QByteArray::number(number % 9) + "}{$$ -100, ch 8}{" + QByteArray::number(number + 4)
                + "}{al 2, gv 7 40}" + replyTail + "\r\n";
    }
    return text + "\r\n";
}

} // namespace bench
