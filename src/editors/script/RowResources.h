#pragma once

class QFont;
class QIcon;
class QPalette;
class QStandardItemModel;

// What every statement row shows alike, made once for the application and
// freed with it. Decoding the line-tool images, filling the object types and
// building the row's palette and fonts again for each row made a long script
// slow to open and heavy to hold.
namespace row_resources {

const QIcon& lineUpIcon();
const QIcon& lineDeleteIcon();
const QIcon& lineDownIcon();

// The statement row's light greys, and its fonts: the line number, the IF,
// THEN and ELSE labels, and the statement text.
const QPalette& rowPalette();
const QFont& lineNumberFont();
const QFont& lineTypeFont();
const QFont& statementFont();
// The line tools' font.
const QFont& lineToolsFont();

// The 24 object types, item i being type i, as every object editor lists them.
QStandardItemModel* objectTypes();
// The object editors' palette: a solid white button, the rest inherited.
const QPalette& objectPalette();

} // namespace row_resources
