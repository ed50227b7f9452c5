#pragma once

#include <QString>

// Modal question with Yes and No, No the default. True only for Yes.
bool yesNoDlg(const QString& title, const QString& text);
