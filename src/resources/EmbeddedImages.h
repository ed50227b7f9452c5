#pragma once

// Makes the images of resources.qrc reachable under ":/"; safe to call again.
void registerEmbeddedImages();
