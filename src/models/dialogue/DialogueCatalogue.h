#pragma once

#include "DialogueCatalogueEntries.h"
#include "TestOrResultData.h"
#include "TestOrResultSettings.h"
#include "TestOrResultType.h"

#include <QVector>

// The catalogue of dialogue tests and results. Every entry exists once in the
// process; parsed items point at these very objects and the editors find an
// entry by identity in the list they were given. The entries are those of
// DialogueCatalogueEntries.h: TEST_MONEY, RESULT_XP and so on.
namespace arcanum::dlg {

using TestOrResultList = QVector<const TestOrResultType*>;

#define TOMEWICK_DECLARE_ENTRY(entry, code, argCount, label, hints)                                          \
    extern const TestOrResultType* const entry;

namespace test {

TOMEWICK_DIALOGUE_TESTS(TOMEWICK_DECLARE_ENTRY)

// Every test of TOMEWICK_DIALOGUE_TESTS, in its order.
extern const TestOrResultList ALL_TESTS;

} // namespace test

namespace result {

TOMEWICK_DIALOGUE_RESULTS(TOMEWICK_DECLARE_ENTRY, TOMEWICK_DECLARE_ENTRY)

// Every result of TOMEWICK_DIALOGUE_RESULTS, PC_ONLY ones included, in its
// order.
extern const TestOrResultList ALL_PC_RESULTS;
// The results an NPC line may carry: those of TOMEWICK_DIALOGUE_RESULTS not
// marked PC_ONLY, in the same order.
extern const TestOrResultList ALL_NPC_RESULTS;

} // namespace result

#undef TOMEWICK_DECLARE_ENTRY

} // namespace arcanum::dlg
