/*
 * Runs the linked tests offscreen unless QT_QPA_PLATFORM already names a platform.
 */
#include "support/TestRun.h"

int main(int argc, char** argv) { return runTests(argc, argv, TestScreen::Offscreen); }
