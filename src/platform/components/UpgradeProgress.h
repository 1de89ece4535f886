#pragma once
#include <QString>
#include <functional>
#include <memory>

class Connection;
class QWidget;

// Makes the hospital's database ready (HospitalServer::prepare) on a thread of its own. When that
// takes more than a moment, as the first start after an upgrade whose migration fills a new table
// from the file's rows, a window over `owner` says what is being done and how far it has come,
// painted while the work goes on; nothing else can be done meanwhile. A quick start shows nothing.
// A failure is thrown to the caller as prepare throws it, once the thread has ended. `meanwhile`, when
// given, runs on the calling thread while the file is prepared (what comes next that needs no file).
// Returns prepare's connection.
std::unique_ptr<Connection> prepareShowingProgress(const QString& path, bool withDemo, QWidget* owner,
                                                   const std::function<void()>& meanwhile = {});

// How long the work goes on before the window shows (tests make it 0).
void setUpgradeProgressDelay(int milliseconds);
