#pragma once

// Keeps the keys of a scrolled form (a QScrollArea and the fields inside it)
// from editing a value the user does not see:
// - a click on the form that is not on a field (a label, a group box, the
//   text of a row, the space between them) takes the focus from the field
//   and gives it to the form, whose arrow and page keys then scroll it;
// - a click elsewhere that takes no focus itself does the same while the
//   field is scrolled out of view;
// - a drag of the form's scroll bars or a turn of the wheel leaves the focus
//   in the field, and a key typed into it first brings it back into view.
// The Tab order is left as it is. One guard serves the whole application;
// every editor tab with a scrolled form installs it when it is built, and
// installing it again does nothing.
void installFocusGuard();
