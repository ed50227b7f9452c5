/*
 * Defines the shared folder names, delimiters and fixed texts; each folder name ends in a slash so
 * that a file name can follow it directly.
 */
#include "ArcanumConstants.h"

namespace arcanum {

const QString SCRIPTS_DIR = QStringLiteral("data/scr/");
const QString DLG_DIR = QStringLiteral("data/dlg/");
const QString MES_DIR = QStringLiteral("data/mes/");
const QString RULES_DIR = QStringLiteral("data/rules/");
const QString SEMES_DIR = QStringLiteral("data/semes/");
const QString OEMES_DIR = QStringLiteral("data/oemes/");
const QString PROTO_DIR = QStringLiteral("data/proto/");

const std::string ART_DIR = "data/art/";

const QChar OPEN_CHAR = QLatin1Char('{');
const QChar CLOSE_CHAR = QLatin1Char('}');

const QString NO_ERROR = QStringLiteral("No error");
const QString EMPTY_STR;
const QString OUT_OF_BOUNDS = QStringLiteral("OUT OF BOUNDS");

// Null-terminated, so it can also be written as a C string.
const char WIN_ENDLINE[3] = { '\r', '\n', '\0' };

} // namespace arcanum
