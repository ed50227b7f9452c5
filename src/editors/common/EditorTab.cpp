/*
 * Stores a tab's modified flag and its notice, and signals each notice every time it is set.
 */
#include "EditorTab.h"

void EditorTab::setModifiedFlag(bool value)
{
    if (modified == value)
        return;
    modified = value;
    emit modifiedChanged(modified);
}

void EditorTab::setNotice(const QString& text)
{
    shownNotice = text;
    emit notice(shownNotice);
}
