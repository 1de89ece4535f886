#include "reports/frmReport.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmReport::frmReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("ENTER Report Date"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsSize(4365, 1155));

    fraFrom = new QGroupBox(this);
    fraFrom->setObjectName(QStringLiteral("fraFrom"));
    fraFrom->setGeometry(twipsRect(60, 0, 2235, 615));
    lblFrom = new QLabel(QStringLiteral("FROM"), fraFrom);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblFrom->setGeometry(twipsRect(120, 240, 700, 255));
    dtpFrom = new QDateEdit(fraFrom);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpFrom->setGeometry(twipsRect(840, 180, 1335, 375));

    fraTo = new QGroupBox(this);
    fraTo->setObjectName(QStringLiteral("fraTo"));
    fraTo->setGeometry(twipsRect(2340, 0, 1935, 615));
    lblTo = new QLabel(QStringLiteral("TO"), fraTo);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setGeometry(twipsRect(120, 240, 400, 255));
    dtpTo = new QDateEdit(fraTo);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    dtpTo->setGeometry(twipsRect(540, 180, 1335, 375));

    for (QDateEdit* picker : {dtpFrom, dtpTo}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(DateText::kShortDateFormat);
    }

    const struct { const char* caption; QRect rect; } buttons[] = {
        {"&View Report", twipsRect(1800, 720, 1455, 375)},
        {"&CANCEL", twipsRect(3360, 720, 975, 375)},
    };
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        b->setGeometry(buttons[i].rect);
        // Neither button answers Enter or Escape by itself.
        b->setAutoDefault(false);
        b->setDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
        cmdOption.push_back(b);
    }
    setTabOrder(dtpFrom, dtpTo);
    setTabOrder(dtpTo, cmdOption[0]);
    setTabOrder(cmdOption[0], cmdOption[1]);

    Form_Load();
}

void frmReport::Form_Load()
{
    ReportDates.ReportDateFrom.clear();
    ReportDates.ReportDateTo.clear();
    if (ReportDates.ReportDateMode == QLatin1String("1")) {
        fraTo->hide();
        lblFrom->setText(QStringLiteral("Year"));
        dtpFrom->setDisplayFormat(QStringLiteral("yyyy"));
        cmdOption[0]->move(twips(120), cmdOption[0]->y());
        cmdOption[1]->move(twips(1800), cmdOption[1]->y());
        setFixedSize(twipsSize(2940, 1155));
    }
    const QDate today = DateText::parse(Session.ServerDate).date();
    dtpFrom->setDate(today);
    dtpTo->setDate(today);
}

void frmReport::cmdOption_Click(int index)
{
    ReportDates.ReportDateFrom.clear();
    ReportDates.ReportDateTo.clear();
    if (index == 0) {
        if (dtpFrom->date() > dtpTo->date()) {
            MsgBox(QStringLiteral("Invalid dates!...."), vbOKOnly, AppTitle);
            return;
        }
        ReportDates.ReportDateFrom = DateText::shortDate(dtpFrom->date());
        ReportDates.ReportDateTo = DateText::shortDate(dtpTo->date());
        if (ReportDates.ReportDateMode == QLatin1String("1"))
            ReportDates.ReportDateFrom = ReportDates.ReportDateFrom.right(4);
        accept();
        return;
    }
    reject();
}

void frmReport::keyPressEvent(QKeyEvent* event)
{
    // The dialog has no cancel button of Escape's: only CANCEL and the close box leave it unanswered.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
