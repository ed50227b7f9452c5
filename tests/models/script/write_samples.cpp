// Writes the example scripts of the sample game folder with the script model
// itself: write_samples <folder>.
#include "Script.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using arcanum::Script;

namespace {

void setNumber(Script::Statement& s, int slot, int type, int value)
{
    s.paramTypes[std::size_t(slot)] = std::int8_t(type);
    s.paramValues[std::size_t(slot)] = value;
}

void setObject(Script::Statement& s, int slot, int type)
{
    s.paramTypes[std::size_t(slot)] = std::int8_t(type);
}

constexpr int COUNTER = 0, GLOBAL_VAR = 1, LOCAL_VAR = 2, NUMBER = 3, GLOBAL_FLAG = 4;
constexpr int TRIGGERER = 0, ATTACHEE = 1, PLAYER = 21;

// A guard who greets the player by day and warns him off by night.
Script guard()
{
    Script s;
    s.header.setDesc("Gate guard greets the player");
    s.addCondition(1); // it is daytime
    s.lines[0].thenAction.code = 4; // dialog (num)
    setNumber(s.lines[0].thenAction, 0, NUMBER, 10);
    s.lines[0].elseAction.code = 23; // float line (num) above (obj)
    setNumber(s.lines[0].elseAction, 0, NUMBER, 20);
    setObject(s.lines[0].elseAction, 1, ATTACHEE);
    s.addAction(1); // return and SKIP default
    return s;
}

// A chest that pays the player once, counting its openings in a local var.
Script chest()
{
    Script s;
    s.header.setDesc("Chest pays out once");
    s.addCondition(3); // local flag (num) is set
    setNumber(s.lines[0].condition, 0, NUMBER, 0);
    s.lines[0].thenAction.code = 3; // goto line (num)
    setNumber(s.lines[0].thenAction, 0, NUMBER, 4);
    s.lines[0].elseAction.code = 0;
    s.addAction(35); // gold of (obj): adjust by (num)
    setObject(s.lines[1].thenAction, 0, TRIGGERER);
    setNumber(s.lines[1].thenAction, 1, NUMBER, 250);
    s.addAction(8); // set local flag (num) to true
    setNumber(s.lines[2].thenAction, 0, NUMBER, 0);
    s.addAction(11); // (num) = (num) + (num)
    setNumber(s.lines[3].thenAction, 0, LOCAL_VAR, 1);
    setNumber(s.lines[3].thenAction, 1, LOCAL_VAR, 1);
    setNumber(s.lines[3].thenAction, 2, NUMBER, 1);
    s.addAction(2); // return and RUN default
    return s;
}

// The town gate: opens once the story reached the sixth state.
Script gate()
{
    Script s;
    s.header.setDesc("Town gate follows the story");
    s.addAction(42); // story state: store in (num)
    setNumber(s.lines[0].thenAction, 0, GLOBAL_VAR, 3);
    s.addCondition(5); // (num) <= (num)
    setNumber(s.lines[1].condition, 0, NUMBER, 6);
    setNumber(s.lines[1].condition, 1, GLOBAL_VAR, 3);
    s.lines[1].thenAction.code = 88; // toggle (obj) open/closed
    setObject(s.lines[1].thenAction, 0, ATTACHEE);
    s.lines[1].elseAction.code = 24; // print line (num) with a message class of (num)
    setNumber(s.lines[1].elseAction, 0, NUMBER, 30);
    setNumber(s.lines[1].elseAction, 1, NUMBER, 0);
    s.addAction(100); // set global flag (num) to true
    setNumber(s.lines[2].thenAction, 0, GLOBAL_FLAG, 12);
    s.addAction(31); // reaction of npc (obj) to pc (obj): adjust by (num)
    setObject(s.lines[3].thenAction, 0, ATTACHEE);
    setObject(s.lines[3].thenAction, 1, PLAYER);
    setNumber(s.lines[3].thenAction, 2, COUNTER, 0);
    s.addAction(1);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_samples <folder>\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    struct {
        const char* name;
        Script script;
    } samples[] = { { "00001.scr", guard() }, { "00002.scr", chest() }, { "00003.scr", gate() } };
    for (auto& sample : samples) {
        if (!sample.script.save(folder.filePath(sample.name))) {
            std::fprintf(stderr, "write_samples: cannot write %s\n", sample.name);
            return 1;
        }
    }
    return 0;
}
