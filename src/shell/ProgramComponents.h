#pragma once
class QWidget;

// The outside components every window works through, made and connected as the program starts and
// released as it ends. The main window's start-up and shutdown run these, and nothing else makes
// the program's components: whoever needs them working (a test of a window, a benchmark) runs the
// same two.

// Makes the components and connects them, in the start-up's order, once the user is signed on and
// the server's date and the hospital's settings are read: the discount engine first (False, after
// its box, when it cannot work: the program then ends), then the others in a chain in which each
// link runs only when the one before it worked. The pick lists and look-ups open over `owner`.
bool Create_Components(QWidget* owner);

// Ends the nursing components (when the sign-on had succeeded) and releases every component, the
// sign-on's too, in the shutdown's order; a component never made is skipped.
void Release_Components();
