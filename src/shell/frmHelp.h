#pragma once
#include "base/Forms.h"

#include <QWidget>

class QTextBrowser;

// The program's help window: shows the application help file.
class frmHelp : public QWidget, public FormInstance<frmHelp>
{
    Q_OBJECT
public:
    frmHelp();

    QTextBrowser* rtbHelp;

    // Shows the help file (a page of HTML); False when it cannot be read.
    bool Load_Help(const QString& path);
};
