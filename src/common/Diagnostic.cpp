/*
 * Writes a diagnostic's line to a stream or to Qt's warning channel; an empty line writes nothing.
 */
#include "Diagnostic.h"

#include <QtGlobal>

#include <ostream>

namespace arcanum {

void print(const Diagnostic& said, std::ostream& out)
{
    if (!said.isEmpty())
        out << said.line.toStdString() << std::endl;
}

void warn(const Diagnostic& said)
{
    // The line goes through %s, so a percent sign in it is not taken as a format.
    if (!said.isEmpty())
        qWarning("%s", qUtf8Printable(said.line));
}

} // namespace arcanum
