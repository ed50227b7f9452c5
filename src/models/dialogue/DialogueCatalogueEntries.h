#pragma once

// Every code of the dialogue catalogue, one line each. The entries, their
// settings classes and the ALL_ lists are all built from these two lists, so
// adding a code means adding its line here and nothing else.
//
//   X(entry, code, argument count, label, hints)
//
// entry: the name of the entry; its settings class is that name + "_Settings".
// label: what the row editor's operation list shows; nullptr shows the code.
// hints: PLAIN, the operation, a one-item combo "arg1" and both spin boxes; or
//        QUALIFIED(tooltip), a ">=" / "<=" choice and one spin box whose
//        tooltip format has %1 for the value and %2 for the qualifier.
//
// The order of each list is the order of its ALL_ list and of the entries'
// creation.

#define TOMEWICK_DIALOGUE_TESTS(X)                                                                           \
    X(TEST_MONEY, "$$", 1, "Money", QUALIFIED("true if PC and followers have %2 %1 gold"))                   \
    X(TEST_ALIGNMENT, "al", 1, nullptr, PLAIN)                                                               \
    X(TEST_KNOWS_AREA, "ar", 1, nullptr, PLAIN)                                                              \
    X(TEST_CHARISMA, "ch", 1, nullptr, PLAIN)                                                                \
    X(TEST_IS_FOLLOWER, "fo", 1, nullptr, PLAIN)                                                             \
    X(TEST_GLOBAL_FLAG, "gf", 2, nullptr, PLAIN)                                                             \
    X(TEST_GLOBAL_VAR, "gv", 2, nullptr, PLAIN)                                                              \
    X(TEST_HAGGLE, "ha", 1, nullptr, PLAIN)                                                                  \
    X(TEST_IN_AREA, "ia", 1, nullptr, PLAIN)                                                                 \
    X(TEST_HAS_ITEM, "in", 1, nullptr, PLAIN)                                                                \
    X(TEST_LOCAL_COUNTER, "lc", 2, nullptr, PLAIN)                                                           \
    X(TEST_LEVEL, "le", 1, nullptr, PLAIN)                                                                   \
    X(TEST_LOCAL_FLAG, "lf", 2, nullptr, PLAIN)                                                              \
    X(TEST_MAGIC_APT, "ma", 1, nullptr, PLAIN)                                                               \
    X(TEST_HAS_MET, "me", 1, nullptr, PLAIN)                                                                 \
    X(TEST_NEG_ALIGNMENT, "na", 1, nullptr, PLAIN)                                                           \
    X(TEST_NOT_HAVE_ITEM, "ni", 1, nullptr, PLAIN)                                                           \
    X(TEST_FOLLOWER_IN_PARTY, "pa", 1, nullptr, PLAIN)                                                       \
    X(TEST_PERCEPTION, "pe", 1, nullptr, PLAIN)                                                              \
    X(TEST_PC_FLAG, "pf", 2, nullptr, PLAIN)                                                                 \
    X(TEST_PERSUASION, "ps", 1, nullptr, PLAIN)                                                              \
    X(TEST_PC_VAR, "pv", 2, nullptr, PLAIN)                                                                  \
    X(TEST_QUEST_STATE_GREATER_OR_EQUAL, "qa", 2, nullptr, PLAIN)                                            \
    X(TEST_QUEST_STATE_SMALLER_OR_EQUAL, "qb", 2, nullptr, PLAIN)                                            \
    X(TEST_QUEST_IN_STATE, "qu", 2, nullptr, PLAIN)                                                          \
    X(TEST_RACE, "ra", 1, nullptr, PLAIN)                                                                    \
    X(TEST_REACTION, "re", 1, "Reaction", QUALIFIED("true if NPC reaction towards PC %2 %1"))                \
    X(TEST_REPUTATION, "rp", 1, nullptr, PLAIN)                                                              \
    X(TEST_RUMOUR_QUELLED, "rq", 1, nullptr, PLAIN)                                                          \
    X(TEST_HAS_RUMOUR, "ru", 1, nullptr, PLAIN)                                                              \
    X(TEST_KNOWS_NUM_SPELLS_IN_COLLEGE, "sc", 2, nullptr, PLAIN)                                             \
    X(TEST_SKILL, "sk", 2, nullptr, PLAIN)                                                                   \
    X(TEST_STORY_STATE, "ss", 1, nullptr, PLAIN)                                                             \
    X(TEST_TECH_APT, "ta", 1, nullptr, PLAIN)                                                                \
    X(TEST_TRAINING_STATE, "tr", 2, nullptr, PLAIN)                                                          \
    X(TEST_NPC_WAITING, "wa", 1, nullptr, PLAIN)                                                             \
    X(TEST_WAIT_TIME_EXPIRED, "wt", 1, nullptr, PLAIN)

// A result that only a PC's answer may carry is written PC_ONLY(...) in place
// of X(...): ALL_PC_RESULTS holds every result, ALL_NPC_RESULTS every result
// that is not PC_ONLY, both in this order.
#define TOMEWICK_DIALOGUE_RESULTS(X, PC_ONLY)                                                                \
    X(RESULT_MONEY, "$$", 1, nullptr, PLAIN)                                                                 \
    X(RESULT_ALIGNMENT, "al", 1, nullptr, PLAIN)                                                             \
    X(RESULT_CHAR_EDITOR, "ce", 0, nullptr, PLAIN)                                                           \
    X(RESULT_START_COMBAT, "co", 0, nullptr, PLAIN)                                                          \
    PC_ONLY(RESULT_EXPERT_TRAINING, "et", 2, nullptr, PLAIN)                                                 \
    X(RESULT_FLOAT_LINE, "fl", 1, nullptr, PLAIN)                                                            \
    X(RESULT_FATE_POINT, "fp", 0, nullptr, PLAIN)                                                            \
    X(RESULT_GLOBAL_FLAG, "gf", 2, nullptr, PLAIN)                                                           \
    X(RESULT_GLOBAL_VAR, "gv", 2, nullptr, PLAIN)                                                            \
    X(RESULT_IDENTIFY, "ii", 0, nullptr, PLAIN)                                                              \
    X(RESULT_TRANSFER_ITEM, "in", 1, nullptr, PLAIN)                                                         \
    PC_ONLY(RESULT_JOIN_GROUP_TEST, "jo", 2, nullptr, PLAIN)                                                 \
    X(RESULT_LOCAL_COUNTER, "lc", 2, nullptr, PLAIN)                                                         \
    X(RESULT_LOCAL_FLAG, "lf", 2, nullptr, PLAIN)                                                            \
    X(RESULT_LEAVE_PARTY, "lv", 0, nullptr, PLAIN)                                                           \
    X(RESULT_MARK_MAP, "mm", 1, nullptr, PLAIN)                                                              \
    X(RESULT_NPC_KILL, "nk", 0, nullptr, PLAIN)                                                              \
    X(RESULT_NEWSPAPER, "np", 2, nullptr, PLAIN)                                                             \
    X(RESULT_ORIGIN, "or", 1, nullptr, PLAIN)                                                                \
    X(RESULT_PC_FLAG, "pf", 2, nullptr, PLAIN)                                                               \
    X(RESULT_PC_VAR, "pv", 2, nullptr, PLAIN)                                                                \
    X(RESULT_QUEST_STATE, "qu", 2, nullptr, PLAIN)                                                           \
    X(RESULT_REACTION, "re", 1, nullptr, PLAIN)                                                              \
    X(RESULT_REPAIR, "ri", 0, nullptr, PLAIN)                                                                \
    X(RESULT_REPUTATION, "rp", 1, nullptr, PLAIN)                                                            \
    X(RESULT_QUELL_RUMOUR, "rq", 1, nullptr, PLAIN)                                                          \
    X(RESULT_ADD_RUMOUR, "ru", 1, nullptr, PLAIN)                                                            \
    X(RESULT_STAY_CLOSE, "sc", 0, nullptr, PLAIN)                                                            \
    X(RESULT_SPREAD_OUT, "so", 0, nullptr, PLAIN)                                                            \
    X(RESULT_STORY_STATE, "ss", 1, nullptr, PLAIN)                                                           \
    X(RESULT_SCHEMATIC, "su", 0, nullptr, PLAIN)                                                             \
    X(RESULT_TRAINING, "tr", 1, nullptr, PLAIN)                                                              \
    PC_ONLY(RESULT_UNWAIT, "uw", 2, nullptr, PLAIN)                                                          \
    X(RESULT_WAIT, "wa", 0, nullptr, PLAIN)                                                                  \
    X(RESULT_XP, "xp", 0, nullptr, PLAIN)
