// The statement texts of the script model and the tokenizer that splits them
// into text pieces and parameters.
#include "Script.h"

#include <cstdint>
#include <iterator>

namespace arcanum {

namespace {

// Generated from the game's statement tables; the trailing numbers are the
// codes stored in a file (a condition's table index is its code - 1).
// clang-format off
const char* const CONDITION_TEXTS[] = {
    "it is daytime", // 1
    "(obj) has at least (num) gold", // 2
    "local flag (num) is set", // 3
    "(num) == (num)", // 4
    "(num) <= (num)", // 5
    "PC (obj) has quest (num) in state (num)", // 6
    "quest (num) in global state (num)", // 7
    "(obj) has bless (num)", // 8
    "(obj) has curse (num)", // 9
    "npc (obj) has met pc (obj) before", // 10
    "(obj) has bad associates", // 11
    "(obj) is polymorphed", // 12
    "(obj) is shrunk", // 13
    "(obj) has a body spell", // 14
    "(obj) is invisible", // 15
    "(obj) has mirror image", // 16
    "(obj) has item named (num)", // 17
    "npc (obj) is a follower of pc (obj)", // 18
    "npc (obj) is a monster of specie (num)", // 19
    "(obj) is named (num)", // 20
    "(obj) is wielding item named (num)", // 21
    "(obj) is dead", // 22
    "(obj) has maximum followers", // 23
    "(obj) can open the container (obj)", // 24
    "(obj) has surrendered", // 25
    "(obj) is in dialog", // 26
    "(obj) is switched off", // 27
    "(obj) can see (obj)", // 28
    "(obj) can hear (obj)", // 29
    "(obj) is invulnerable", // 30
    "(obj) is in combat", // 31
    "(obj) is at location X:(num) Y:(num)", // 32
    "(obj) has reputation (num)", // 33
    "(obj) is within (num) tiles of location X:(num) Y:(num)", // 34
    "(obj) is under the influence of spell (num)", // 35
    "(obj) is open", // 36
    "(obj) is an animal", // 37
    "(obj) is undead", // 38
    "(obj) was jilted by a PC", // 39
    "pc (obj) knows rumor (num)", // 40
    "rumor (num) has been quelled", // 41
    "(obj) is busted", // 42
    "global flag (num) is set", // 43
    "(obj) can open the portal (obj) in direction (num)", // 44
    "sector at location X:(num) and Y:(num) is blocked", // 45
    "monster generator (num) is disabled", // 46
    "(obj) is identified", // 47
    "(obj) knows spell (num)", // 48
    "(obj) has mastered spell college (num)", // 49
    "items are being rewielded", // 50
    "(obj) is prowling", // 51
    "(obj) is waiting for leader's return", // 52
};

// Unlike a condition, an action's stored code is its index here directly: code 0 is "do nothing"
// and code 3 is "goto line (num)". Each "(num)" and "(obj)" in a text becomes one editable
// parameter when tokenized.
const char* const ACTION_TEXTS[] = {
    "do nothing", // 0
    "return and SKIP default", // 1
    "return and RUN default", // 2
    "goto line (num)", // 3
    "dialog (num)", // 4
    "remove this script", // 5
    "change this script to script (num)", // 6
    "call script (num) at line (num) with triggerer (obj) and attachee (obj)", // 7
    "set local flag (num) to true", // 8
    "clear local flag (num)", // 9
    "(num) = (num)", // 10
    "(num) = (num) + (num)", // 11
    "(num) = (num) - (num)", // 12
    "(num) = (num) * (num)", // 13
    "(num) = (num) / (num)", // 14
    "(obj) = (obj)", // 15
    "set PC (obj) quest (num) to state (num)", // 16
    "set quest (num) to global state (num)", // 17
    "loop for (obj)", // 18
    "loop end", // 19
    "loop break", // 20
    "have critter (obj) become a follower of (obj)", // 21
    "have critter (obj) stop following his leader", // 22
    "float line (num) above (obj)", // 23
    "print line (num) with a message class of (num)", // 24
    "add blessing (num) to (obj)", // 25
    "remove blessing (num) from (obj)", // 26
    "add curse (num) to (obj)", // 27
    "remove curse (num) from (obj)", // 28
    "reaction of npc (obj) to pc (obj): store in (num)", // 29
    "reaction of npc (obj) to pc (obj): set to (num)", // 30
    "reaction of npc (obj) to pc (obj): adjust by (num)", // 31
    "armor of (obj): get in (num)", // 32
    "stat (num) of (obj): store in (num)", // 33
    "object type of (obj): store in (num)", // 34
    "gold of (obj): adjust by (num)", // 35
    "combat: (obj) attacks (obj)", // 36
    "random number (num) to (num): store in (num)", // 37
    "social class of npc (obj): store in (num)", // 38
    "origin of npc (obj): store in (num)", // 39
    "transform Attachee into basic prototype (num)", // 40
    "transfer item named (num) from (obj) to (obj)", // 41
    "story state: store in (num)", // 42
    "story state: set to (num)", // 43
    "teleport (obj) to map (num) at X:(num) Y:(num)", // 44
    "set day standpoint of critter (obj) to X:(num) Y:(num) on this map", // 45
    "set night standpoint of critter (obj) to X:(num) Y:(num) on this map", // 46
    "skill (num) of (obj): store in (num)", // 47
    "spells: have (obj) cast spell (num) on (obj)", // 48
    "mark map location (num) of pc (obj) as known", // 49
    "rumor: set rumor (num) for pc (obj)", // 50
    "rumor: quell rumor (num) for pc (obj)", // 51
    "create object with basic prototype (num) near (obj)", // 52
    "lock state of (obj): set to (num)", // 53
    "call script (num) at line (num) with triggerer (obj) and attachee (obj) in (num) seconds", // 54
    "call script (num) at line (num) with triggerer (obj) and attachee (obj) at second (num)", // 55
    "toggle (obj) state on/off", // 56
    "toggle (obj) invulnerability", // 57
    "kill (obj)", // 58
    "change art num of (obj) to (num)", // 59
    "damage (obj) for (num) points of type (num) damage", // 60
    "spells: cast spell (num) on (obj)", // 61
    "have (obj) perform animation (num)", // 62
    "give (obj) xps for a quest level (num)", // 63
    "written UI start: book (num) for reader (obj)", // 64
    "written UI start: image (num) for reader (obj)", // 65
    "create item with basic prototype (num) inside (obj)", // 66
    "have critter (obj) wait for his leader", // 67
    "destroy (obj)", // 68
    "have critter (obj) walk to X:(num) Y:(num)", // 69
    "weapon of (obj): get in (num)", // 70
    "distance between (obj) and (obj): get in (num)", // 71
    "reputation: give (obj) the reputation (num)", // 72
    "reputation: remove from (obj) the reputation (num)", // 73
    "have critter (obj) run to X:(num) Y:(num)", // 74
    "heal (obj) for (num) points", // 75
    "heal (obj) for (num) fatigue points", // 76
    "give (obj) the effect (num) with cause (num)", // 77
    "remove from (obj) the effect (num)", // 78
    "have (obj) use (obj) on (obj) using skill (num) with modifier (num)", // 79
    "magic/tech: adjust (num) by item (obj) used by (obj) on (obj): store in (num)", // 80
    "call script attached to (obj) at point (num) at line (num) with triggerer (obj)", // 81
    "play sound (num)", // 82
    "play sound (num) at (obj)", // 83
    "area of (obj): store in (num)", // 84
    "newspaper: queue (num) with priority (num)", // 85
    "newspaper: float current headline over (obj)", // 86
    "play sound scheme (num) and (num)", // 87
    "toggle (obj) open/closed", // 88
    "faction of npc (obj): store in (num)", // 89
    "scroll distance: store in (num)", // 90
    "magic/tech: adjust (num) by item (obj) used by (obj): store in (num)", // 91
    "rename (obj) as (num)", // 92
    "have (obj) instantly become prone", // 93
    "written start in (obj) set to (num)", // 94
    "get location of (obj) and store X in (num) and Y in (num)", // 95
    "day: store days since startup in (num)", // 96
    "hour: store current game hour in (num)", // 97
    "minute: store current game minute in (num)", // 98
    "change script attached to (obj) at point (num) to script (num)", // 99
    "set global flag (num) to true", // 100
    "clear global flag (num)", // 101
    "fade and teleport: pass (num) seconds, play (num) sound, play (num) movie, and teleport (obj) to map (num) at X:(num) Y:(num)", // 102
    "fade: pass (num) seconds, play (num) sound, and play (num) movie, with (num) seconds during fade", // 103
    "spell eye candy: play (num) on (obj)", // 104
    "hour: store hours since startup in (num)", // 105
    "toggle the blocked state of sector at location X:(num) and Y:(num)", // 106
    "hit points of (obj): store current in (num) and maximum in (num)", // 107
    "fatigue of critter (obj): store current in (num) and maximum in (num)", // 108
    "combat: force (obj) to stop attacking", // 109
    "toggle monster generator (num) on/off", // 110
    "armor coverage of item (obj): store in (num)", // 111
    "give (obj) spell mastery in college (num)", // 112
    "unfog townmap (num)", // 113
    "written UI start: plaque (num) for reader (obj)", // 114
    "have (obj) try to steal 100 coins from (obj)", // 115
    "spell eye candy: stop (num) on (obj)", // 116
    "grant one fate point to (obj)", // 117
    "spells: have (obj) cast free spell (num) on (obj)", // 118
    "set PC (obj) quest (num) to state unbotched", // 119
    "script eye candy: play (num) on (obj)", // 120
    "spells: have (obj) cast unresistable spell (num) on (obj)", // 121
    "spells: have (obj) cast free and unresistable spell (num) on (obj)", // 122
    "touch art (num)", // 123
    "script eye candy: stop (num) on (obj)", // 124
    "remove from time queue the call to script (num) with attachee (obj)", // 125
    "destroy item named (num) in inventory of (obj)", // 126
    "toggle item (obj) inventory display on/off", // 127
    "heal (obj) for (num) poison points", // 128
    "schematic UI start: display for (obj)", // 129
    "spells: stop spell (num) on (obj)", // 130
    "slideshow: queue slide (num)", // 131
    "end game and play slides", // 132
    "rotation of (obj): set to (num)", // 133
    "faction of npc (obj): set to (num)", // 134
    "drain (num) charges from (obj)", // 135
    "spells: cast unresistable spell (num) on (obj)", // 136
    "stat (num) of (obj): adjust by (num)", // 137
    "damage (obj) unresistably for (num) points of type (num) damage", // 138
    "autolevel scheme for (obj): change to (num)", // 139
    "set day standpoint of critter (obj) to X:(num) Y:(num) on map (num)", // 140
    "set night standpoint of critter (obj) to X:(num) Y:(num) on map (num)", // 141
};

// Names of the kind byte that a number parameter keeps in paramTypes. A number token made by
// tokenize starts at 3, the "Number" entry, until loadTokens sets the stored kind.
const char* const NUM_TYPE_TEXTS[] = {
    "Counter", // 0
    "Global Var", // 1
    "Local Var", // 2
    "Number", // 3
    "Global Flag", // 4
    "PC Var", // 5
    "PC Flag", // 6
};

// Names of the byte that an object parameter keeps in paramTypes; loadTokens and unloadTokens read
// and write only that byte for an object parameter and leave its paramValues entry as stored.
const char* const OBJECT_TYPE_TEXTS[] = {
    "Triggerer", // 0
    "Attachee", // 1
    "Every follower (SP)", // 2
    "Any follower (SP)", // 3
    "Everyone in party PC only (MP)", // 4
    "Anyone in party PC only (MP)", // 5
    "Everyone in team PC and NPC (MP)", // 6
    "Anyone in team PC and NPC (MP)", // 7
    "Everyone in vicinity", // 8
    "Anyone in vicinity", // 9
    "Current looped object", // 10
    "Local object", // 11
    "Extra object", // 12
    "Everyone in group PC and NPC (SP)", // 13
    "Anyone in group PC and NPC (SP)", // 14
    "Every scenery in vicinity", // 15
    "Any scenery in vicinity", // 16
    "Every container in vicinity", // 17
    "Any container in vicinity", // 18
    "Every portal in vicinity", // 19
    "Any portal in vicinity", // 20
    "Player", // 21
    "Every item in vicinity", // 22
    "Any item in vicinity", // 23
};
// clang-format on

static_assert(std::size(CONDITION_TEXTS) == Script::CONDITION_COUNT
    && std::size(ACTION_TEXTS) == Script::ACTION_COUNT && std::size(NUM_TYPE_TEXTS) == Script::NUM_TYPE_COUNT
    && std::size(OBJECT_TYPE_TEXTS) == Script::OBJECT_TYPE_COUNT);

// Codes wrap like the 32-bit words they are stored in, so every stored
// condition code, even the lowest, maps to an index and back.
Script::Ifcode storedCondition(Script::Ifcode index)
{
    // Table index to stored code. Index 0 gives code 1, and index -1 gives 0, the code of an
    // unconditional line; the unsigned arithmetic keeps the step defined at the ends of the int
    // range.
    return Script::Ifcode(std::uint32_t(index) + 1u);
}

Script::Ifcode conditionIndex(Script::Ifcode code)
{
    // Stored code to table index, the inverse of storedCondition. Code 1 gives index 0, and code 0
    // wraps to index -1, which no table holds, so conditionString names it as code 0 again.
    return Script::Ifcode(std::uint32_t(code) - 1u);
}

// The array is taken only so that N can be deduced from it. A negative index fails the first test
// before the unsigned comparison could turn it into a large value.
template <std::size_t N> bool inTable(const char* const (&)[N], int index)
{
    return index >= 0 && std::size_t(index) < N;
}

} // namespace

// Takes the table index, not the stored code, while the fallback text names the stored code: index
// 52 lies past the last entry and reads "unknown condition 53".
std::string Script::conditionString(Ifcode index)
{
    if (!inTable(CONDITION_TEXTS, index))
        return "unknown condition " + std::to_string(storedCondition(index));
    return CONDITION_TEXTS[index];
}

std::string Script::actionString(Opcode code)
{
    // The code is the index itself, so a code of 142 or a negative one gives "unknown action"
    // followed by that code.
    if (!inTable(ACTION_TEXTS, code))
        return "unknown action " + std::to_string(code);
    return ACTION_TEXTS[code];
}

std::string Script::numTypeToString(NumType type)
{
    // Kinds outside the table, such as a kind byte that reads back as negative, are shown by
    // number rather than refused.
    if (!inTable(NUM_TYPE_TEXTS, type))
        return "Type " + std::to_string(type);
    return NUM_TYPE_TEXTS[type];
}

std::string Script::objectTypeToString(ObjectType type)
{
    // Same fallback as for number kinds: object type 24 reads "Object 24".
    if (!inTable(OBJECT_TYPE_TEXTS, type))
        return "Object " + std::to_string(type);
    return OBJECT_TYPE_TEXTS[type];
}

// Appends to tokens without clearing it and always returns true; an empty text adds nothing. Each
// pass takes the next "(...)" tag and the text before it, so "(obj) is dead" gives an object token
// and then the text " is dead".
bool Script::tokenize(const std::string& text, Tokens& tokens)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('(', pos);
        // The search for close starts only at an opening parenthesis, so a ")" standing alone
        // before it stays part of the plain text.
        const std::size_t close = open == std::string::npos ? open : text.find(')', open);
        // No tag left (an unclosed "(" counts as text too): the rest is text.
        if (close == std::string::npos) {
            tokens.push_back({ TOKEN_TEXT, 0, text.substr(pos), 0 });
            break;
        }
        // A tag at the start of the remaining text, or right after another tag, adds no empty text
        // token.
        if (open > pos)
            tokens.push_back({ TOKEN_TEXT, 0, text.substr(pos, open - pos), 0 });
        // The tag runs from the "(" to the first ")" after it, parentheses included, so "((num)"
        // is one tag and matches none of the known ones.
        const std::string tag = text.substr(open, close - open + 1);
        // New parameter tokens carry placeholder kinds and values (number kind 3 with value 1,
        // object type 1); loadTokens replaces them for each token that gets a slot.
        if (tag == "(num)")
            tokens.push_back({ TOKEN_NUM, 3, {}, 1 });
        else if (tag == "(obj)")
            tokens.push_back({ TOKEN_OBJ, 0, {}, 1 });
        else if (tag == "(linenum)")
            tokens.push_back({ TOKEN_LINENUM, 3, {}, 0 }); // shown like a plain number
        else
            tokens.push_back({ TOKEN_TEXT, 0, "UNKNOWN TOKEN FOUND", 0 });
        // Scanning resumes just after the ")", so the text between tags is kept exactly, spaces
        // included.
        pos = close + 1;
    }
    return true;
}

Script::Tokens Script::tokenizeCondition(const Statement& statement)
{
    Tokens tokens;
    // The stored code is turned into its table index first; a code of 0, an unconditional line,
    // gives the text "unknown condition 0" and no parameters.
    tokenize(conditionString(conditionIndex(statement.code)), tokens);
    loadTokens(statement, tokens);
    return tokens;
}

Script::Tokens Script::tokenizeAction(const Statement& statement)
{
    Tokens tokens;
    // No offset here: the action code indexes ACTION_TEXTS directly.
    tokenize(actionString(statement.code), tokens);
    loadTokens(statement, tokens);
    return tokens;
}

// Number and object tokens take the parameter slots in text order; text and
// line-number tokens take none. Slots past the eighth parameter stay unread.
void Script::loadTokens(const Statement& statement, Tokens& tokens)
{
    // slot counts the parameters handed out so far. unloadTokens keeps the same count, so a token
    // list loaded from a statement and unloaded into it again meets the same slots.
    std::size_t slot = 0;
    for (Token& token : tokens) {
        if (slot >= PARAM_SLOTS)
            break;
        if (token.kind == TOKEN_NUM) {
            // The stored kind is a signed byte, so a byte of 0xFF comes out as numType -1.
            token.numType = statement.paramTypes[slot];
            token.value = statement.paramValues[slot];
            ++slot;
        } else if (token.kind == TOKEN_OBJ) {
            // An object parameter's value is its type byte; the paramValues entry of that slot is
            // not read.
            token.value = statement.paramTypes[slot];
            ++slot;
        }
    }
}

// Writes back only the slots that number and object tokens take, in the same order as loadTokens.
// Slots that no token reaches keep what the statement already held; clearParameters is the member
// that resets them.
void Script::unloadTokens(const Tokens& tokens, Statement& statement)
{
    std::size_t slot = 0;
    for (const Token& token : tokens) {
        if (slot >= PARAM_SLOTS)
            break;
        if (token.kind == TOKEN_NUM) {
            // Only the low byte of the kind is kept: numType -1 becomes 0xFF and reads back as -1,
            // while 256 would be stored as 0.
            statement.paramTypes[slot] = std::int8_t(token.numType & 0xFF);
            statement.paramValues[slot] = token.value;
            ++slot;
        } else if (token.kind == TOKEN_OBJ) {
            // The object type goes into paramTypes, and the paramValues entry of that slot is left
            // as it was.
            statement.paramTypes[slot] = std::int8_t(token.value & 0xFF);
            ++slot;
        }
    }
}

} // namespace arcanum
