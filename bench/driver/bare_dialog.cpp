// corvanta_bare_dialog: the floor under the program's start-up benchmark. A bare Qt program that
// shows a dialog like the sign-on dialog (two captions, two entries, two buttons, the same size)
// and ends right after its first paint, with nothing of ours: no database, no settings, no font of
// the program's. Its start-up to the painted dialog, on the same display, is what any Qt program
// pays there; the program's start-up is set against it. With CORVANTA_BARE_CONNECTION, the twin of
// a start on a server: it also reaches the server as the program does, with nothing of ours, the
// server's client library loaded at run time on a thread of its own while the dialog is made, a
// connection and the start's statement (CORVANTA_BARE_STATEMENT) answered before the dialog shows.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>

namespace {

class Dialog : public QDialog
{
protected:
    bool event(QEvent* e) override
    {
        const bool handled = QDialog::event(e);
        // Ended once the paint has been handled and drawn, from the event loop, as the program
        // ends for its benchmark.
        if (e->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return handled;
    }

private:
    bool m_painted = false;
};

// The server reached through the bare client library: true when the statement was answered with rows.
bool reachServer(const char* connection, const char* statement)
{
    void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Connect = void* (*)(const char*);
    using Status = int (*)(const void*);
    using Exec = void* (*)(void*, const char*);
    using ResultStatus = int (*)(const void*);
    using Clear = void (*)(void*);
    using Finish = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "PQconnectdb"));
    auto status = reinterpret_cast<Status>(dlsym(library, "PQstatus"));
    auto exec = reinterpret_cast<Exec>(dlsym(library, "PQexec"));
    auto resultStatus = reinterpret_cast<ResultStatus>(dlsym(library, "PQresultStatus"));
    auto clear = reinterpret_cast<Clear>(dlsym(library, "PQclear"));
    auto finish = reinterpret_cast<Finish>(dlsym(library, "PQfinish"));
    if (!connect || !status || !exec || !resultStatus || !clear || !finish)
        return false;
    void* conn = connect(connection);
    constexpr int kConnectionOk = 0, kTuplesOk = 2;
    bool answered = false;
    if (status(conn) == kConnectionOk) {
        void* result = exec(conn, statement);
        answered = resultStatus(result) == kTuplesOk;
        clear(result);
    }
    finish(conn);
    return answered;
}

} // namespace

int main(int argc, char** argv)
{
    const char* connection = std::getenv("CORVANTA_BARE_CONNECTION");
    const char* statement = std::getenv("CORVANTA_BARE_STATEMENT");
    bool reached = true;
    std::thread reach;
    if (connection && statement)
        reach = std::thread([&] { reached = reachServer(connection, statement); });
    QApplication app(argc, argv);
    Dialog dialog;
    dialog.setWindowTitle(QStringLiteral("Sign On"));
    dialog.setFixedSize(320, 153);
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(QStringLiteral("User ID")), 0, 0);
    grid->addWidget(new QLineEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password")), 1, 0);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    grid->addWidget(password, 1, 1);
    grid->addWidget(new QPushButton(QStringLiteral("OK")), 2, 0);
    grid->addWidget(new QPushButton(QStringLiteral("Cancel")), 2, 1);
    if (reach.joinable())
        reach.join();
    if (!reached)
        return 1;
    return dialog.exec();
}
