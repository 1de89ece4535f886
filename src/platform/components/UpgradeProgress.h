#pragma once
#include <QString>

class QWidget;

// Makes the hospital's database ready (HospitalServer::prepare) on a thread of its own. When that
// takes more than a moment, as the first start after an upgrade whose migration fills a new table
// from the file's rows, a window over `owner` says what is being done and how far it has come,
// painted while the work goes on; nothing else can be done meanwhile. A quick start shows nothing.
// A failure is thrown to the caller as prepare throws it, once the thread has ended.
void prepareShowingProgress(const QString& path, bool withDemo, QWidget* owner);

// How long the work goes on before the window shows (tests make it 0).
void setUpgradeProgressDelay(int milliseconds);
