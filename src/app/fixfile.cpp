// corvanta-fixfile: makes the mend the program's start names for a file beside the hospital
// database, or the database itself, as the administrator runs it: gives the file its owner, group
// and mode, puts a copy of a log that has a second name in its place, or moves a file of someone
// the database's users are not aside. It also sets a unit's hospital up (its files root's and the
// unit's group's, kept from then on) and restores one from a backup. It acts only on the file
// the start named (a regular file, by its disk and its number there) and never through a link, so a
// user who put something else at that name meanwhile changes nothing else through it.
#include "base/FileFix.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Gives a file beside the hospital database (or the database itself) the owner, group and mode the "
        "program's start names, or puts a copy of its log of one name in its place. Only the file the start "
        "named is changed: a link, a FIFO or another file put at its name since is left alone."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the file the start named"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("the file's disk, as the start gave it"),
                                    QStringLiteral("number"));
    const QCommandLineOption inode(QStringLiteral("inode"), QStringLiteral("the file's number on its disk, as the "
                                                                           "start gave it"),
                                   QStringLiteral("number"));
    const QCommandLineOption owner(QStringLiteral("owner"), QStringLiteral("the user to give it"), QStringLiteral("user"));
    const QCommandLineOption group(QStringLiteral("group"),
                                   QStringLiteral("the group to give it (without it, it keeps its own); with --set-up, "
                                                  "the unit's group"),
                                   QStringLiteral("group"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("its mode, in octal, within 0660 and its owner's to read and write "
                                                 "(default 0660)"),
                                  QStringLiteral("mode"), QStringLiteral("0660"));
    const QCommandLineOption copy(QStringLiteral("copy-in-place"),
                                  QStringLiteral("put a copy of the log, of one name, in its place; with every "
                                                 "workstation stopped"));
    const QCommandLineOption aside(QStringLiteral("set-aside"),
                                   QStringLiteral("move the file aside, to its name followed by .set-aside- and its "
                                                  "number, root's alone, where it is kept and never read as the "
                                                  "database's"));
    const QCommandLineOption setUp(QStringLiteral("set-up"),
                                   QStringLiteral("make the hospital FILE names the unit's: the database, the files its "
                                                  "log is kept in and its key file, made where missing, given the "
                                                  "folder's owner (root, or a member of the group) and --group, in "
                                                  "place, whatever they hold; workstations at work go on"));
    const QCommandLineOption restore(QStringLiteral("restore"),
                                     QStringLiteral("with --set-up: put the backup BACKUP (and its key file) in the "
                                                    "database's place, what stood there moved aside first; with every "
                                                    "workstation stopped"),
                                     QStringLiteral("BACKUP"));
    parser.addOptions({device, inode, owner, group, mode, copy, aside, setUp, restore});
    parser.process(app);

    bool deviceOk = false, inodeOk = false, modeOk = false;
    FileFix::Ask ask;
    ask.device = dev_t(parser.value(device).toULongLong(&deviceOk));
    ask.inode = ino_t(parser.value(inode).toULongLong(&inodeOk));
    ask.mode = mode_t(parser.value(mode).toUInt(&modeOk, 8));
    ask.owner = parser.value(owner);
    ask.group = parser.value(group);
    ask.copy = parser.isSet(copy);
    ask.aside = parser.isSet(aside);
    ask.setUp = parser.isSet(setUp) || parser.isSet(restore);
    ask.restore = parser.value(restore);
    // The set-up names the database alone; its number, where given, as the start found it.
    const bool named = parser.isSet(device) || !ask.setUp ? deviceOk && inodeOk : !parser.isSet(inode);
    if (parser.positionalArguments().size() != 1 || !named || !modeOk
        || (ask.setUp ? ask.group.isEmpty() : !ask.aside && ask.owner.isEmpty())) {
        std::cerr << "corvanta-fixfile: name one file, its --device, --inode and --owner (--group with the set-up), as "
                     "the start gave them.\n\n"
                  << parser.helpText().toStdString();
        return 2;
    }
    if (ask.setUp && !parser.isSet(device)) {
        ask.device = 0;
        ask.inode = 0;
    }
    ask.file = parser.positionalArguments().constFirst();
    const QString said = FileFix::apply(ask);
    if (!said.isEmpty()) {
        std::cerr << "corvanta-fixfile: " << said.toStdString() << '\n';
        return 1;
    }
    return 0;
}
