#pragma once

// Lets the mouse wheel change only a spin box or combo box that the user has
// picked (given the focus by a click or the keyboard); over any other one the
// wheel scrolls the form around it, as it does over a label. One guard serves
// the whole application, dialogs included; every editor tab installs it when
// it is built, and installing it again does nothing.
void installWheelGuard();
