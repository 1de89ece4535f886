/*
 * Fills a window with one HTML page read from disk; a file that cannot be opened leaves the page
 * as it was.
 */
#include "shell/frmHelp.h"

#include "base/Controls.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

frmHelp::frmHelp()
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Corvanta Help"));
    resize(twips(9000), twips(7500));
    // The page fills the window, whatever its size.
    rtbHelp = ControlBuilder(this).add<QTextBrowser>(QStringLiteral("rtbHelp"), 0, 0, 9000, 7500);
    rtbHelp->setOpenExternalLinks(false);
    followEdges(rtbHelp, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

bool frmHelp::Load_Help(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Relative links and pictures resolve against the page's own folder; without the trailing
    // slash the last folder name would be dropped.
    rtbHelp->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QStringLiteral("/")));
    rtbHelp->setHtml(QString::fromUtf8(file.readAll()));
    return true;
}
