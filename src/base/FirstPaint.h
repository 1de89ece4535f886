#pragma once
class QWidget;

// For the start-up benchmark, which times the program as a process up to a window on screen: when
// the environment variable CORVANTA_EXIT_AFTER_PAINT names `window`'s objectName, the program ends
// (exit code 0) right after that window's first paint. Without the variable this does nothing.
void exitAfterFirstPaintWhenAsked(QWidget* window);
