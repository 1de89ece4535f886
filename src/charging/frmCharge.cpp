/*
 * Posts the charges typed for one patient as a single charge slip, lists what is already posted,
 * and cancels or prints again a listed line. A Save checks the grid, hands its complete lines to
 * Post_Slip, which fills a SaveRun, then resets the grid and prints from that run. Each activation
 * reloads the list and then lets the patient's fund decide whether entry is open. The list, the
 * fund gate, the postings and the slips all read patient(), so setPatient has to run before the
 * window is used.
 */
#include "charging/frmCharge.h"

#include "base/Controls.h"
#include "base/Twips.h"
#include "charging/ChargeCancel.h"
#include "charging/ChargeEntry.h"
#include "charging/PostedCharges.h"
#include "charging/clsPDAF.h"
#include "charging/frmPDAF.h"
#include "base/DateText.h"
#include "base/DbError.h"
#include "base/MsgBox.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "shared/Database.h"
#include "shared/modLookups.h"
#include "shared/modReport.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/GridEntry.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// Only the existence of a row matters, so one is enough. Reprint_ChargeSlip binds the user's code
// first and the slip number second; a row found means the fund slip has lines to print for that
// user.
const QString kSlipPreparedSql = QStringLiteral(R"sql(SELECT UserID FROM REPORTS..tbChargeSlip WHERE UserID = ? AND RefNum = ? LIMIT 1)sql");

// Get_ServerDate holds the server's time in the very form the postings send it.
const QString& serverDateText() { return Session.ServerDate; }

// Both names are appended to App_Path(), hence the leading slash. The values handed to Open_Report
// are a bare list, so order counts: fifteen for the discount slip and seventeen for the fund slip,
// the same order in Print_ChargeSlip and in Reprint_ChargeSlip. A change to one list has to be
// made in the other as well.
const QString kDiscountSlip = QStringLiteral("/Charge_Slip_Discount.RPT");
const QString kFundSlip = QStringLiteral("/ChargeSlip_withPDAF.RPT");
} // namespace

frmCharge::frmCharge()
    : ChargingWindow({.name = QStringLiteral("frmCharge"),
                      .caption = QStringLiteral("Post Charges"),
                      .listButton = QStringLiteral("&List of Charges Entered"),
                      .reprint = QStringLiteral("Re-print ChargeSlip"),
                      .cancel = QStringLiteral("Cancel Charges"),
                      .listFrame = QStringLiteral("List of Charges Entered"),
                      .emptyList = QStringLiteral("No Charges Entered........"),
                      .note = QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the "
                                             "Arrow Keys to choose and then press the Enter Key or Double Click the "
                                             "Charges.."),
                      .serves = {.record = ChargeEntry::Record::Charge, .asksProcessedToday = true}})
{
    // Starts disabled; Form_Activate enables it once it finds a fund balance other than zero.
    ControlBuilder b(this);
    cmdCDF = b.button(QStringLiteral("cmdCDF"), QStringLiteral("CDF"), 7680, 3720, 1020, 420);
    cmdCDF->setEnabled(false);
    connect(cmdCDF, &QPushButton::clicked, this,
            [this] { runGuarded(QStringLiteral("frmCharge_cmdCDF"), [this] { cmdCDF_Click(); }); });
    // Created but not started: Form_Activate starts and stops it. Each tick changes the colour
    // once, so a full blink, yellow and back, takes two ticks or 1.2 seconds.
    tmrCDF = new QTimer(this);
    tmrCDF->setObjectName(QStringLiteral("tmrCDF"));
    tmrCDF->setInterval(600);
    connect(tmrCDF, &QTimer::timeout, this, [this] { tmrCDF_Timer(); });
    // Comes last because an activation uses both the button and the timer, which must exist by
    // then.
    Form_Load();
}

// Ends in one of three states. Without a fund company the button is hidden and entry is open; with
// a balance other than zero the button blinks and entry is open; with a zero balance a box is
// shown and entry is closed. The list is loaded before the gate, so the posted charges can be read
// even when entry is refused. The controls are enabled first because a refusal for an earlier
// patient leaves them disabled.
void frmCharge::Form_Activate()
{
    Get_Charges();
    const ChargePatient p = patient();
    // The gate refuses entry for its own patient only.
    for (int index : {Save, Ignore, Delete})
        Command1[size_t(index)]->setEnabled(true);
    mshflexEntry->setEnabled(true);
    txtEntry->setEnabled(true);
    if (!Check_CDFCompany(p.IDNum.trimmed())) {
        cmdCDF->hide();
        cmdCDF->setEnabled(false);
        tmrCDF->stop();
        return;
    }
    // The three inputs must be set before Show_FundBalance, whose result is then read from
    // OutputFundBalance. The department asked about is the signed-on unit's, from Session, not the
    // one in the window's department label.
    clsPDAF fund;
    fund.HospNum = p.HospNum;
    fund.IDNum = p.IDNum;
    fund.DeptID = Session.UnitDeptCode;
    fund.Show_FundBalance();
    if (fund.OutputFundBalance != Money()) {
        cmdCDF->show();
        cmdCDF->setEnabled(true);
        tmrCDF->start();
        return;
    }
    MsgBox(QStringLiteral("Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable for the Fund.Contact "
                          "Credit and Collection for Information"),
           vbExclamation);
    // Exit and the list button are left alone, so the user can still leave the window or look at
    // the posted charges.
    for (int index : {Save, Ignore, Delete})
        Command1[size_t(index)]->setEnabled(false);
    mshflexEntry->setEnabled(false);
    txtEntry->setEnabled(false);
}

void frmCharge::cmdCDF_Click()
{
    // The company is asked about again at the click rather than trusting the button's state from
    // the last activation.
    const ChargePatient p = patient();
    if (!Check_CDFCompany(p.IDNum.trimmed()))
        return;
    frmPDAF dialog(this);
    dialog.setHospNum(p.HospNum.trimmed());
    dialog.setIDNum(p.IDNum.trimmed());
    dialog.Form_Load();
    ShowModal(&dialog);
}

// The button's own palette is the only memory of the blink: each tick reads the present colour and
// sets the other one. While the button is enabled it goes from face to yellow to face; once
// disabled, a yellow button returns to face on the next tick and then stays there.
void frmCharge::tmrCDF_Timer()
{
    const QColor face = palette().color(QPalette::Button);
    const QColor yellow(0xFF, 0xFF, 0x00);
    const QColor now = cmdCDF->palette().color(QPalette::Button);
    QColor next = now;
    if (cmdCDF->isEnabled())
        next = now == face ? yellow : face;
    else if (now == yellow)
        next = face;
    QPalette p = cmdCDF->palette();
    p.setColor(QPalette::Button, next);
    cmdCDF->setPalette(p);
}

bool frmCharge::CheckDepartment(const QString& code) const { return m_entry->CheckDepartment(code); }

bool frmCharge::Check_LocationID(const QString& code) { return m_entry->Check_LocationID(code); }

void frmCharge::Get_Charges()
{
    // The load runs guarded: when it fails, showListed is skipped, and the signal below is still
    // sent, so whoever waits for it is not left hanging.
    MSHFlexGrid& g = *mshflexList;
    const bool loaded =
        runGuarded({}, [&] { Load_PostedCharges(g, kListWidth, PatientHospNum(), PatientIDNum()); });
    // Row 0 is the heading, so a grid of one row holds no charges and a grid of four rows holds
    // three.
    if (loaded)
        showListed(g.Rows() > 1, true);
    emit chargesListed();
}

void frmCharge::Command1_Click(int index)
{
    switch (index) {
    case Save: Save_Charges(); break;
    case Ignore: m_entry->IgnoreLines(); break;
    case Exit: Unload(); break;
    case ListOfCharges: Get_Charges(); break;
    case Delete: m_entry->grid().DeleteCommand(); break;
    default: break;
    }
}

void frmCharge::setPatient(const ChargePatient& patient)
{
    // Lines typed for one admission were priced for that patient: they never go to another (the
    // opener keeps the window for them). The patient is handed over before the grid is loaded
    // again, since the load gives the grid the keyboard and so activates the window: the list and
    // the fund gate are the new patient's.
    const bool another = m_entry->hasPatient() && patient.IDNum.trimmed() != m_entry->patient().IDNum.trimmed();
    // The comparison above must come first: once the new patient is stored, both sides would name
    // the same admission and the old lines would stay. A first patient, or the same admission
    // handed over again, leaves the grid as it is.
    m_entry->setPatient(patient);
    if (another) {
        mshflexEntry->Clear();
        Form_Load();
    }
}


void frmCharge::Save_Charges()
{
    // Two rows are the heading and the one line open for typing, so nothing has been entered yet.
    if (mshflexEntry->Rows() == 2) {
        MsgBox(QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."), vbExclamation);
        mshflexEntry->setFocus();
        return;
    }
    const int rows = mshflexEntry->Rows() - 1;
    // A drug or supply without its location could not go to any stock card: refused before
    // anything is posted, so the nurse mends the line and saves the whole slip.
    for (int row = 1; row <= rows; ++row) {
        // Only complete rows are tested, the same rows Post_Slip will take, so a half-typed line
        // without a location does not block the Save.
        const ChargeLine line = ChargeLine::at(*mshflexEntry, row);
        if (m_entry->grid().CompleteRow(row) && line.stock() && line.location.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Can't Save a Blank LocationID!! Please Check your Entry....."), vbExclamation);
            return;
        }
    }
    // Save comes back with the keyboard it had: an Enter pressed again after a failure never
    // reaches Ignore, which would drop the lines kept for another Save.
    ButtonAway saving(Command1[Save]);
    SaveRun run;
    try {
        Post_Slip(run);
    } catch (const DbError& e) {
        // The button and the keyboard are given back before the box is shown, and the grid is not
        // touched, so the same lines can be saved again.
        Charging.ChargeSlipTaken = false;
        saving.back();
        showFailure({}, QStringLiteral("The charges could not be posted: ") + e.Description() +
                            QStringLiteral("\nNothing was posted; the lines are kept for you to save again."));
        return;
    }
    // Rows were there but none complete: nothing was posted and no slip number taken.
    if (run.slipNum.isEmpty()) {
        saving.back();
        return;
    }
    // The grid is emptied before printing because the charges are already committed: if printing
    // failed with the lines still there, a second Save would post them twice.
    mshflexEntry->Clear();
    Form_Load();
    txtEntry->setFocus();
    Command1[Save]->setEnabled(true);
    Print_NewSlip(run);
    emit saved(run.slipNum);
}

void frmCharge::Post_Slip(SaveRun& run)
{
    // Lines are gathered in grid order and incomplete rows are passed over. With no complete row
    // the list is empty and run.slipNum stays empty, which Save_Charges takes as nothing posted.
    std::vector<ChargeLine> lines;
    for (int row = 1; row < mshflexEntry->Rows(); ++row)
        if (m_entry->grid().CompleteRow(row))
            lines.push_back(ChargeLine::at(*mshflexEntry, row));
    Post_ChargeSlip(patient(), lblDeptCode->text(), lines, run);
}

void frmCharge::Print_NewSlip(SaveRun& run)
{
    // run.fund is dereferenced here, so this may only follow a Post_Slip that took a slip number;
    // Save_Charges returns earlier otherwise. The text is the start of the message shown if
    // printing fails, and it tells the user the charges stand, so that they are not typed again.
    printStoredSlip(QStringLiteral("The charges were posted under charge slip ") + run.slipNum +
                        QStringLiteral(". The charge slip could not be printed"),
                    [&] { return Print_ChargeSlip(run.slipNum, *run.fund); });
}

bool frmCharge::Print_ChargeSlip(const QString& slipNum, clsPDAF& fund)
{
    const QString date = serverDateText();
    const ChargePatient p = patient();
    if (Check_CDFCompany(p.IDNum.trimmed())) {
        fund.HospNum = p.HospNum;
        fund.IDNum = p.IDNum;
        fund.DeptID = Session.UnitDeptCode;
        fund.Show_FundBalance();
        if (fund.OutputFundBalance == Money())
            return true;
        // Runs before the report is opened, with the slip and the user's code, the same pair
        // kSlipPreparedSql looks for on a re-print.
        Db().ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateChargeSlip"), {slipNum, SignedOn->EmployeeCode()});
        if (!Open_Report(App_Path() + kFundSlip,
                         {QStringLiteral("HEMO CC NO.: ") + slipNum, p.Name, p.AccountName, p.IDNum,
                          SignedOn->employeename(), SignedOn->EmployeeCode(), date, HospitalInfo.HospitalName,
                          HospitalInfo.HospitalAddress, p.HospNum, p.Room, p.Doctor, Get_OldHospNum(p.HospNum), p.Age,
                          p.Sex, date, p.ClassText}))
            return false;
    } else {
        // Only an outpatient's new slip names the discount, taken from the patient handed over; a
        // re-print takes the name from the slip's saved lines instead.
        const QString discountName = p.PatientType == QLatin1String("O") ? p.DiscountName : QString();
        // The header's total is the slip's Discount column as the file holds it, as on a re-print.
        const Money discountTotal = Read_SlipDiscount(p.HospNum, p.IDNum, slipNum).total;
        if (!Open_Report(App_Path() + kDiscountSlip,
                         {slipNum, date, p.Name, p.IDNum, p.HospNum, p.Room, p.Age, p.Sex, p.ClassText, discountName,
                          QVariant::fromValue(discountTotal), p.Doctor, p.AccountName, SignedOn->employeename(),
                          Get_OldHospNum(p.HospNum)}))
            return false;
    }
    return Show_Report(false, QStringLiteral("Print ChargeSlip"), false);
}

// Reads the current row, which can be the heading or none, so callers test Row() against 1 before
// they use the text.
QString frmCharge::listText(int col) const { return mshflexList->TextMatrix(mshflexList->Row(), col); }

QString frmCharge::admissionRoom() const
{
    // The index is shared: another window may have read another admission into it since.
    if (!PatientFinder || PatientFinder->Admission.IDNumber.trimmed() != PatientIDNum().trimmed())
        return {};
    return PatientFinder->Admission.Room.text();
}

void frmCharge::cmdOption_Click(int index)
{
    if (index == 0)
        Reprint_ChargeSlip();
    else
        Cancel_Charges();
}

void frmCharge::Cancel_Charges()
{
    // A list without lines holds nothing to cancel, whatever a stray click reaches.
    if (!mshflexList->isEnabled() || mshflexList->Row() < 1 || listText(PostedChargeRow::SlipNum).isEmpty())
        return;
    // The line is taken from the grid before any question is asked, and the same line then serves
    // the checks and the cancellation.
    const PostedLine line = PostedLine::at(*mshflexList, mshflexList->Row());
    const ChargePatient p = patient();
    // The refusal comes first, so the user is never asked to confirm a line that cannot be
    // cancelled.
    if (Refuse_SpentLine(p.IDNum, line) || !Confirm_Cancel())
        return;
    // Starts true because the assessment branch sets no result; only Cancel_PostedLine can turn it
    // false.
    bool cancelled = true;
    try {
        // Asked inside the try, so a database error in this question is reported like one in the
        // cancellation itself, and the list is left as it was.
        if (Slip_IsAssessed(line.slip)) {
            // The cashier holds the slip: its line is revoked, and nothing else is reversed.
            Revoke_AssessmentLine(p.IDNum, line.lineKey);
        } else {
            // Any type other than "I" is cancelled as "O" with "OPD/ER" as the place; an
            // inpatient's place is the room from the patient index, empty when the index holds
            // another admission.
            const QString type = p.PatientType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
            cancelled = Cancel_PostedLine(line, {p.HospNum, p.IDNum, type, p.Room,
                                                 type == QLatin1String("I") ? admissionRoom() : QStringLiteral("OPD/ER"),
                                                 false});
        }
    } catch (const DbError& e) {
        Report_NotCancelled(e);
        return;
    }
    // A line another workstation took back in the meantime is refused, and the list shows what stands.
    if (!cancelled)
        Report_SpentLine();
    mshflexList->Clear();
    Get_Charges();
}

void frmCharge::Reprint_ChargeSlip()
{
    if (mshflexList->Row() < 1 || listText(PostedChargeRow::SlipNum).trimmed().isEmpty())
        return;
    const QString slip = listText(PostedChargeRow::SlipNum).trimmed();
    const QString employee = SignedOn->EmployeeCode();
    const ChargePatient p = patient();
    const SlipDiscount discount = Read_SlipDiscount(p.HospNum, p.IDNum, slip);
    // The procedure has to run before the query: it prepares the slip's lines under this user, and
    // the query then tells whether there were any. Asked the other way round, a fund slip not yet
    // prepared by this user would be taken for a discount slip.
    Db().ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateChargeSlip"), {slip, employee});
    const bool fundSlip = !Db().OpenRecordset(kSlipPreparedSql, {employee, slip}).eof();
    // The slip carries the day it was posted, not today's: the list's text is parsed and written
    // again in the server date's form.
    const QString date = DateText::serverDateText(DateText::parse(listText(PostedChargeRow::PostedAt).trimmed()));
    // The name printed is that of the user who posted the line, while the code above belongs to
    // the user printing it now.
    const QString postedBy = listText(PostedChargeRow::PostedBy).trimmed();
    if (fundSlip) {
        if (Open_Report(App_Path() + kFundSlip,
                        {QStringLiteral("HEMO CC NO. : ") + slip, p.Name, p.AccountName, p.IDNum, postedBy, employee,
                         date, HospitalInfo.HospitalName, HospitalInfo.HospitalAddress, p.HospNum, p.Room, p.Doctor,
                         Get_OldHospNum(p.HospNum), p.Age, p.Sex, date, p.ClassText}))
            Show_Report(false, QStringLiteral("Print ChargeSlip"), false);
        return;
    }
    // The discount slip has its own preparing procedure, reached only when no fund lines were
    // found.
    Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_ReprintChargeSlip"), {slip});
    if (Open_Report(App_Path() + kDiscountSlip,
                    {slip, date, p.Name, p.IDNum, p.HospNum, p.Room, p.Age, p.Sex, p.ClassText, discount.name,
                     QVariant::fromValue(discount.total), p.Doctor, p.AccountName, postedBy,
                     Get_OldHospNum(p.HospNum)}))
        Show_Report(false, QStringLiteral("RE-Print ChargeSlip"), false);
}
