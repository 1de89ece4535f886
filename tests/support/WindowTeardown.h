#pragma once

// What a test that opened windows leaves behind it: both record windows and every other window
// still loaded unloaded, and the deletions they queued carried out.
void unloadAllWindows();

// Lets queued work run: timers that fire at once, posted events and deferred deletions.
void settleEvents(int rounds = 5, int waitMs = 5);
