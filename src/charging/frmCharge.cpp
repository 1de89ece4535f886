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
#include "common/RecordWindow.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "requests/WardOrderEntry.h"
#include "shared/Database.h"
#include "shared/modLookups.h"
#include "shared/modReport.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/GridEntry.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kListWidth = 11715;

const QString kSlipReadSql = QStringLiteral(R"sql(SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip LIMIT 1)sql");
// Written only when nobody moved the counter since it was read.
const QString kSlipWriteSql = QStringLiteral(R"sql(
UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ? WHERE ChargeSlip = ?)sql");
const QString kSlipWrittenSql = QStringLiteral(R"sql(SELECT changes() AS Written)sql");
const QString kCashAssessedSql =
    QStringLiteral(R"sql(SELECT RefNum FROM BILLING..tbcashassessment WHERE RefNum = ? LIMIT 1)sql");
const QString kSlipPreparedSql = QStringLiteral(R"sql(SELECT UserID FROM REPORTS..tbChargeSlip WHERE UserID = ? LIMIT 1)sql");

// Get_ServerDate holds the server's time in the very form the postings send it.
const QString& serverDateText() { return Session.ServerDate; }

const QString kDiscountSlip = QStringLiteral("/Charge_Slip_Discount.RPT");
const QString kFundSlip = QStringLiteral("/ChargeSlip_withPDAF.RPT");
} // namespace

frmCharge::frmCharge()
{
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Post Charges"));
    setFont(formFont(9, false, QStringLiteral("Arial")));
    setFixedSize(twips(12060), twips(7800));
    ControlBuilder b(this);

    fraCharges = b.groupBox(QStringLiteral("fraCharges"), QString(), 60, 0, 9735, 2640);
    mshflexEntry = b.add<MSHFlexGrid>(QStringLiteral("mshflexEntry"), 120, 120, 9615, 2490);
    txtEntry = b.textBox(QStringLiteral("txtEntry"), 0, 0, 700, 285);

    Command1.resize(CommandCount);
    const std::vector<QPushButton*> column =
        b.buttonArray(QStringLiteral("Command1"), {{QStringLiteral("&Save"), 9900, 600, 2040, 420},
                                                   {QStringLiteral("&Ignore"), 9900, 1080, 2040, 420},
                                                   {QStringLiteral("E&xit"), 9900, 1560, 2040, 420},
                                                   {QStringLiteral("&List of Charges Entered"), 60, 3720, 2640, 420},
                                                   {QStringLiteral("&Delete"), 9900, 120, 2040, 420}});
    Command1 = column;
    for (QPushButton* button : Command1)
        button->setAutoDefault(false);
    onArrayClicked(Command1, this, [this](int index) {
        runGuarded(QStringLiteral("frmCharge_Command1"), [this, index] { Command1_Click(index); });
    });

    fraMessage = b.groupBox(QStringLiteral("fraMessage"), QStringLiteral("Message"), 9900, 2040, 2040, 1620);
    lblMessage = b.on(fraMessage).label(QStringLiteral("lblMessage"), QString(), 60, 240, 1920, 1320);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(formFont(9, true, QStringLiteral("Arial")));

    fraDept = b.groupBox(QStringLiteral("fraDept"), QStringLiteral("Department Codes"), 60, 2700, 9735, 960);
    for (int i = 0; i < 9; ++i) {
        QLabel* l = b.on(fraDept).label(ControlBuilder::arrayName(QStringLiteral("lblDepartment"), i), QString(),
                                        120 + (i % 3) * 3180, 240 + (i / 3) * 225, 3120, 225);
        l->setFont(formFont(6.75, false, QStringLiteral("Arial")));
        lblDepartment.push_back(l);
    }
    lblDeptCode = b.label(QStringLiteral("lblDeptCode"), QString(), 0, 0, 0, 0);
    lblDeptCode->hide();

    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {{QStringLiteral("Re-print ChargeSlip"), 2760, 3720, 2400, 420},
                                                            {QStringLiteral("Cancel Charges"), 5220, 3720, 2400, 420}});
    for (QPushButton* o : cmdOption)
        o->setEnabled(false);
    onArrayClicked(cmdOption, this, [this](int index) {
        runGuarded(QStringLiteral("frmCharge_cmdOption"), [this, index] { cmdOption_Click(index); });
    });
    cmdCDF = b.button(QStringLiteral("cmdCDF"), QStringLiteral("CDF"), 7680, 3720, 1020, 420);
    cmdCDF->setEnabled(false);
    connect(cmdCDF, &QPushButton::clicked, this,
            [this] { runGuarded(QStringLiteral("frmCharge_cmdCDF"), [this] { cmdCDF_Click(); }); });
    tmrCDF = new QTimer(this);
    tmrCDF->setObjectName(QStringLiteral("tmrCDF"));
    tmrCDF->setInterval(600);
    connect(tmrCDF, &QTimer::timeout, this, [this] { tmrCDF_Timer(); });

    fraList = b.groupBox(QStringLiteral("fraList"), QStringLiteral("List of Charges Entered"), 60, 4200, 11880, 2940);
    mshflexList = b.on(fraList).add<MSHFlexGrid>(QStringLiteral("mshflexList"), 60, 300, kListWidth, 2520);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    connect(mshflexList, &MSHFlexGrid::Click, this, [this] {
        for (QPushButton* o : cmdOption)
            o->setEnabled(true);
    });
    connect(mshflexList, &MSHFlexGrid::DblClick, this,
            [this] { runGuarded(QStringLiteral("frmCharge_mshflexList"), [this] { Cancel_Charges(); }); });
    txtMessage = b.on(fraList).textBox(QStringLiteral("txtMessage"), 2640, 1200, 6600, 480);
    txtMessage->setText(QStringLiteral("No Charges Entered........"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(formFont(14.25, true, QStringLiteral("Arial")));
    txtMessage->hide();

    lblNote = b.label(QStringLiteral("lblNote"),
                      QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the Arrow Keys "
                                     "to choose and then press the Enter Key or Double Click the Charges.."),
                      60, 7200, 11880, 480);
    lblNote->setWordWrap(true);

    m_entry = new ChargeEntry(*this, *mshflexEntry, *txtEntry, *lblMessage, lblDepartment, QStringLiteral("frmCharge"),
                              {[this] { return PatientIDNum(); },
                               [this] { return m_patient.room; }});
    Form_Load();
}

void frmCharge::Form_Load()
{
    Charging.ChargeSlipTaken = false;
    m_entry->Load();
    mshflexList->setEnabled(false);
}

bool frmCharge::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && isWindow())
        runGuarded(QStringLiteral("frmCharge_Form_Activate"), [this] { Form_Activate(); });
    return QWidget::event(e);
}

void frmCharge::showEvent(QShowEvent* e)
{
    // Inside the main window's workspace the frame is what the user activates.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !m_followsFrame) {
        m_followsFrame = true;
        connect(frame, &QMdiSubWindow::aboutToActivate, this,
                [this] { runGuarded(QStringLiteral("frmCharge_Form_Activate"), [this] { Form_Activate(); }); });
    }
    QWidget::showEvent(e);
}

void frmCharge::Form_Activate()
{
    Get_Charges();
    if (!Check_CDFCompany(m_patientIDNum.trimmed())) {
        cmdCDF->hide();
        cmdCDF->setEnabled(false);
        tmrCDF->stop();
        return;
    }
    clsPDAF fund;
    fund.HospNum = m_patientHospNum;
    fund.IDNum = m_patientIDNum;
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
    for (int index : {Save, Ignore, Delete})
        Command1[size_t(index)]->setEnabled(false);
    mshflexEntry->setEnabled(false);
    txtEntry->setEnabled(false);
}

void frmCharge::cmdCDF_Click()
{
    if (!Check_CDFCompany(m_patientIDNum.trimmed()))
        return;
    frmPDAF dialog(this);
    dialog.setHospNum(m_patientHospNum.trimmed());
    dialog.setIDNum(m_patientIDNum.trimmed());
    dialog.Form_Load();
    ShowModal(&dialog);
}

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
    MSHFlexGrid& g = *mshflexList;
    const bool loaded =
        runGuarded({}, [&] { Load_PostedCharges(g, qRound(double(kListWidth)), m_patientHospNum, m_patientIDNum); });
    if (loaded) {
        if (g.Rows() <= 1) {
            g.setRows(2);
            txtMessage->show();
            txtMessage->raise();
            g.setEnabled(false);
            for (QPushButton* o : cmdOption)
                o->setEnabled(false);
        } else {
            txtMessage->hide();
            g.setEnabled(true);
            for (QPushButton* o : cmdOption)
                o->setEnabled(true);
            g.setRow(1);
        }
    }
    emit chargesListed();
}

void frmCharge::Command1_Click(int index)
{
    switch (index) {
    case Save: Save_Charges(); break;
    case Ignore: Ignore_Lines(); break;
    case Exit: Unload(); break;
    case ListOfCharges: Get_Charges(); break;
    case Delete: m_entry->grid().DeleteCommand(); break;
    default: break;
    }
}

void frmCharge::Ignore_Lines()
{
    GridEntry& grid = m_entry->grid();
    for (int row = mshflexEntry->Rows() - 1; row >= 1; --row)
        grid.DeleteRow(row);
    txtEntry->setFocus();
}

void frmCharge::Hold_Patient()
{
    OpenedPatient held;
    held.type = CurrentPatient.CurrentPatientType;
    held.age = CurrentPatient.CurrentAge;
    held.sex = CurrentPatient.CurrentSex;
    held.accountNum = CurrentPatient.CurrentAccountNum;
    held.accountName = CurrentPatient.CurrentAccountName;
    held.classText = CurrentPatient.CurrentClassText;
    held.roomClass = CurrentPatient.CurrentRoomClass;
    held.discountName = PatientDiscount.PatientDiscountName;
    held.discountType = PatientDiscount.PatientDiscountType;
    // The record shows the patient it hands over; later it may show another.
    const RecordWindow* record = RecordWindow::loadedInstance(RecordWindow::Kind::Charge);
    if (record && record->txtId->text().trimmed() == m_patientIDNum.trimmed()) {
        held.room = record->txtRoom->text();
        held.doctor = record->txtDoctor1->text();
    }
    m_patient = held;
}

bool frmCharge::OpenedPatient::discountApplies() const
{
    return type == QLatin1String("O") && !discountName.isEmpty() && !discountType.isEmpty();
}

QString frmCharge::OpenedPatient::typeLetter() const
{
    return type == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
}

void frmCharge::setPatientIDNum(const QString& idNum)
{
    // Lines typed for one admission were priced for that patient: they never go to another.
    if (idNum.trimmed() != m_patientIDNum.trimmed() && !m_patientIDNum.isEmpty()) {
        mshflexEntry->Clear();
        Form_Load();
    }
    m_patientIDNum = idNum;
    Hold_Patient();
}

void frmCharge::setPatientHospNum(const QString& hospNum)
{
    m_patientHospNum = hospNum;
    Hold_Patient();
}

frmCharge::SaveRun::SaveRun() = default;
frmCharge::SaveRun::~SaveRun() = default;

namespace {
bool stockDept(const QString& dept) { return dept == QLatin1String("OM") || dept == QLatin1String("KS"); }
} // namespace

void frmCharge::Save_Charges()
{
    if (mshflexEntry->Rows() == 2) {
        MsgBox(QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."), vbExclamation);
        mshflexEntry->setFocus();
        return;
    }
    const int rows = mshflexEntry->Rows() - 1;
    // A drug or supply without its location could not go to any stock card: refused before
    // anything is posted, so the nurse mends the line and saves the whole slip.
    for (int row = 1; row <= rows; ++row) {
        if (m_entry->grid().CompleteRow(row) && stockDept(mshflexEntry->TextMatrix(row, ChargeCol::Dept)) &&
            mshflexEntry->TextMatrix(row, ChargeCol::Location).trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Can't Save a Blank LocationID!! Please Check your Entry....."), vbExclamation);
            return;
        }
    }
    Command1[Save]->setEnabled(false);
    SaveRun run;
    try {
        Post_Slip(run);
    } catch (const DbError& e) {
        Charging.ChargeSlipTaken = false;
        Command1[Save]->setEnabled(true);
        MsgBox(QStringLiteral("The charges could not be posted: ") + e.Description() +
                   QStringLiteral("\nNothing was posted; the lines are kept for you to save again."),
               vbCritical);
        return;
    }
    // Rows were there but none complete: nothing was posted and no slip number taken.
    if (run.slipNum.isEmpty()) {
        Command1[Save]->setEnabled(true);
        return;
    }
    mshflexEntry->Clear();
    Form_Load();
    txtEntry->setFocus();
    Command1[Save]->setEnabled(true);
    Print_NewSlip(run);
    emit saved(run.slipNum);
}

void frmCharge::Post_Slip(SaveRun& run)
{
    // The slip number, every line, every fund payment and the discount summary go together or not
    // at all: a slip half posted would be charged without its slip or its fund.
    const int rows = mshflexEntry->Rows() - 1;
    InTransaction([&] {
        for (int row = 1; row <= rows; ++row)
            if (m_entry->grid().CompleteRow(row))
                Post_Row(row, run);
        if (!run.slipNum.isEmpty() && (run.unstockedNet > Money() || run.unstockedDiscount > Money()))
            Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_Append_SummaryofDiscount"),
                                  {m_patientHospNum, m_patientIDNum, m_patient.discountType, Session.UnitDeptCode,
                                   QStringLiteral("C"), ChargeNumber::text(run.unstockedDiscount), serverDateText(),
                                   run.slipNum, SignedOn->EmployeeCode()});
    });
}

void frmCharge::Print_NewSlip(SaveRun& run)
{
    const QString posted = QStringLiteral("The charges were posted under charge slip ") + run.slipNum +
                           QStringLiteral(". The charge slip could not be printed");
    try {
        if (!Print_ChargeSlip(run.slipNum, run.slipDiscount, *run.fund))
            MsgBox(posted + QStringLiteral("."), vbExclamation);
    } catch (const DbError& e) {
        MsgBox(posted + QStringLiteral(": ") + e.Description(), vbExclamation);
    }
}

QString frmCharge::Take_ChargeSlip()
{
    Recordset rs = Db().OpenRecordset(kSlipReadSql);
    // A counter without its row would post the lines under no slip at all.
    if (rs.eof())
        throw DbError(QStringLiteral("The charge slip counter (HEMODIALYSIS..tbHemoChargeSlip) has no row: no charge "
                                     "slip number can be taken."));
    const QString value = rs.text(QStringLiteral("ChargeSlip")).trimmed();
    rs.Close();
    Db().Execute(kSlipWriteSql, {value.toLongLong() + 1, value.toLongLong()});
    if (Db().OpenRecordset(kSlipWrittenSql).text(QStringLiteral("Written")).toInt() != 1)
        throw DbError(QStringLiteral("Another workstation took the charge slip number C") + value +
                      QStringLiteral("Y at the same time. Save again."));
    Charging.ChargeSlipTaken = true;
    return QStringLiteral("C") + value + QStringLiteral("Y");
}

void frmCharge::Post_Row(int row, SaveRun& run)
{
    auto cell = [&](int col) { return mshflexEntry->TextMatrix(row, col); };
    // A slip number for this Save, even where another window left the shared flag set. The
    // server's clock is read with it: the lines of one slip, posted in one transaction, carry
    // the slip's one time.
    if (!Charging.ChargeSlipTaken || run.slipNum.isEmpty()) {
        Get_ServerDate();
        run.slipNum = Take_ChargeSlip();
    }
    const QString dept = cell(ChargeCol::Dept);
    const QString patientType = m_patient.typeLetter();
    if (stockDept(dept)) {
        if (!MedicineInfo)
            throw DbError(QStringLiteral("The medicine component is not connected."));
        const Money net = ChargeNumber::leading(cell(ChargeCol::NetTotal));
        clsStockCardEntry card;
        card.HospNum = m_patientHospNum;
        card.IDNum = m_patientIDNum;
        card.ItemID = cell(ChargeCol::Code);
        card.TransDate = serverDateText();
        card.RefNum = run.slipNum;
        const LeadingNumber quantity = LeadingNumber::of(cell(ChargeCol::Quantity));
        card.Quantity = double(quantity.numerator) / double(quantity.denominator);
        card.Amount = m_patient.discountApplies() && net > Money() ? net : ChargeNumber::leading(cell(ChargeCol::Amount));
        card.UserID = SignedOn->EmployeeCode();
        card.LocationID = cell(ChargeCol::Location);
        card.RoomID = m_patient.room;
        card.RevenueID = dept == QLatin1String("KS") ? QStringLiteral("CS") : QStringLiteral("PH");
        card.TransType = card.RevenueID;
        card.PatientType = patientType;
        // On the program's connection, inside the Save's transaction.
        MedicineInfo->Drug.AppendStockCard(card, Db());
        Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_SaveChargePrint"),
                              {cell(ChargeCol::Code), cell(ChargeCol::Amount), cell(ChargeCol::Quantity), dept,
                               cell(ChargeCol::Description), run.slipNum});
    } else {
        QVariantList values{m_patientHospNum, m_patientIDNum, cell(ChargeCol::Code), cell(ChargeCol::Amount),
                            cell(ChargeCol::Quantity), serverDateText(), dept, QStringLiteral("X"),
                            SignedOn->EmployeeCode(), cell(ChargeCol::Description), patientType, QStringLiteral("D"),
                            m_patient.room, lblDeptCode->text(), QStringLiteral(" "), run.slipNum.trimmed(),
                            cell(ChargeCol::ARCode).trimmed()};
        if (m_patient.discountApplies()) {
            values << cell(ChargeCol::NetTotal) << m_patient.discountType;
            Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_AppendOPDCharging"), values);
        } else {
            Db().ExecuteProcedure(QStringLiteral("STATION..Nurse_AppendCharging"), values);
        }
    }
    if (cell(ChargeCol::Location).trimmed().isEmpty()) {
        run.unstockedNet += ChargeNumber::leading(cell(ChargeCol::NetTotal));
        run.unstockedDiscount += ChargeNumber::leading(cell(ChargeCol::DiscountTotal));
    }
    run.slipDiscount += ChargeNumber::leading(cell(ChargeCol::DiscountTotal));

    if (!run.fund)
        run.fund = std::make_unique<clsPDAF>();
    clsPDAF& fund = *run.fund;
    const std::optional<Money> amount = ChargeNumber::strict(cell(ChargeCol::Amount));
    fund.AccountNum = m_patient.accountNum.trimmed();
    fund.DeptID = Session.UnitDeptCode;
    fund.DrCr = QStringLiteral("C");
    fund.HospNum = m_patientHospNum.trimmed();
    fund.IDNum = m_patientIDNum.trimmed();
    fund.ItemAmount = amount.value_or(Money());
    fund.ItemID = cell(ChargeCol::Code).trimmed();
    fund.RefNum = run.slipNum;
    fund.RevenueID = dept.trimmed() == QLatin1String("MD") ? QStringLiteral("MD") : Session.UnitDeptCode;
    fund.UserID = SignedOn->EmployeeCode();
    if (fund.With_Fund() && amount && *amount > Money())
        fund.Save_PDAF();
}

bool frmCharge::Print_ChargeSlip(const QString& slipNum, Money discountTotal, clsPDAF& fund)
{
    const QString date = serverDateText();
    const OpenedPatient& p = m_patient;
    if (Check_CDFCompany(m_patientIDNum.trimmed())) {
        fund.HospNum = m_patientHospNum;
        fund.IDNum = m_patientIDNum;
        fund.DeptID = Session.UnitDeptCode;
        fund.Show_FundBalance();
        if (fund.OutputFundBalance == Money())
            return true;
        Db().ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateChargeSlip"), {slipNum, SignedOn->EmployeeCode()});
        if (!Open_Report(App_Path() + kFundSlip,
                         {QStringLiteral("HEMO CC NO.: ") + slipNum, m_patientName, p.accountName, m_patientIDNum,
                          SignedOn->employeename(), SignedOn->EmployeeCode(), date, HospitalInfo.HospitalName,
                          HospitalInfo.HospitalAddress, m_patientHospNum, p.room, p.doctor,
                          Get_OldHospNum(m_patientHospNum), p.age, p.sex, date, p.classText}))
            return false;
    } else {
        const QString discountName = p.type == QLatin1String("O") ? p.discountName : QString();
        if (!Open_Report(App_Path() + kDiscountSlip,
                         {slipNum, date, m_patientName, m_patientIDNum, m_patientHospNum, p.room, p.age, p.sex,
                          p.classText, discountName, ChargeNumber::text(discountTotal), p.doctor, p.accountName,
                          SignedOn->employeename(), Get_OldHospNum(m_patientHospNum)}))
            return false;
    }
    return Show_Report(false, QStringLiteral("Print ChargeSlip"), false);
}

QString frmCharge::listText(int col) const { return mshflexList->TextMatrix(mshflexList->Row(), col); }

QString frmCharge::admissionRoom() const
{
    // The index is shared: another window may have read another admission into it since.
    if (!PatientFinder || PatientFinder->Admission.IDNumber.trimmed() != m_patientIDNum.trimmed())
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

bool frmCharge::Check_CashAsess(const QString& slipNum)
{
    return !Db().OpenRecordset(kCashAssessedSql, {slipNum.trimmed()}).eof();
}

void frmCharge::Cancel_Charges()
{
    // A list without lines holds nothing to cancel, whatever a stray click reaches.
    if (!mshflexList->isEnabled() || mshflexList->Row() < 1 || listText(PostedChargeRow::SlipNum).isEmpty())
        return;
    const PostedLine line = PostedLine::at(*mshflexList, mshflexList->Row());
    if (Refuse_SpentLine(m_patientIDNum, line) || !Confirm_Cancel())
        return;
    try {
        if (Check_CashAsess(line.slip)) {
            // The cashier holds the slip: its line is revoked, and nothing else is reversed.
            Revoke_AssessmentLine(m_patientIDNum, line.lineKey);
        } else {
            const QString type = m_patient.typeLetter();
            Cancel_PostedLine(line, {m_patientHospNum, m_patientIDNum, type, m_patient.room,
                                     type == QLatin1String("I") ? admissionRoom() : QStringLiteral("OPD/ER"), false});
        }
    } catch (const DbError& e) {
        Report_NotCancelled(e);
        return;
    }
    mshflexList->Clear();
    Get_Charges();
}

void frmCharge::Reprint_ChargeSlip()
{
    if (mshflexList->Row() < 1 || listText(PostedChargeRow::SlipNum).trimmed().isEmpty())
        return;
    const QString slip = listText(PostedChargeRow::SlipNum).trimmed();
    const QString employee = SignedOn->EmployeeCode();
    const SlipDiscount discount = Read_SlipDiscount(m_patientHospNum, m_patientIDNum, slip);
    Db().ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateChargeSlip"), {slip, employee});
    const bool fundSlip = !Db().OpenRecordset(kSlipPreparedSql, {employee}).eof();
    const QString date = DateText::serverDateText(DateText::parse(listText(PostedChargeRow::PostedAt).trimmed()));
    const QString postedBy = listText(PostedChargeRow::PostedBy).trimmed();
    const OpenedPatient& p = m_patient;
    if (fundSlip) {
        if (Open_Report(App_Path() + kFundSlip,
                        {QStringLiteral("HEMO CC NO. : ") + slip, m_patientName, p.accountName, m_patientIDNum, postedBy,
                         employee, date, HospitalInfo.HospitalName, HospitalInfo.HospitalAddress, m_patientHospNum,
                         p.room, p.doctor, Get_OldHospNum(m_patientHospNum), p.age, p.sex, date, p.classText}))
            Show_Report(false, QStringLiteral("Print ChargeSlip"), false);
        return;
    }
    Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_ReprintChargeSlip"), {slip});
    if (Open_Report(App_Path() + kDiscountSlip,
                    {slip, date, m_patientName, m_patientIDNum, m_patientHospNum, p.room, p.age, p.sex, p.classText,
                     discount.name, ChargeNumber::text(discount.total), p.doctor, p.accountName, postedBy,
                     Get_OldHospNum(m_patientHospNum)}))
        Show_Report(false, QStringLiteral("RE-Print ChargeSlip"), false);
}
