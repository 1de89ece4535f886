#include "shell/frmHelp.h"

#include "base/Twips.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

frmHelp::frmHelp()
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Corvanta Help"));
    resize(twips(9000), twips(7500));
    rtbHelp = new QTextBrowser(this);
    rtbHelp->setObjectName(QStringLiteral("rtbHelp"));
    rtbHelp->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rtbHelp);
}

bool frmHelp::Load_Help(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    rtbHelp->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QStringLiteral("/")));
    rtbHelp->setHtml(QString::fromUtf8(file.readAll()));
    return true;
}
