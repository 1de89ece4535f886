// corvanta_bare_dialog: the floor under the program's start-up benchmark. A bare Qt program that
// shows a dialog like the sign-on dialog (two captions, two entries, two buttons, the same size)
// and ends right after its first paint, with nothing of ours: no database, no settings, no font of
// the program's. Its start-up to the painted dialog, on the same display, is what any Qt program
// pays there; the program's start-up is set against it.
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

} // namespace

int main(int argc, char** argv)
{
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
    return dialog.exec();
}
