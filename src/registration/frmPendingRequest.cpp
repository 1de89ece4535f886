/*
 * Shows the pending hemodialysis requests and carries out the user's choice for the current row.
 * Open loads the list before showing it, and every successful load that finds nothing closes the
 * window through unloadWindow. Processing checks the wanted date, puts the patient into the shared
 * registration records and opens the charge or cash registration window; revoking and printing
 * need only the row's IDNum. Processing and revoking both end by loading the list again, so the
 * grid follows the database.
 */
#include "registration/frmPendingRequest.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/Forms.h"
#include "common/DataList.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmCashRegister.h"
#include "registration/frmRegister.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "shared/modReport.h"

#include <QFrame>
#include <QPushButton>

namespace {

const QString kRequestsProcedure = QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request");
const QString kProcessedProcedure = QStringLiteral("HEMODIALYSIS..sp_Update_Hemodialysis_Request");
const QString kRevokeProcedure = QStringLiteral("HEMODIALYSIS..sp_Revoke_Hemodialysis_Request");

// The procedure's own columns under their own names; the list gives their widths, and the doctor
// and the remarks give their room to the numbers, names, times and stations.
const DataList kList{{{nullptr, 1000, 0},
                      {nullptr, 1000, 1},
                      {nullptr, 2500, 2},
                      {nullptr, 2000, 3},
                      {nullptr, 2000, 4},
                      {nullptr, 1000, 5},
                      {nullptr, 1000, 6},
                      {nullptr, 1500, 7, DataList::Kind::FreeText},
                      {nullptr, 1500, 8},
                      {nullptr, 1000, 9, DataList::Kind::FreeText},
                      {nullptr, 1000, 10}},
                     DataList::Fill::Bound,
                     0};

namespace Option {
// The values are the positions of the captions given to buttonArray in the constructor; reordering
// one means reordering the other.
enum : int { Process = 0, Revoke = 1, Exit = 2 };
}

} // namespace

frmPendingRequest::frmPendingRequest(QWidget* owner)
    : QDialog(owner)
{
    Forms::setTitleBar(this);
    setObjectName(QStringLiteral("frmPendingRequest"));
    setWindowTitle(QStringLiteral("List of Pending Requests"));
    // As wide as the requests' numbers, names, times and stations need side by side at the
    // workstation's 1366 pixels.
    setFixedSize(twipsSize(15750, 5640));
    ControlBuilder b(this);
    fraList = b.frame(QStringLiteral("fraList"), 120, 60, 15390, 4455);
    fraList->setFrameShape(QFrame::Box);
    fraList->setStyleSheet(QStringLiteral("QFrame#fraList { color: blue; }"));
    mshflexLsitHemodialysis = b.on(fraList).add<MSHFlexGrid>(QStringLiteral("mshflexLsitHemodialysis"), 60, 60, 15270,
                                                              4335);
    mshflexLsitHemodialysis->setSelectionMode(MSHFlexGrid::SelectionByRow);
    cmdPrint = b.button(QStringLiteral("cmdPrint"), QStringLiteral("Print Request Form"), 120, 4680, 2175, 435);
    // Printing waits for a click in the grid, which mshflexLsitHemodialysis_Click turns into an
    // enabled button.
    cmdPrint->setEnabled(false);
    cmdOption = b.buttonArray(QStringLiteral("cmdOption"),
                              {QStringLiteral("&Process"), QStringLiteral("&Revoke"), QStringLiteral("&Exit")}, 11175,
                              4680, 1335, 435, 1455);
    // Has to come after all the buttons are created, since findChildren finds only those that
    // exist by now. It keeps Enter from pressing one of them unasked.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    connect(mshflexLsitHemodialysis, &MSHFlexGrid::Click, this, [this] { mshflexLsitHemodialysis_Click(); });
    connect(mshflexLsitHemodialysis, &MSHFlexGrid::DblClick, this,
            [this] { runGuarded(QString(), [this] { processRequest(); }); });
    onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

int frmPendingRequest::Open(QWidget* owner)
{
    frmPendingRequest list(owner);
    list.Form_Load();
    // Calling done() on a dialog that is not yet shown would not stop ShowModal from showing it
    // afterwards, so the flag set by unloadWindow is checked here.
    if (list.Unloaded())
        return list.result();
    return ShowModal(&list);
}

void frmPendingRequest::Form_Load()
{
    // Cleared so that a registration saved before the list was opened is not taken for one made
    // from it.
    Registration.PatientRegistered = false;
    Load_PendingRequests();
}

// Serves both moments at which the list can close: before it is shown, when the flag matters to
// Open, and while it runs modally, when done() ends it.
void frmPendingRequest::unloadWindow()
{
    m_unloaded = true;
    done(QDialog::Rejected);
}

void frmPendingRequest::Load_PendingRequests()
{
    MSHFlexGrid& grid = *mshflexLsitHemodialysis;
    layoutDataList(grid, kList);
    // Column 0 is the grid's own blank fixed column; the request's fields start at column 1.
    grid.setFixedCols(1);
    // A failed read is not an empty list: returning here skips unloadWindow, so the window does
    // not close as if nothing were pending.
    if (!runGuarded({}, [&] {
            Recordset rs = Db().CallProcedure(kRequestsProcedure, {QString()});
            fillDataList(grid, rs, kList);
        }))
        return;
    // The heading takes one row, so a single row means no requests. The grid is then given a blank
    // second row.
    const bool any = grid.Rows() > 1;
    if (!any)
        grid.setRows(2);
    grid.setEnabled(any);
    cmdOption[Option::Process]->setEnabled(any);
    cmdOption[Option::Revoke]->setEnabled(any);
    if (!any)
        unloadWindow();
}

void frmPendingRequest::mshflexLsitHemodialysis_Click()
{
    cmdPrint->setEnabled(true);
}

void frmPendingRequest::cmdOption_Click(int index)
{
    switch (index) {
    case Option::Process:
        runGuarded(QString(), [this] { processRequest(); });
        break;
    case Option::Revoke:
        runGuarded(QString(), [this] { revokeRequest(); });
        break;
    // Exit, and any index other than the two above, closes the list.
    default:
        unloadWindow();
    }
}

// Columns are counted in the grid, one ahead of the procedure's fields because of the blank fixed
// column: HemoDate is column 4 and field 3, PatientType is column 11 and field 10.
QString frmPendingRequest::requestField(int col) const
{
    return mshflexLsitHemodialysis->TextMatrix(mshflexLsitHemodialysis->Row(), col).trimmed();
}

void frmPendingRequest::processRequest()
{
    // Has to run before the expiry check, which reads Session.ServerDate.
    Get_ServerDate();
    const QDateTime wanted = DateText::parse(requestField(RequestCol::HemoDate));
    // A blank or unreadable date stops the request before any shared record is changed; the
    // guarded callers catch the error.
    if (!wanted.isValid())
        throw DbError(QStringLiteral("Type mismatch"), 13);
    // A request may still be taken up to a day after the time it was wanted for.
    if (wanted < DateText::parse(Session.ServerDate).addDays(-1)) {
        MsgBox(QStringLiteral("Hemodialysis Date Already Expired!"), vbOKOnly, QStringLiteral("Message"));
        return;
    }
    const QString hospNum = requestField(RequestCol::HospNum);
    const QString idNum = requestField(RequestCol::IDNum);
    const QString patientType = requestField(RequestCol::PatientType);
    CurrentPatient.CurrentHospNum = hospNum;
    Registration.RegIDNum = idNum;
    // The comparison is exact, so any text other than "Cash", a blank one included, leads to the
    // charge window. That path passes the patient type through CurrentPatient, whereas the cash
    // window gets the numbers and type in its own fields. The classification is looked up before
    // either window opens.
    if (requestField(RequestCol::AccountKind) != QLatin1String("Cash")) {
        CurrentPatient.CurrentPatientType = patientType;
        Registration.RegClassification = Get_PatientClassification(hospNum, idNum, patientType);
        frmRegister::Open(this);
    } else {
        frmCashRegister registration(this);
        registration.HospNum = hospNum;
        registration.IDNum = idNum;
        registration.PatientType = patientType;
        Registration.RegClassification = Get_PatientClassification(hospNum, idNum, patientType);
        registration.Open();
    }
    // With nobody signed on, the employee code is sent as an empty string.
    if (Registration.PatientRegistered)
        Db().ExecuteProcedure(kProcessedProcedure, {idNum, SignedOn ? SignedOn->EmployeeCode() : QString()});
    // Reloads even when the registration was abandoned; if this was the last request and it is now
    // processed, the list closes itself.
    Load_PendingRequests();
}

void frmPendingRequest::revokeRequest()
{
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this request?"), vbQuestion | vbYesNo,
               QStringLiteral("Message")) != vbYes)
        return;
    // A failure raises out of this call, so the success message and the reload happen only after
    // the request was really revoked.
    Db().ExecuteProcedure(kRevokeProcedure, {requestField(RequestCol::IDNum)});
    MsgBox(QStringLiteral("Request Successfully Revoked!"), vbOKOnly, AppTitle);
    Load_PendingRequests();
}

void frmPendingRequest::cmdPrint_Click()
{
    // The report is limited to the current request by its IDNum, and nothing is shown when it
    // cannot be opened.
    if (Open_Report(App_Path() + QStringLiteral("\\Notification.RPT"), {requestField(RequestCol::IDNum)}))
        Show_Report(false, QStringLiteral("Hemodialysis Request Form"), true);
}
