// corvanta-adduser: adds a user who may sign on to the hospital's programs, asking the password
// twice and storing only its salted hash. The first user of a new hospital database is made here;
// the program itself has no users' window and reads no command line.
#include "base/DbError.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/HospitalServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line from the terminal without showing it; from a pipe, one line as it comes.
QString readSecret(const char* prompt)
{
    // The prompt goes to standard error, so it still shows when standard output is redirected.
    std::cerr << prompt << std::flush;
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        // The settings are saved before the change so that exactly these can be put back. Only
        // ECHO is cleared: the terminal still collects a whole line, so Backspace works. TCSAFLUSH
        // throws away unread input typed before the prompt.
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // The read fails only when the input ends before a single character; an empty line counts as
    // read and gives an empty string.
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        // Restored before the failure below is thrown, or the user's shell would be left without
        // echo. The line break is written here because the user's own Enter was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!read)
        throw DbError(QStringLiteral("No password was given."));
    return QString::fromStdString(line);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvanta"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adds a user who may sign on to the hospital's programs. The password is asked twice and only "
        "its salted Argon2id hash is stored."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("USERID"), QStringLiteral("the user name to sign on with"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("the hospital database file (default: the program's own)"),
                                      QStringLiteral("file"));
    const QCommandLineOption department(QStringLiteral("department"),
                                        QStringLiteral("a department whose program the user may use; repeat for "
                                                       "more (default: 9, the hemodialysis unit's)"),
                                        QStringLiteral("code"));
    const QCommandLineOption employee(QStringLiteral("employee"), QStringLiteral("the user's employee code"),
                                      QStringLiteral("code"));
    const QCommandLineOption lastName(QStringLiteral("last-name"), QStringLiteral("the user's last name"),
                                      QStringLiteral("name"));
    const QCommandLineOption firstName(QStringLiteral("first-name"), QStringLiteral("the user's first name"),
                                       QStringLiteral("name"));
    const QCommandLineOption middleName(QStringLiteral("middle-name"), QStringLiteral("the user's middle name"),
                                        QStringLiteral("name"));
    parser.addOptions({database, department, employee, lastName, firstName, middleName});
    // On --help or an unknown option this call ends the process itself, so nothing below runs.
    parser.process(app);
    // Exit code 2 means a command line that can't be used, 1 a failure reported by DbError, 0 a
    // user added.
    if (parser.positionalArguments().size() != 1) {
        std::cerr << "corvanta-adduser: name one user.\n\n" << parser.helpText().toStdString();
        return 2;
    }

    clsSignedOn::NewUser user;
    user.userId = parser.positionalArguments().constFirst();
    user.employeeCode = parser.value(employee);
    user.lastName = parser.value(lastName);
    user.firstName = parser.value(firstName);
    user.middleName = parser.value(middleName);
    // Each --department adds one code, and naming any replaces the default: "--department 12"
    // gives 12 alone, not 9 and 12.
    user.departments = parser.values(department);
    if (user.departments.isEmpty())
        user.departments << QStringLiteral("9");
    const QString path = parser.isSet(database) ? parser.value(database) : HospitalServer::databasePath();

    try {
        // Both readings come before addUser, so a mistyped password never reaches the database.
        // Piped input needs two lines: with just one, the second reading throws "No password was
        // given."
        const QString password = readSecret("Password: ");
        if (readSecret("The same password again: ") != password)
            throw DbError(QStringLiteral("The two passwords differ; nothing was stored."));
        clsSignedOn::addUser(path, user, password);
    } catch (const DbError& e) {
        std::cerr << "corvanta-adduser: " << e.Description().toStdString() << '\n';
        return 1;
    }
    // Reached only when addUser has thrown nothing. The name is trimmed here for the message
    // alone.
    std::cout << "User " << user.userId.trimmed().toStdString() << " added to " << path.toStdString()
              << " with access to department(s) " << user.departments.join(QStringLiteral(", ")).toStdString()
              << ".\n";
    return 0;
}
