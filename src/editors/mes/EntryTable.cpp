/*
 * Turns off the table's search by first letter; typed keys start no search.
 */
#include "EntryTable.h"

void EntryTable::keyboardSearch(const QString&)
{
}
