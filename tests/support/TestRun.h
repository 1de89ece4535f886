#pragma once

// Where a test executable runs its tests: on Qt's offscreen platform, or on a virtual X display of
// its own under a window manager, where keys come through the X server as a keyboard's do.
enum class TestScreen { Offscreen, XDisplay };

// The tests of the executable run on that screen; the exit code of the run.
int runTests(int argc, char** argv, TestScreen screen);
