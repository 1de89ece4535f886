// The charging launcher of the record: charge posting for the charge patient's record (after the
// account gates), cash assessment entry for the cash patient's; each window prepared for the
// record's patient (legend, out-patient discount, caption, patient).
#include "orders/SendRequestsArea.h"

#include "base/Controls.h"
#include "base/MsgBox.h"
#include "charging/ChargeEntry.h"
#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "common/RecordWindow.h"
#include "platform/components/clsDiscountCalculator.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The legend of a charging window: the unit's charging codes in the order returned, "code - name".
// The legend has nine places; further codes are not offered, and labels beyond the last code keep
// their captions.
void Fill_ChargingLegend(const std::vector<QLabel*>& legend)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_ChargingCodes"));
    for (size_t i = 0; !rs.eof() && i < legend.size(); ++i, rs.MoveNext())
        legend[i]->setText(rs.text(QStringLiteral("RevenueID")) + QStringLiteral(" - ") +
                           rs.text(QStringLiteral("ItemName")).trimmed());
}

// The discount classification of the record's own patient, asked of the discount component for
// the record's numbers when that patient is an out-patient; no other patient has one. The shared
// answers are set as well, as the component's last answer.
PatientDiscountState Classify_Discount(const RecordWindow& record)
{
    if (record.patient().PatientType != QLatin1String("O"))
        return {};
    clsDiscountCalculator& discount = *DiscountCalculator;
    discount.IDNum = record.txtId->text();
    discount.HospNum = record.txtPno->text();
    PatientDiscount = {};
    discount.getMSSClassification();
    discount.getDiscountType();
    PatientDiscount.PatientDiscountName = discount.DiscountName();
    PatientDiscount.PatientDiscountType = discount.DiscountType();
    PatientDiscount.PatientMSSClass = discount.MSSClassification();
    return PatientDiscount;
}

// A charging window still holding unsaved lines of another patient is only brought forward, with
// a word, since its lines belong to that patient: they are neither dropped nor given to the
// record's patient. True when it is so.
bool heldForAnother(ChargingWindow& entry, bool open, const RecordWindow& record, const QString& entryName,
                     const QString& action, const Forms::ChildFrame& frame)
{
    if (!open || !entry.holdsLines() || entry.patient().IDNum.trimmed() == record.txtId->text().trimmed())
        return false;
    MsgBox(QStringLiteral("The ") + entryName + QStringLiteral(" holds lines of ") + entry.patient().Name.trimmed() +
               QStringLiteral(" not yet saved. Save or ignore them before ") + action + QStringLiteral(" another patient."),
           vbExclamation);
    Forms::showChild(&entry, frame);
    return true;
}

// The cash record's: the assessment window for the patient the record shows.
void Post_CashAssessment(const RecordWindow& record)
{
    const bool open = frmCashAssessment::Loaded();
    frmCashAssessment& assessment = frmCashAssessment::Get();
    if (heldForAnother(assessment, open, record, QStringLiteral("Cash Assessment Entry"), QStringLiteral("assessing"),
                        frmCashAssessment::kFrame))
        return;
    Fill_ChargingLegend(assessment.lblDepartment);
    const PatientDiscountState discount = Classify_Discount(record);
    assessment.lblDeptCode->setText(Session.UnitDeptCode);
    assessment.setWindowTitle(QStringLiteral("Cash Assessment Entry") + QString(30, u' ') +
                              QStringLiteral("Patient Name : ") + record.txtPatient->text());
    assessment.entry().setPatient(ChargePatient::of(record, discount));
    Forms::showChild(&assessment, frmCashAssessment::kFrame);
}

} // namespace

void SendRequestsArea::Post_Charges()
{
    RecordWindow& record = window();
    if (record.kind() == RecordWindow::Kind::Cash) {
        runGuarded({}, [&] { Post_CashAssessment(record); });
        return;
    }
    if (frmCharge::Loaded() && heldForAnother(frmCharge::Get(), true, record, QStringLiteral("Post Charges Entry"),
                                               QStringLiteral("charging"), frmCharge::kFrame))
        return;
    if (!Pass_AccountGates(true))
        return;
    runGuarded({}, [&] {
        frmCharge& charge = frmCharge::Get();
        Fill_ChargingLegend(charge.lblDepartment);
        const PatientDiscountState discount = Classify_Discount(record);
        charge.lblDeptCode->setText(Session.UnitDeptCode);
        charge.setWindowTitle(QStringLiteral("POST CHARGES ENTRY") + QString(30, u' ') + QStringLiteral("Patient Name : ") +
                              record.txtPatient->text());
        charge.setPatient(ChargePatient::of(record, discount));
        Forms::showChild(&charge, frmCharge::kFrame);
    });
}
