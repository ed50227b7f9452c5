#pragma once

class QPlainTextEdit;

// Shift+Enter in the text box breaks the line as Enter does. Left alone it
// would insert a line separator (U+2028), which the game's text formats do
// not know: written as three bytes in a UTF-8 file, and not at all in an
// 8-bit one. The box reads such a break back as "\n", which the writers turn
// into the format's own line end.
void breakLinesOnShiftEnter(QPlainTextEdit* edit);
