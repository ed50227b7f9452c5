/*
 * Defines every dialogue test and result by expanding the catalogue's X-macro lists. Each entry is
 * a TestOrResultType made once on the heap with its code, argument count, translated label and a
 * new settings object of its own class, and the ALL_ lists collect those same pointers.
 */
#include "DialogueCatalogue.h"

#include <QCoreApplication>

// Everything here is made during static initialisation of this one unit, in
// declaration order, and never freed.
namespace arcanum::dlg {

namespace {

template <class Settings>
const TestOrResultType* makeEntry(const char* code, signed char argCount, const char* label)
{
    // A null label falls back to the code, and the text is translated in the QObject context.
    return new TestOrResultType(QString::fromLatin1(code), argCount,
        QCoreApplication::translate("QObject", label ? label : code), new Settings);
}

} // namespace

#define TOMEWICK_DEFINE_ENTRY(entry, code, argCount, label, hints)                                           \
    const TestOrResultType* const entry = makeEntry<entry##_Settings>(code, argCount, label);
#define TOMEWICK_LIST_ENTRY(entry, code, argCount, label, hints) entry,
#define TOMEWICK_LEAVE_OUT(entry, code, argCount, label, hints)

namespace test {

TOMEWICK_DIALOGUE_TESTS(TOMEWICK_DEFINE_ENTRY)

const TestOrResultList ALL_TESTS = { TOMEWICK_DIALOGUE_TESTS(TOMEWICK_LIST_ENTRY) };

} // namespace test

namespace result {

TOMEWICK_DIALOGUE_RESULTS(TOMEWICK_DEFINE_ENTRY, TOMEWICK_DEFINE_ENTRY)

const TestOrResultList ALL_PC_RESULTS
    = { TOMEWICK_DIALOGUE_RESULTS(TOMEWICK_LIST_ENTRY, TOMEWICK_LIST_ENTRY) };
// Passing TOMEWICK_LEAVE_OUT in the PC_ONLY slot drops those results from the NPC list while
// keeping the order of the rest.
const TestOrResultList ALL_NPC_RESULTS
    = { TOMEWICK_DIALOGUE_RESULTS(TOMEWICK_LIST_ENTRY, TOMEWICK_LEAVE_OUT) };

} // namespace result

} // namespace arcanum::dlg
