/*
 * Builds a catalogue entry, using the code as its label when the label given is empty.
 */
#include "TestOrResultType.h"

namespace arcanum::dlg {

TestOrResultType::TestOrResultType(
    const QString& code, signed char argCount, const QString& label, const TestOrResultGuiSettings* settings)
    : code(code)
    , argCount(argCount)
    , label(label.isEmpty() ? code : label)
    , settings(settings)
{
}

} // namespace arcanum::dlg
