#pragma once
#include <QApplication>

// The program's application object. Qt lets no exception cross its event loop, so a failure that
// escapes a handler connected without its guard is caught where the event was delivered: the
// transaction the failed action opened on the shared connection is rolled back, the failure is
// shown like any other (showFailure), and the program goes on with the window open.
// It also sets how the process keeps freed memory (see the constructor), and has Enter press the
// focused button in every window.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
