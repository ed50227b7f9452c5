#include "DialogueCatalogue.h"

#include <QCoreApplication>

// Everything here is made during static initialisation of this one unit, in
// declaration order, and never freed.
namespace arcanum::dlg {

namespace {

template <class Settings>
const TestOrResultType* makeEntry(const char* code, signed char argCount, const char* label = nullptr)
{
    return new TestOrResultType(QString::fromLatin1(code), argCount,
        QCoreApplication::translate("QObject", label ? label : code), new Settings);
}

} // namespace

namespace test {

const TestOrResultType* const TEST_MONEY = makeEntry<TEST_MONEY_Settings>("$$", 1, "Money");
const TestOrResultType* const TEST_ALIGNMENT = makeEntry<TEST_ALIGNMENT_Settings>("al", 1);
const TestOrResultType* const TEST_KNOWS_AREA = makeEntry<TEST_KNOWS_AREA_Settings>("ar", 1);
const TestOrResultType* const TEST_CHARISMA = makeEntry<TEST_CHARISMA_Settings>("ch", 1);
const TestOrResultType* const TEST_IS_FOLLOWER = makeEntry<TEST_IS_FOLLOWER_Settings>("fo", 1);
const TestOrResultType* const TEST_GLOBAL_FLAG = makeEntry<TEST_GLOBAL_FLAG_Settings>("gf", 2);
const TestOrResultType* const TEST_GLOBAL_VAR = makeEntry<TEST_GLOBAL_VAR_Settings>("gv", 2);
const TestOrResultType* const TEST_HAGGLE = makeEntry<TEST_HAGGLE_Settings>("ha", 1);
const TestOrResultType* const TEST_IN_AREA = makeEntry<TEST_IN_AREA_Settings>("ia", 1);
const TestOrResultType* const TEST_HAS_ITEM = makeEntry<TEST_HAS_ITEM_Settings>("in", 1);
const TestOrResultType* const TEST_LOCAL_COUNTER = makeEntry<TEST_LOCAL_COUNTER_Settings>("lc", 2);
const TestOrResultType* const TEST_LEVEL = makeEntry<TEST_LEVEL_Settings>("le", 1);
const TestOrResultType* const TEST_LOCAL_FLAG = makeEntry<TEST_LOCAL_FLAG_Settings>("lf", 2);
const TestOrResultType* const TEST_MAGIC_APT = makeEntry<TEST_MAGIC_APT_Settings>("ma", 1);
const TestOrResultType* const TEST_HAS_MET = makeEntry<TEST_HAS_MET_Settings>("me", 1);
const TestOrResultType* const TEST_NEG_ALIGNMENT = makeEntry<TEST_NEG_ALIGNMENT_Settings>("na", 1);
const TestOrResultType* const TEST_NOT_HAVE_ITEM = makeEntry<TEST_NOT_HAVE_ITEM_Settings>("ni", 1);
const TestOrResultType* const TEST_FOLLOWER_IN_PARTY = makeEntry<TEST_FOLLOWER_IN_PARTY_Settings>("pa", 1);
const TestOrResultType* const TEST_PERCEPTION = makeEntry<TEST_PERCEPTION_Settings>("pe", 1);
const TestOrResultType* const TEST_PC_FLAG = makeEntry<TEST_PC_FLAG_Settings>("pf", 2);
const TestOrResultType* const TEST_PERSUASION = makeEntry<TEST_PERSUASION_Settings>("ps", 1);
const TestOrResultType* const TEST_PC_VAR = makeEntry<TEST_PC_VAR_Settings>("pv", 2);
const TestOrResultType* const TEST_QUEST_STATE_GREATER_OR_EQUAL
    = makeEntry<TEST_QUEST_STATE_GREATER_OR_EQUAL_Settings>("qa", 2);
const TestOrResultType* const TEST_QUEST_STATE_SMALLER_OR_EQUAL
    = makeEntry<TEST_QUEST_STATE_SMALLER_OR_EQUAL_Settings>("qb", 2);
const TestOrResultType* const TEST_QUEST_IN_STATE = makeEntry<TEST_QUEST_IN_STATE_Settings>("qu", 2);
const TestOrResultType* const TEST_RACE = makeEntry<TEST_RACE_Settings>("ra", 1);
const TestOrResultType* const TEST_REACTION = makeEntry<TEST_REACTION_Settings>("re", 1, "Reaction");
const TestOrResultType* const TEST_REPUTATION = makeEntry<TEST_REPUTATION_Settings>("rp", 1);
const TestOrResultType* const TEST_RUMOUR_QUELLED = makeEntry<TEST_RUMOUR_QUELLED_Settings>("rq", 1);
const TestOrResultType* const TEST_HAS_RUMOUR = makeEntry<TEST_HAS_RUMOUR_Settings>("ru", 1);
const TestOrResultType* const TEST_KNOWS_NUM_SPELLS_IN_COLLEGE
    = makeEntry<TEST_KNOWS_NUM_SPELLS_IN_COLLEGE_Settings>("sc", 2);
const TestOrResultType* const TEST_SKILL = makeEntry<TEST_SKILL_Settings>("sk", 2);
const TestOrResultType* const TEST_STORY_STATE = makeEntry<TEST_STORY_STATE_Settings>("ss", 1);
const TestOrResultType* const TEST_TECH_APT = makeEntry<TEST_TECH_APT_Settings>("ta", 1);
const TestOrResultType* const TEST_TRAINING_STATE = makeEntry<TEST_TRAINING_STATE_Settings>("tr", 2);
const TestOrResultType* const TEST_NPC_WAITING = makeEntry<TEST_NPC_WAITING_Settings>("wa", 1);
const TestOrResultType* const TEST_WAIT_TIME_EXPIRED = makeEntry<TEST_WAIT_TIME_EXPIRED_Settings>("wt", 1);

const TestOrResultList ALL_TESTS = {
    TEST_MONEY,
    TEST_ALIGNMENT,
    TEST_KNOWS_AREA,
    TEST_CHARISMA,
    TEST_IS_FOLLOWER,
    TEST_GLOBAL_FLAG,
    TEST_GLOBAL_VAR,
    TEST_HAGGLE,
    TEST_IN_AREA,
    TEST_HAS_ITEM,
    TEST_LOCAL_COUNTER,
    TEST_LEVEL,
    TEST_LOCAL_FLAG,
    TEST_MAGIC_APT,
    TEST_HAS_MET,
    TEST_NEG_ALIGNMENT,
    TEST_NOT_HAVE_ITEM,
    TEST_FOLLOWER_IN_PARTY,
    TEST_PERCEPTION,
    TEST_PC_FLAG,
    TEST_PERSUASION,
    TEST_PC_VAR,
    TEST_QUEST_STATE_GREATER_OR_EQUAL,
    TEST_QUEST_STATE_SMALLER_OR_EQUAL,
    TEST_QUEST_IN_STATE,
    TEST_RACE,
    TEST_REACTION,
    TEST_REPUTATION,
    TEST_RUMOUR_QUELLED,
    TEST_HAS_RUMOUR,
    TEST_KNOWS_NUM_SPELLS_IN_COLLEGE,
    TEST_SKILL,
    TEST_STORY_STATE,
    TEST_TECH_APT,
    TEST_TRAINING_STATE,
    TEST_NPC_WAITING,
    TEST_WAIT_TIME_EXPIRED,
};

} // namespace test

namespace result {

const TestOrResultType* const RESULT_MONEY = makeEntry<RESULT_MONEY_Settings>("$$", 1);
const TestOrResultType* const RESULT_ALIGNMENT = makeEntry<RESULT_ALIGNMENT_Settings>("al", 1);
const TestOrResultType* const RESULT_CHAR_EDITOR = makeEntry<RESULT_CHAR_EDITOR_Settings>("ce", 0);
const TestOrResultType* const RESULT_START_COMBAT = makeEntry<RESULT_START_COMBAT_Settings>("co", 0);
const TestOrResultType* const RESULT_EXPERT_TRAINING = makeEntry<RESULT_EXPERT_TRAINING_Settings>("et", 2);
const TestOrResultType* const RESULT_FLOAT_LINE = makeEntry<RESULT_FLOAT_LINE_Settings>("fl", 1);
const TestOrResultType* const RESULT_FATE_POINT = makeEntry<RESULT_FATE_POINT_Settings>("fp", 0);
const TestOrResultType* const RESULT_GLOBAL_FLAG = makeEntry<RESULT_GLOBAL_FLAG_Settings>("gf", 2);
const TestOrResultType* const RESULT_GLOBAL_VAR = makeEntry<RESULT_GLOBAL_VAR_Settings>("gv", 2);
const TestOrResultType* const RESULT_IDENTIFY = makeEntry<RESULT_IDENTIFY_Settings>("ii", 0);
const TestOrResultType* const RESULT_TRANSFER_ITEM = makeEntry<RESULT_TRANSFER_ITEM_Settings>("in", 1);
const TestOrResultType* const RESULT_JOIN_GROUP_TEST = makeEntry<RESULT_JOIN_GROUP_TEST_Settings>("jo", 2);
const TestOrResultType* const RESULT_LOCAL_COUNTER = makeEntry<RESULT_LOCAL_COUNTER_Settings>("lc", 2);
const TestOrResultType* const RESULT_LOCAL_FLAG = makeEntry<RESULT_LOCAL_FLAG_Settings>("lf", 2);
const TestOrResultType* const RESULT_LEAVE_PARTY = makeEntry<RESULT_LEAVE_PARTY_Settings>("lv", 0);
const TestOrResultType* const RESULT_MARK_MAP = makeEntry<RESULT_MARK_MAP_Settings>("mm", 1);
const TestOrResultType* const RESULT_NPC_KILL = makeEntry<RESULT_NPC_KILL_Settings>("nk", 0);
const TestOrResultType* const RESULT_NEWSPAPER = makeEntry<RESULT_NEWSPAPER_Settings>("np", 2);
const TestOrResultType* const RESULT_ORIGIN = makeEntry<RESULT_ORIGIN_Settings>("or", 1);
const TestOrResultType* const RESULT_PC_FLAG = makeEntry<RESULT_PC_FLAG_Settings>("pf", 2);
const TestOrResultType* const RESULT_PC_VAR = makeEntry<RESULT_PC_VAR_Settings>("pv", 2);
const TestOrResultType* const RESULT_QUEST_STATE = makeEntry<RESULT_QUEST_STATE_Settings>("qu", 2);
const TestOrResultType* const RESULT_REACTION = makeEntry<RESULT_REACTION_Settings>("re", 1);
const TestOrResultType* const RESULT_REPAIR = makeEntry<RESULT_REPAIR_Settings>("ri", 0);
const TestOrResultType* const RESULT_REPUTATION = makeEntry<RESULT_REPUTATION_Settings>("rp", 1);
const TestOrResultType* const RESULT_QUELL_RUMOUR = makeEntry<RESULT_QUELL_RUMOUR_Settings>("rq", 1);
const TestOrResultType* const RESULT_ADD_RUMOUR = makeEntry<RESULT_ADD_RUMOUR_Settings>("ru", 1);
const TestOrResultType* const RESULT_STAY_CLOSE = makeEntry<RESULT_STAY_CLOSE_Settings>("sc", 0);
const TestOrResultType* const RESULT_SPREAD_OUT = makeEntry<RESULT_SPREAD_OUT_Settings>("so", 0);
const TestOrResultType* const RESULT_STORY_STATE = makeEntry<RESULT_STORY_STATE_Settings>("ss", 1);
const TestOrResultType* const RESULT_SCHEMATIC = makeEntry<RESULT_SCHEMATIC_Settings>("su", 0);
const TestOrResultType* const RESULT_TRAINING = makeEntry<RESULT_TRAINING_Settings>("tr", 1);
const TestOrResultType* const RESULT_UNWAIT = makeEntry<RESULT_UNWAIT_Settings>("uw", 2);
const TestOrResultType* const RESULT_WAIT = makeEntry<RESULT_WAIT_Settings>("wa", 0);
const TestOrResultType* const RESULT_XP = makeEntry<RESULT_XP_Settings>("xp", 0);

const TestOrResultList ALL_PC_RESULTS = {
    RESULT_MONEY,
    RESULT_ALIGNMENT,
    RESULT_CHAR_EDITOR,
    RESULT_START_COMBAT,
    RESULT_EXPERT_TRAINING,
    RESULT_FLOAT_LINE,
    RESULT_FATE_POINT,
    RESULT_GLOBAL_FLAG,
    RESULT_GLOBAL_VAR,
    RESULT_IDENTIFY,
    RESULT_TRANSFER_ITEM,
    RESULT_JOIN_GROUP_TEST,
    RESULT_LOCAL_COUNTER,
    RESULT_LOCAL_FLAG,
    RESULT_LEAVE_PARTY,
    RESULT_MARK_MAP,
    RESULT_NPC_KILL,
    RESULT_NEWSPAPER,
    RESULT_ORIGIN,
    RESULT_PC_FLAG,
    RESULT_PC_VAR,
    RESULT_QUEST_STATE,
    RESULT_REACTION,
    RESULT_REPAIR,
    RESULT_REPUTATION,
    RESULT_QUELL_RUMOUR,
    RESULT_ADD_RUMOUR,
    RESULT_STAY_CLOSE,
    RESULT_SPREAD_OUT,
    RESULT_STORY_STATE,
    RESULT_SCHEMATIC,
    RESULT_TRAINING,
    RESULT_UNWAIT,
    RESULT_WAIT,
    RESULT_XP,
};

const TestOrResultList ALL_NPC_RESULTS = {
    RESULT_MONEY,
    RESULT_ALIGNMENT,
    RESULT_CHAR_EDITOR,
    RESULT_START_COMBAT,
    RESULT_FLOAT_LINE,
    RESULT_FATE_POINT,
    RESULT_GLOBAL_FLAG,
    RESULT_GLOBAL_VAR,
    RESULT_IDENTIFY,
    RESULT_TRANSFER_ITEM,
    RESULT_LOCAL_COUNTER,
    RESULT_LOCAL_FLAG,
    RESULT_LEAVE_PARTY,
    RESULT_MARK_MAP,
    RESULT_NPC_KILL,
    RESULT_NEWSPAPER,
    RESULT_ORIGIN,
    RESULT_PC_FLAG,
    RESULT_PC_VAR,
    RESULT_QUEST_STATE,
    RESULT_REACTION,
    RESULT_REPAIR,
    RESULT_REPUTATION,
    RESULT_QUELL_RUMOUR,
    RESULT_ADD_RUMOUR,
    RESULT_STAY_CLOSE,
    RESULT_SPREAD_OUT,
    RESULT_STORY_STATE,
    RESULT_SCHEMATIC,
    RESULT_TRAINING,
    RESULT_WAIT,
    RESULT_XP,
};

} // namespace result

} // namespace arcanum::dlg
