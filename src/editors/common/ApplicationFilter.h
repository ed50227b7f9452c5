#pragma once

#include <QCoreApplication>
#include <QPointer>

// Installs one filter of kind Filter on the whole application, owned by it:
// every editor tab that needs the filter asks for it when it is built, and
// asking again does nothing. Without an application there is nothing to
// filter yet.
template <class Filter> void installApplicationFilter()
{
    static QPointer<Filter> filter;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}
