#pragma once

#include "TestOrResultData.h"
#include "TestOrResultSettings.h"
#include "TestOrResultType.h"

#include <QVector>

// The catalogue of dialogue tests and results. Every entry exists once in the
// process; parsed items point at these very objects and the editors find an
// entry by identity in the list they were given.
namespace arcanum::dlg {

using TestOrResultList = QVector<const TestOrResultType*>;

namespace test {

extern const TestOrResultType* const TEST_MONEY;
extern const TestOrResultType* const TEST_ALIGNMENT;
extern const TestOrResultType* const TEST_KNOWS_AREA;
extern const TestOrResultType* const TEST_CHARISMA;
extern const TestOrResultType* const TEST_IS_FOLLOWER;
extern const TestOrResultType* const TEST_GLOBAL_FLAG;
extern const TestOrResultType* const TEST_GLOBAL_VAR;
extern const TestOrResultType* const TEST_HAGGLE;
extern const TestOrResultType* const TEST_IN_AREA;
extern const TestOrResultType* const TEST_HAS_ITEM;
extern const TestOrResultType* const TEST_LOCAL_COUNTER;
extern const TestOrResultType* const TEST_LEVEL;
extern const TestOrResultType* const TEST_LOCAL_FLAG;
extern const TestOrResultType* const TEST_MAGIC_APT;
extern const TestOrResultType* const TEST_HAS_MET;
extern const TestOrResultType* const TEST_NEG_ALIGNMENT;
extern const TestOrResultType* const TEST_NOT_HAVE_ITEM;
extern const TestOrResultType* const TEST_FOLLOWER_IN_PARTY;
extern const TestOrResultType* const TEST_PERCEPTION;
extern const TestOrResultType* const TEST_PC_FLAG;
extern const TestOrResultType* const TEST_PERSUASION;
extern const TestOrResultType* const TEST_PC_VAR;
extern const TestOrResultType* const TEST_QUEST_STATE_GREATER_OR_EQUAL;
extern const TestOrResultType* const TEST_QUEST_STATE_SMALLER_OR_EQUAL;
extern const TestOrResultType* const TEST_QUEST_IN_STATE;
extern const TestOrResultType* const TEST_RACE;
extern const TestOrResultType* const TEST_REACTION;
extern const TestOrResultType* const TEST_REPUTATION;
extern const TestOrResultType* const TEST_RUMOUR_QUELLED;
extern const TestOrResultType* const TEST_HAS_RUMOUR;
extern const TestOrResultType* const TEST_KNOWS_NUM_SPELLS_IN_COLLEGE;
extern const TestOrResultType* const TEST_SKILL;
extern const TestOrResultType* const TEST_STORY_STATE;
extern const TestOrResultType* const TEST_TECH_APT;
extern const TestOrResultType* const TEST_TRAINING_STATE;
extern const TestOrResultType* const TEST_NPC_WAITING;
extern const TestOrResultType* const TEST_WAIT_TIME_EXPIRED;

// The 37 tests in declaration order.
extern const TestOrResultList ALL_TESTS;

} // namespace test

namespace result {

extern const TestOrResultType* const RESULT_MONEY;
extern const TestOrResultType* const RESULT_ALIGNMENT;
extern const TestOrResultType* const RESULT_CHAR_EDITOR;
extern const TestOrResultType* const RESULT_START_COMBAT;
extern const TestOrResultType* const RESULT_EXPERT_TRAINING;
extern const TestOrResultType* const RESULT_FLOAT_LINE;
extern const TestOrResultType* const RESULT_FATE_POINT;
extern const TestOrResultType* const RESULT_GLOBAL_FLAG;
extern const TestOrResultType* const RESULT_GLOBAL_VAR;
extern const TestOrResultType* const RESULT_IDENTIFY;
extern const TestOrResultType* const RESULT_TRANSFER_ITEM;
extern const TestOrResultType* const RESULT_JOIN_GROUP_TEST;
extern const TestOrResultType* const RESULT_LOCAL_COUNTER;
extern const TestOrResultType* const RESULT_LOCAL_FLAG;
extern const TestOrResultType* const RESULT_LEAVE_PARTY;
extern const TestOrResultType* const RESULT_MARK_MAP;
extern const TestOrResultType* const RESULT_NPC_KILL;
extern const TestOrResultType* const RESULT_NEWSPAPER;
extern const TestOrResultType* const RESULT_ORIGIN;
extern const TestOrResultType* const RESULT_PC_FLAG;
extern const TestOrResultType* const RESULT_PC_VAR;
extern const TestOrResultType* const RESULT_QUEST_STATE;
extern const TestOrResultType* const RESULT_REACTION;
extern const TestOrResultType* const RESULT_REPAIR;
extern const TestOrResultType* const RESULT_REPUTATION;
extern const TestOrResultType* const RESULT_QUELL_RUMOUR;
extern const TestOrResultType* const RESULT_ADD_RUMOUR;
extern const TestOrResultType* const RESULT_STAY_CLOSE;
extern const TestOrResultType* const RESULT_SPREAD_OUT;
extern const TestOrResultType* const RESULT_STORY_STATE;
extern const TestOrResultType* const RESULT_SCHEMATIC;
extern const TestOrResultType* const RESULT_TRAINING;
extern const TestOrResultType* const RESULT_UNWAIT;
extern const TestOrResultType* const RESULT_WAIT;
extern const TestOrResultType* const RESULT_XP;

// The 35 results in declaration order.
extern const TestOrResultList ALL_PC_RESULTS;
// The results an NPC line may carry: all but expert training, joining a group
// and unwaiting, in the same order.
extern const TestOrResultList ALL_NPC_RESULTS;

} // namespace result

} // namespace arcanum::dlg
