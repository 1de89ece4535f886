#include "charging/frmCharge.h"

#include "base/Controls.h"
#include "base/Twips.h"
#include "charging/ChargeEntry.h"
#include "charging/PostedCharges.h"
#include "charging/clsPDAF.h"
#include "charging/frmPDAF.h"
#include "base/DateText.h"
#include "base/DbError.h"
#include "base/MsgBox.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "requests/WardOrderEntry.h"
#include "shared/Database.h"
#include "shared/modLookups.h"
#include "shared/modReport.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmFinal.h"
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
const QString kEmptyPrintSql = QStringLiteral(R"sql(DELETE FROM HEMODIALYSIS..tbHemoChargePrint)sql");

QString serverDateText() { return DateText::serverDateText(DateText::parse(Session.ServerDate)); }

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
                               [] { return frmFinal::Loaded() ? frmFinal::Get().txtRoom->text() : QString(); }});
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

// What one Save carries from its first complete line to its slip.
struct frmCharge::SaveRun
{
    QString slipNum;
    Money unstockedNet;
    Money unstockedDiscount;
    Money slipDiscount;
    std::unique_ptr<clsPDAF> fund;
};

void frmCharge::Save_Charges()
{
    if (mshflexEntry->Rows() == 2) {
        MsgBox(QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."), vbExclamation);
        mshflexEntry->setFocus();
        return;
    }
    Command1[Save]->setEnabled(false);
    SaveRun run;
    const int rows = mshflexEntry->Rows() - 1;
    for (int row = 1; row <= rows; ++row) {
        if (!m_entry->grid().CompleteRow(row))
            continue;
        if (!Post_Row(row, run))
            return;
    }
    // Rows were there but none complete: nothing was posted and no slip number taken.
    if (run.slipNum.isEmpty()) {
        Command1[Save]->setEnabled(true);
        return;
    }
    if (run.unstockedNet > Money() || run.unstockedDiscount > Money())
        Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_Append_SummaryofDiscount"),
                              {m_patientHospNum, m_patientIDNum,
                               PatientDiscount.PatientDiscountType, Session.UnitDeptCode, QStringLiteral("C"),
                               ChargeNumber::text(run.unstockedDiscount), serverDateText(), run.slipNum,
                               SignedOn->EmployeeCode()});
    mshflexEntry->Clear();
    Form_Load();
    txtEntry->setFocus();
    Command1[Save]->setEnabled(true);
    runGuarded({}, [&] { Print_ChargeSlip(run.slipNum, run.slipDiscount, *run.fund); });
    emit saved(run.slipNum);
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
    Db().Execute(kEmptyPrintSql);
    Charging.ChargeSlipTaken = true;
    return QStringLiteral("C") + value + QStringLiteral("Y");
}

bool frmCharge::Post_Row(int row, SaveRun& run)
{
    auto cell = [&](int col) { return mshflexEntry->TextMatrix(row, col); };
    Get_ServerDate();
    // A slip number for this Save, even where another window left the shared flag set.
    if (!Charging.ChargeSlipTaken || run.slipNum.isEmpty())
        run.slipNum = Take_ChargeSlip();
    const QString dept = cell(ChargeCol::Dept);
    const QString patientType = CurrentPatient.CurrentPatientType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
    const QString room = recordText(&ClinicalRecordWindow::txtRoom);
    const bool discount = ChargeEntry::discountApplies();
    if (dept == QLatin1String("OM") || dept == QLatin1String("KS")) {
        if (cell(ChargeCol::Location).isEmpty()) {
            MsgBox(QStringLiteral("Can't Save a Blank LocationID!! Please Check your Entry....."), vbExclamation);
            return false;
        }
        const Money net = ChargeNumber::leading(cell(ChargeCol::NetTotal));
        clsStockCardEntry card;
        card.HospNum = m_patientHospNum;
        card.IDNum = m_patientIDNum;
        card.ItemID = cell(ChargeCol::Code);
        card.TransDate = serverDateText();
        card.RefNum = run.slipNum;
        const LeadingNumber quantity = LeadingNumber::of(cell(ChargeCol::Quantity));
        card.Quantity = double(quantity.numerator) / double(quantity.denominator);
        card.Amount = discount && net > Money() ? net : ChargeNumber::leading(cell(ChargeCol::Amount));
        card.UserID = SignedOn->EmployeeCode();
        card.LocationID = cell(ChargeCol::Location);
        card.RoomID = room;
        card.RevenueID = dept == QLatin1String("KS") ? QStringLiteral("CS") : QStringLiteral("PH");
        card.TransType = card.RevenueID;
        card.PatientType = patientType;
        MedicineInfo->Drug.AppendStockCard(card);
        Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_SaveChargePrint"),
                              {cell(ChargeCol::Code), cell(ChargeCol::Amount), cell(ChargeCol::Quantity), dept,
                               cell(ChargeCol::Description)});
    } else {
        QVariantList values{m_patientHospNum, m_patientIDNum, cell(ChargeCol::Code), cell(ChargeCol::Amount),
                            cell(ChargeCol::Quantity), serverDateText(), dept, QStringLiteral("X"),
                            SignedOn->EmployeeCode(), cell(ChargeCol::Description), patientType, QStringLiteral("D"),
                            room, lblDeptCode->text(), QStringLiteral(" "), run.slipNum.trimmed(),
                            cell(ChargeCol::ARCode).trimmed()};
        if (discount) {
            values << cell(ChargeCol::NetTotal) << PatientDiscount.PatientDiscountType;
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
    fund.AccountNum = CurrentPatient.CurrentAccountNum.trimmed();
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
    return true;
}

QString frmCharge::recordText(QLineEdit* ClinicalRecordWindow::*box) const
{
    // The record window may have moved to another patient while this window kept its lines: its
    // boxes then describe someone else, whose room or number must not go with these charges.
    if (!frmFinal::Loaded())
        return {};
    const frmFinal& record = frmFinal::Get();
    if (record.txtId->text().trimmed() != m_patientIDNum.trimmed())
        return {};
    return (record.*box)->text();
}

void frmCharge::Print_ChargeSlip(const QString& slipNum, Money discountTotal, clsPDAF& fund)
{
    const QString date = serverDateText();
    const QString room = recordText(&ClinicalRecordWindow::txtRoom);
    const QString doctor = recordText(&ClinicalRecordWindow::txtDoctor1);
    if (Check_CDFCompany(m_patientIDNum.trimmed())) {
        fund.HospNum = m_patientHospNum;
        fund.IDNum = m_patientIDNum;
        fund.DeptID = Session.UnitDeptCode;
        fund.Show_FundBalance();
        if (fund.OutputFundBalance == Money())
            return;
        Db().ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateChargeSlip"), {slipNum, SignedOn->EmployeeCode()});
        if (!Open_Report(App_Path() + kFundSlip,
                         {QStringLiteral("HEMO CC NO.: ") + slipNum, m_patientName, CurrentPatient.CurrentAccountName,
                          m_patientIDNum, SignedOn->employeename(), SignedOn->EmployeeCode(), date,
                          HospitalInfo.HospitalName, HospitalInfo.HospitalAddress, m_patientHospNum, room, doctor,
                          Get_OldHospNum(m_patientHospNum), CurrentPatient.CurrentAge, CurrentPatient.CurrentSex, date,
                          CurrentPatient.CurrentClassText}))
            return;
    } else {
        const QString discountName = CurrentPatient.CurrentPatientType == QLatin1String("O")
                                         ? PatientDiscount.PatientDiscountName
                                         : QString();
        if (!Open_Report(App_Path() + kDiscountSlip,
                         {slipNum, date, m_patientName, m_patientIDNum, m_patientHospNum, room, CurrentPatient.CurrentAge,
                          CurrentPatient.CurrentSex, CurrentPatient.CurrentClassText, discountName,
                          ChargeNumber::text(discountTotal), doctor, CurrentPatient.CurrentAccountName,
                          SignedOn->employeename(), Get_OldHospNum(m_patientHospNum)}))
            return;
    }
    Show_Report(false, QStringLiteral("Print ChargeSlip"), false);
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
    return !Db().OpenRecordset(kCashAssessedSql, {slipNum.trimmed()})
                .eof();
}

void frmCharge::Cancel_Charges()
{
    // A list without lines holds nothing to cancel, whatever a stray click reaches.
    if (!mshflexList->isEnabled() || mshflexList->Row() < 1 || listText(PostedChargeRow::SlipNum).isEmpty())
        return;
    const QString dept = listText(PostedChargeRow::Dept);
    const QString item = listText(PostedChargeRow::ItemCode);
    const QString slip = listText(PostedChargeRow::SlipNum);
    {
        Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_VerifyHemo_Charges"),
                                          {m_patientIDNum, item, slip, dept});
        if (!rs.eof() && ChargeNumber::leading(rs.text(QStringLiteral("Amount"))) <= Money()) {
            MsgBox(QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"), vbCritical,
                   QStringLiteral("Message"));
            return;
        }
    }
    if (MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), vbYesNo | vbQuestion) != vbYes)
        return;
    Get_ServerDate();
    const QString amount = listText(PostedChargeRow::Amount);
    const QString arCode = Get_ARCode(dept, QStringLiteral("ERM"), QStringLiteral("2"));
    const QString employee = SignedOn->EmployeeCode();
    auto negated = [this](int col) { return ChargeNumber::text(-ChargeNumber::leading(listText(col))); };

    if (Check_CashAsess(slip)) {
        Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Revoke_Assessment"),
                              {m_patientIDNum, listText(PostedChargeRow::LineKey), employee});
        mshflexList->Clear();
        Get_Charges();
        return;
    }
    const QString patientType =
        CurrentPatient.CurrentPatientType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
    if (dept == QLatin1String("OM") || dept == QLatin1String("KS")) {
        clsStockCardEntry card;
        card.HospNum = m_patientHospNum;
        card.IDNum = m_patientIDNum;
        card.ItemID = item;
        card.TransDate = serverDateText();
        card.RefNum = slip;
        card.Quantity = -double(ChargeNumber::leading(listText(PostedChargeRow::Quantity)).centavos()) / 100.0;
        card.Amount = -ChargeNumber::leading(amount);
        card.UserID = employee;
        card.LocationID = listText(PostedChargeRow::Location);
        card.RoomID = recordText(&ClinicalRecordWindow::txtRoom);
        card.RevenueID = dept == QLatin1String("KS") ? QStringLiteral("CS") : QStringLiteral("PH");
        card.TransType = card.RevenueID;
        card.PatientType = patientType;
        MedicineInfo->Drug.AppendStockCard(card);
    } else {
        const QString discountType = listText(PostedChargeRow::DiscountType);
        const bool outPatientDiscount = !discountType.isEmpty() && CurrentPatient.CurrentPatientType == QLatin1String("O");
        const QString room = outPatientDiscount || patientType == QLatin1String("O") ? QStringLiteral("OPD/ER") : admissionRoom();
        QVariantList values{m_patientHospNum, m_patientIDNum, item, amount, listText(PostedChargeRow::Quantity),
                            serverDateText(), dept, employee, patientType, QStringLiteral("C"), room, slip, arCode};
        if (outPatientDiscount) {
            values << negated(PostedChargeRow::NetAmount) << discountType;
            Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_UpdateOPDCharging"), values);
            if (ChargeNumber::leading(listText(PostedChargeRow::NetAmount)) > Money() ||
                ChargeNumber::leading(listText(PostedChargeRow::Discount)) > Money())
                Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_Append_SummaryofDiscount"),
                                      {m_patientHospNum, m_patientIDNum, discountType, Session.UnitDeptCode,
                                       QStringLiteral("C"), negated(PostedChargeRow::Discount), serverDateText(), slip,
                                       employee});
        } else {
            Db().ExecuteProcedure(QStringLiteral("STATION..Nurse_UpdateCharging"), values);
        }
    }
    clsPDAF fund;
    fund.DeptID = Session.UnitDeptCode;
    fund.DrCr = QStringLiteral("C");
    fund.HospNum = m_patientHospNum.trimmed();
    fund.IDNum = m_patientIDNum.trimmed();
    fund.ItemAmount = -ChargeNumber::leading(amount);
    fund.ItemID = item;
    fund.RefNum = slip.trimmed();
    fund.RevenueID = dept.trimmed() == QLatin1String("MD") ? QStringLiteral("MD") : Session.UnitDeptCode;
    fund.UserID = employee;
    fund.With_SavedPayment();
    mshflexList->Clear();
    Get_Charges();
}

void frmCharge::Reprint_ChargeSlip()
{
    if (mshflexList->Row() < 1 || listText(PostedChargeRow::SlipNum).trimmed().isEmpty())
        return;
    const QString slip = listText(PostedChargeRow::SlipNum).trimmed();
    const QString employee = SignedOn->EmployeeCode();
    Money discountTotal;
    QString discountName;
    {
        Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..List_All_HemoCharges"),
                                          {m_patientHospNum, m_patientIDNum, QStringLiteral("DI")});
        for (; !rs.eof(); rs.MoveNext()) {
            if (rs.text(QStringLiteral("Reference#")).trimmed() == slip)
                discountTotal += ChargeNumber::leading(rs.text(QStringLiteral("Discount")));
            if (discountName.isEmpty())
                discountName = DiscountTypeName(rs.text(QStringLiteral("DiscountType")));
        }
    }
    Db().ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateChargeSlip"), {slip, employee});
    const bool fundSlip =
        !Db().OpenRecordset(kSlipPreparedSql, {employee})
             .eof();
    const QString date = DateText::serverDateText(DateText::parse(listText(PostedChargeRow::PostedAt).trimmed()));
    const QString postedBy = listText(PostedChargeRow::PostedBy).trimmed();
    const QString room = recordText(&ClinicalRecordWindow::txtRoom);
    const QString doctor = recordText(&ClinicalRecordWindow::txtDoctor1);
    if (fundSlip) {
        if (Open_Report(App_Path() + kFundSlip,
                        {QStringLiteral("HEMO CC NO. : ") + slip, m_patientName, CurrentPatient.CurrentAccountName,
                         m_patientIDNum, postedBy, employee, date, HospitalInfo.HospitalName,
                         HospitalInfo.HospitalAddress, m_patientHospNum, room, doctor, Get_OldHospNum(m_patientHospNum),
                         CurrentPatient.CurrentAge, CurrentPatient.CurrentSex, date, CurrentPatient.CurrentClassText}))
            Show_Report(false, QStringLiteral("Print ChargeSlip"), false);
        return;
    }
    Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_ReprintChargeSlip"), {slip});
    if (Open_Report(App_Path() + kDiscountSlip,
                    {slip, date, m_patientName, m_patientIDNum, m_patientHospNum, room, CurrentPatient.CurrentAge,
                     CurrentPatient.CurrentSex, CurrentPatient.CurrentClassText, discountName,
                     ChargeNumber::text(discountTotal), doctor, CurrentPatient.CurrentAccountName, postedBy,
                     Get_OldHospNum(m_patientHospNum)}))
        Show_Report(false, QStringLiteral("RE-Print ChargeSlip"), false);
}
