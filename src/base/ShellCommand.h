#pragma once
#include <QString>
#include <QStringList>

// Every shell command the program prints for the administrator to paste (the fixes the start names,
// the tool's own commands, a hint that lists files) is written here, so that pasted as printed into a
// POSIX shell it acts on the named file alone, whatever the file's name holds: blanks, quotes, `$`,
// `;`, a leading dash, letters outside ASCII.
namespace ShellCommand {

// One word as a POSIX shell reads it back as itself: as it stands where it holds nothing a shell
// reads otherwise, else in single quotes (a quote in it as '\'').
QString word(const QString& text);

// The command `words` (its program, options and their values), then its operands (the files it acts
// on), each word quoted as above; where an operand begins with a dash, "--" goes before the operands
// so that the command takes none of them for an option.
QString line(const QStringList& words, const QStringList& operands = {});

} // namespace ShellCommand
