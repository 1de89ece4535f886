#pragma once
class QString;
class QWidget;

// For the start-up benchmark and the tests that start the program as a process, up to a window on
// screen: when the environment variable CORVANTA_EXIT_AFTER_PAINT names `window`'s objectName, the
// program ends (exit code 0) right after that window's first paint. Without the variable this does
// nothing.
void exitAfterFirstPaintWhenAsked(QWidget* window);

// While the program is asked to end after a window's first paint, a message box ends it too, right
// after the box's own first paint, with the box's text on the standard error: whoever started the
// program learns what it said instead of waiting for a window that will not come. The exit code is 0
// when the variable names the box itself ("MsgBox"), else 1.
void exitAfterBoxWhenAsked(QWidget* box, const QString& text);
