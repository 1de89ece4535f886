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

// An out-patient's discount classification, asked of the discount component for the record's
// numbers; any other patient keeps what the shared answers hold.
void Classify_Discount(const RecordWindow& record)
{
    if (CurrentPatient.CurrentPatientType != QLatin1String("O"))
        return;
    clsDiscountCalculator& discount = *DiscountCalculator;
    discount.IDNum = record.txtId->text();
    discount.HospNum = record.txtPno->text();
    PatientDiscount = {};
    discount.getMSSClassification();
    discount.getDiscountType();
    PatientDiscount.PatientDiscountName = discount.DiscountName();
    PatientDiscount.PatientDiscountType = discount.DiscountType();
    PatientDiscount.PatientMSSClass = discount.MSSClassification();
}

// The cash record's: the assessment window for the patient the record shows. A window still
// holding unsaved lines of another patient is brought forward as it is, since its lines belong to
// that patient.
void Post_CashAssessment(const RecordWindow& record)
{
    const bool open = frmCashAssessment::Loaded();
    frmCashAssessment& assessment = frmCashAssessment::Get();
    if (open && assessment.holdsLines() &&
        assessment.patient().IDNum.trimmed() != record.txtId->text().trimmed()) {
        MsgBox(QStringLiteral("The Cash Assessment Entry holds lines of ") + assessment.patient().Name.trimmed() +
                   QStringLiteral(" not yet saved. Save or ignore them before assessing another patient."),
               vbExclamation);
        Forms::showChild(&assessment, frmCashAssessment::kFrame);
        return;
    }
    Fill_ChargingLegend(assessment.lblDepartment);
    Classify_Discount(record);
    assessment.lblDeptCode->setText(Session.UnitDeptCode);
    assessment.setWindowTitle(QStringLiteral("Cash Assessment Entry"));
    assessment.entry().setPatient(ChargePatient::of(record));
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
    if (!Pass_AccountGates(true))
        return;
    runGuarded({}, [&] {
        frmCharge& charge = frmCharge::Get();
        Fill_ChargingLegend(charge.lblDepartment);
        Classify_Discount(record);
        charge.lblDeptCode->setText(Session.UnitDeptCode);
        charge.setWindowTitle(QStringLiteral("POST CHARGES ENTRY") + QString(30, u' ') + QStringLiteral("Patient Name : ") +
                              record.txtPatient->text());
        charge.setPatient(ChargePatient::of(record));
        Forms::showChild(&charge, frmCharge::kFrame);
    });
}
