#pragma once

#include <QChar>
#include <QString>

#include <string>

// Names and fixed texts of the game's data layout, shared by every editor.
namespace arcanum {

// Sub-folders below the base directory; each is followed by a file name.
extern const QString SCRIPTS_DIR;
extern const QString DLG_DIR;
extern const QString MES_DIR;
extern const QString RULES_DIR;
extern const QString SEMES_DIR;
extern const QString OEMES_DIR;
extern const QString PROTO_DIR;

// Root of the art tree, below the current working directory.
extern const std::string ART_DIR;

// Field delimiters of message lines and old-style dialogue lines.
extern const QChar OPEN_CHAR;
extern const QChar CLOSE_CHAR;

extern const QString NO_ERROR;
extern const QString EMPTY_STR;
extern const QString OUT_OF_BOUNDS;

// The line end the message and dialogue writers put after each line.
extern const char WIN_ENDLINE[3];

} // namespace arcanum
