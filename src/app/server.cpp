// corvanta-server: the administrator's command for a hospital on a PostgreSQL server. It makes the
// hospital in an empty database (its schemas at the program's version, the role that owns them, the
// unit's role the workstations log on with, the demo hospital if asked), upgrades one to the
// program's version, and grants a log-on the unit's role. Workstations never change the schema.
#include "base/DbError.h"
#include "base/modEncryption.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <iostream>

namespace {

// Shown both for too few arguments and for a command that no branch of main accepts.
const char kUsage[] = "usage:\n"
                      "  corvanta-server create PLACE [--unit-role ROLE] [--owner-role ROLE] [--demo]\n"
                      "  corvanta-server upgrade PLACE\n"
                      "  corvanta-server grant PLACE LOGON\n"
                      "  corvanta-server version PLACE\n"
                      "PLACE is a postgresql:// address or a connection text of the server's client library\n"
                      "(\"host=db.hospital.lan dbname=hemo\", \"service=hemo\"); the password comes from the\n"
                      "client library's password file (~/.pgpass) or the server's own log-on methods.\n";

} // namespace

// Each command has a branch that does its work, reports on standard output and returns 0. Whatever
// matches no branch falls through to the usage text and 2, and a DbError from a command gives 1,
// so a script can tell a wrong command line from a failed action.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt derives the places of settings and data from these two names, so they are set before any
    // work starts, to the same values as in the other programs.
    QCoreApplication::setApplicationName(QStringLiteral("Corvanta"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes and upgrades a hospital on a PostgreSQL server."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create, upgrade, grant or version"));
    parser.addPositionalArgument(QStringLiteral("PLACE"), QStringLiteral("the server's database"));
    // Only create reads the two role options and --demo. Their defaults make parser.value give
    // corvanta_unit and corvanta_owner when the options are left out.
    const QCommandLineOption unitRole(QStringLiteral("unit-role"),
                                      QStringLiteral("the role the unit's workstations log on with (default: corvanta_unit)"),
                                      QStringLiteral("role"), QStringLiteral("corvanta_unit"));
    const QCommandLineOption ownerRole(QStringLiteral("owner-role"),
                                       QStringLiteral("the role that owns the hospital's schemas (default: corvanta_owner)"),
                                       QStringLiteral("role"), QStringLiteral("corvanta_owner"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("fill the new hospital with the demo hospital"));
    parser.addOptions({unitRole, ownerRole, demo});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    // Guards args[0] and args[1] below; the exact number of arguments is checked by each command's
    // branch.
    if (args.size() < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const QString command = args[0];
    const QString place = args[1];
    // Checked before the command is looked at, so a place that names no server is refused for
    // every command, and no branch has to repeat the test.
    if (!Connection::namesServer(place)) {
        std::cerr << "corvanta-server: " << place.toStdString()
                  << " names no server (a postgresql:// address or a connection text such as \"host=... dbname=...\").\n";
        return 2;
    }
    try {
        if (command == QLatin1String("create") && args.size() == 2) {
            HospitalServer::ServerHospital options;
            options.unitRole = parser.value(unitRole);
            options.ownerRole = parser.value(ownerRole);
            options.withDemo = parser.isSet(demo);
            // The connection returned is kept so that the message can name the server it reached.
            auto c = HospitalServer::prepareOnServer(place, options);
            std::cout << "The hospital was made on " << c->server()->serverName().toStdString() << " at version "
                      << HospitalServer::latestServerSchemaVersion() << (options.withDemo ? ", with the demo hospital" : "")
                      << ". Its schemas belong to " << options.ownerRole.toStdString()
                      << "; the workstations log on as members of " << options.unitRole.toStdString()
                      << " (corvanta-server grant PLACE LOGON).\n";
            // The administrator must know which file to hand the unit's workstations.
            if (options.withDemo)
                std::cout << "The demo users' access codes are enciphered with the key file " << userCipherPath().toStdString()
                          << ": copy it, mode 0600, to each workstation user's ~/.config/Corvanta/AccessCode.conf.\n";
            return 0;
        }
        // The callback prints a line for each step it is told of, and its "steps" is its own
        // parameter, the total. The outer "steps" is the call's result: 0 means there was nothing
        // to upgrade, any other number that the hospital was brought to the program's version.
        if (command == QLatin1String("upgrade") && args.size() == 2) {
            const int steps = HospitalServer::upgradeOnServer(place, [](int step, int steps, const QString& name) {
                std::cout << "Step " << step << " of " << steps << ": " << name.toStdString() << '\n';
            });
            std::cout << (steps == 0 ? "The hospital is at the program's version already.\n"
                                     : "The hospital is at the program's version now.\n");
            return 0;
        }
        // The only command with a third argument, the log-on. The role printed is the one
        // grantOnServer returns, not --unit-role, which isn't read here.
        if (command == QLatin1String("grant") && args.size() == 3) {
            const QString unit = HospitalServer::grantOnServer(place, args[2]);
            std::cout << args[2].toStdString() << " is of the unit's role " << unit.toStdString() << " now.\n";
            return 0;
        }
        // Prints the hospital's version beside the program's without judging them: the exit code
        // is 0 even when they differ, so a script must compare the numbers itself.
        if (command == QLatin1String("version") && args.size() == 2) {
            auto c = Connection::open(place);
            std::cout << "The hospital is at version " << HospitalServer::serverSchemaVersion(*c)
                      << "; this program's is " << HospitalServer::latestServerSchemaVersion() << ".\n";
            return 0;
        }
    } catch (const DbError& e) {
        std::cerr << "corvanta-server: " << e.Description().toStdString() << '\n';
        return 1;
    }
    // Reached by an unknown command or a wrong number of arguments: "grant PLACE" has two where
    // grant needs three, and "create PLACE LOGON" has three where create needs two.
    std::cerr << kUsage;
    return 2;
}
