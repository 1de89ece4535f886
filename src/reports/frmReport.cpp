/*
 * Asks for a date range, or for a year when ReportDateMode is "1", and leaves the answer as text
 * in the shared ReportDates. The mode has to be set before the dialog is built, because the
 * constructor ends with Form_Load, which reads it and changes the layout. Both texts are emptied
 * at the start and filled only by an accepted View, so a caller can tell a cancel from them.
 */
#include "reports/frmReport.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/DateText.h"
#include "base/MsgBox.h"
#include "platform/controls/DatePicker.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmReport::frmReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("ENTER Report Date"));
    Forms::setTitleBar(this);
    setFixedSize(twipsSize(4365, 1155));
    // No cancel button of Escape's: only CANCEL and the close box leave it unanswered.
    stayOnEscape(this);

    ControlBuilder b(this);
    fraFrom = b.groupBox(QStringLiteral("fraFrom"), QString(), 60, 0, 2235, 615);
    lblFrom = b.on(fraFrom).label(QStringLiteral("lblFrom"), QStringLiteral("FROM"), 120, 240, 700, 255);
    dtpFrom = dateBox(b.on(fraFrom), QStringLiteral("dtpFrom"), DateText::kShortDateFormat, QStringLiteral("the FROM date"),
                      840, 180, 1335, 375);

    fraTo = b.groupBox(QStringLiteral("fraTo"), QString(), 2340, 0, 1935, 615);
    lblTo = b.on(fraTo).label(QStringLiteral("lblTo"), QStringLiteral("TO"), 120, 240, 400, 255);
    dtpTo = dateBox(b.on(fraTo), QStringLiteral("dtpTo"), DateText::kShortDateFormat, QStringLiteral("the TO date"), 540,
                    180, 1335, 375);
    for (DatePicker* picker : {dtpFrom, dtpTo})
        picker->setCalendarPopup(true);

    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {{QStringLiteral("&View Report"), 1800, 720, 1455, 375},
                                                            {QStringLiteral("&CANCEL"), 3360, 720, 975, 375}});
    // Neither button answers Enter or Escape by itself.
    for (QPushButton* button : cmdOption) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); });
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
        dtpFrom->setDisplayFormat(DateText::kYearFormat);
        dtpFrom->setWhat(QStringLiteral("the year"));
        // The buttons move left to fit the narrower window that remains without the TO frame.
        cmdOption[0]->move(twips(120), cmdOption[0]->y());
        cmdOption[1]->move(twips(1800), cmdOption[1]->y());
        setFixedSize(twipsSize(2940, 1155));
    }
    // The server's day when the dialog opens; a clock that cannot be read is said so, and the day
    // last read is offered for the user to change.
    QDate today = DateText::parse(Session.ServerDate).date();
    runGuarded({}, [&today] { today = ServerNow().date(); });
    dtpFrom->setDate(today);
    // In year mode the hidden TO box keeps this day, and cmdOption_Click still compares against
    // it.
    dtpTo->setDate(today);
}

void frmReport::cmdOption_Click(int index)
{
    // A refused range leaves both texts empty, so closing the dialog after the warning counts as
    // cancelled.
    ReportDates.ReportDateFrom.clear();
    ReportDates.ReportDateTo.clear();
    if (index == 0) {
        // Equal dates pass, so a range may be a single day. In year mode, with the dialog opened
        // on 5 March 2024, moving the year to 2025 is refused and 2023 passes.
        if (dtpFrom->date() > dtpTo->date()) {
            MsgBox(QStringLiteral("Invalid dates!...."), vbOKOnly, AppTitle);
            return;
        }
        ReportDates.ReportDateFrom = DateText::shortDate(dtpFrom->date());
        ReportDates.ReportDateTo = DateText::shortDate(dtpTo->date());
        // Keeps the year alone, which relies on the short date ending in four year digits:
        // 03/05/2024 gives 2024. ReportDateTo keeps its full date.
        if (ReportDates.ReportDateMode == QLatin1String("1"))
            ReportDates.ReportDateFrom = ReportDates.ReportDateFrom.right(4);
        accept();
        return;
    }
    reject();
}

