// The "Post Charges" launcher of the charge patient's record: the account gates, then charge
// posting prepared for the record's patient (legend, out-patient discount, caption, patient).
#include "orders/SendRequestsArea.h"

#include "base/Controls.h"
#include "charging/frmCharge.h"
#include "platform/components/clsDiscountCalculator.h"
#include "record/ClinicalRecordWindow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QLabel>
#include <QLineEdit>

void SendRequestsArea::Post_Charges()
{
    if (!Pass_AccountGates(true))
        return;
    ClinicalRecordWindow& record = window();
    runGuarded({}, [&] {
        Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_ChargingCodes"));
        frmCharge& charge = frmCharge::Get();
        // The legend has nine places; further codes are not offered.
        for (size_t i = 0; !rs.eof() && i < charge.lblDepartment.size(); ++i, rs.MoveNext())
            charge.lblDepartment[i]->setText(rs.text(QStringLiteral("RevenueID")) + QStringLiteral(" - ") +
                                             rs.text(QStringLiteral("ItemName")).trimmed());
        rs.Close();
        if (CurrentPatient.CurrentPatientType == QLatin1String("O")) {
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
        charge.lblDeptCode->setText(Session.UnitDeptCode);
        charge.setWindowTitle(QStringLiteral("POST CHARGES ENTRY") + QString(30, u' ') + QStringLiteral("Patient Name : ") +
                              record.txtPatient->text());
        charge.setPatientHospNum(record.txtPno->text());
        charge.setPatientIDNum(record.txtId->text());
        charge.setPatientName(record.txtPatient->text());
        Forms::showChild(&charge, frmCharge::kFrame);
    });
}
