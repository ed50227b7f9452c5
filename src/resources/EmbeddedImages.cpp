#include "EmbeddedImages.h"

#include <QtGlobal>

void registerEmbeddedImages()
{
    // Outside any namespace, as Q_INIT_RESOURCE requires.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered);
}
