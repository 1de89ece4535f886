#pragma once
#include <QString>
#include <functional>
#include <sys/types.h>

class QIODevice;

// A PDF saved whole or not at all. What `write` puts into the device goes to a file made afresh in
// `folder` under a passing name of its own (never through a link, never over anything), readable by
// its owner alone and held locked until it is named, is checked to be on the disk and of its full
// size, and only then is given its permissions and its name; anything short of that leaves nothing
// behind. A save killed on the way leaves its passing file, which the same user's next save into the
// folder removes.
namespace PdfFile {

enum class Naming {
    // names(0) is the file's name, and it takes the place of whatever held that name.
    Replace,
    // The file takes the first of names(0), names(1), ... that nothing holds, not even a link that
    // leads nowhere; a name taken meanwhile is passed over too.
    NextFree,
};

// Returns the path of the file saved, or "" when `write` answered false (the user stopped it).
// `mode` is the file's permissions before the umask. Raises ReportError with a sentence that names
// the folder and the cause.
QString save(const QString& folder, const std::function<QString(int attempt)>& names, Naming naming, mode_t mode,
             const std::function<bool(QIODevice& out)>& write);

} // namespace PdfFile
