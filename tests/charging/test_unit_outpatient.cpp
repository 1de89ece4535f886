// A charge out-patient the unit registers itself, who has no visit of the day at the hospital (the
// unit draws the admission number, ending in "B"): registered through the registration window and
// opened from the hemodialysis list, the record is an out-patient's, and the patient is charged,
// ordered for and supplied like any other out-patient.
#include "charging/ChargingFixture.h"
#include "registration/GridClicks.h"
#include "registration/RegistrationWindow.h"
#include "registration/frmHemoList.h"
#include "registration/frmRegister.h"
#include "requests/frmRemarks.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

const char* const kRegistrationCodes = R"sql(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA');
INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Nationality) VALUES ('01', 'FILIPINO');
INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('M', 'MARRIED');
)sql";

class UnitOutPatientTest : public ChargePostingTest
{
protected:
    QString extraFixture() const override
    {
        return ChargePostingTest::extraFixture() + QString::fromUtf8(kRegistrationCodes);
    }

    static void typeInto(QWidget* box, const QString& text, bool enter = false)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
    }

    // "New Patient": a patient new to the hospital, saved as a charge patient.
    void registerNewPatient()
    {
        CurrentPatient.CurrentHospNum.clear();
        Registration.RegIDNum.clear();
        session->boxes().onDialog([](QDialog* dialog) {
            auto* w = qobject_cast<frmRegister*>(dialog);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            w->show();
            QApplication::setActiveWindow(w);
            typeInto(w->txtName[0], QStringLiteral("DELA PAZ"));
            typeInto(w->txtName[1], QStringLiteral("CORAZON"));
            typeInto(w->txtName[2], QStringLiteral("VILLA"));
            typeInto(w->txtTown, QStringLiteral("3100"), true);
            typeInto(w->txtNationality, QStringLiteral("FIL"), true);
            typeInto(w->txtCivil, QStringLiteral("M"), true);
            typeInto(w->txtChief, QStringLiteral("MAINTENANCE HEMODIALYSIS"));
            QTest::mouseClick(w->cmdSave, Qt::LeftButton);
            return w->result();
        });
        frmRegister::Open();
        settle();
    }

    // The registration's row of the hemodialysis list, clicked and double-clicked.
    frmFinal& openFromTheList(const QString& hospNum)
    {
        frmHemoList& list = frmHemoList::Get();
        Forms::showChild(&list, frmHemoList::kFrame);
        settle();
        int row = 0;
        for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
            if (list.MSHFlexList->TextMatrix(r, 1) == hospNum)
                row = r;
        EXPECT_GT(row, 0) << "the registration is listed";
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
        settle();
        EXPECT_TRUE(frmFinal::Loaded());
        return frmFinal::Get();
    }
};

} // namespace

TEST_F(UnitOutPatientTest, IsChargedOrderedForAndSuppliedLikeAnyOtherOutPatient)
{
    registerNewPatient();
    ASSERT_EQ(session->boxes().boxes().size(), 1u) << session->boxes().texts().join(u'|').toStdString();
    ASSERT_TRUE(session->boxes().last().text.startsWith(QStringLiteral("Hospital Number :")));
    const QStringList registration = rows(QStringLiteral(
        "SELECT HospNum, IDNum, AdmDate FROM HEMODIALYSIS..tbHemoMaster WHERE Complaints = 'MAINTENANCE HEMODIALYSIS'"));
    ASSERT_EQ(registration.size(), 1);
    const QString hospNum = registration[0].section(u'|', 0, 0);
    const QString idNum = registration[0].section(u'|', 1, 1);
    const QDateTime registered = QDateTime::fromString(registration[0].section(u'|', 2, 2), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(idNum.endsWith(u'B')) << idNum.toStdString();
    ASSERT_EQ(rows(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbOutpatient WHERE HospNum = ?"), {hospNum}),
              QStringList()) << "no visit at the hospital";
    session->boxes().clear();

    // The record: an out-patient of the unit, room OPD, from the day of the registration.
    frmFinal& record = openFromTheList(hospNum);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(record.txtPatient->text(), QStringLiteral("DELA PAZ ,CORAZON VILLA"));
    EXPECT_EQ(record.txtRoom->text(), QStringLiteral("HEMO/OPD"));
    EXPECT_EQ(record.txtDateAdmitted->text(), registered.toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(record.txtDateDischarged->text(), QString());
    EXPECT_EQ(CurrentPatient.CurrentRoomClass, QStringLiteral("A"));
    EXPECT_EQ(CurrentPatient.CurrentRoomID, QStringLiteral("OPD"));
    record.patientProfile->ensureBuilt();
    EXPECT_EQ(record.patientProfile->txtChiefComplaints->toPlainText(), QStringLiteral("MAINTENANCE HEMODIALYSIS"));

    // An exam is ordered at the out-patient's price (class A).
    record.tabSSTab1->setCurrentIndex(0);
    settle();
    SendRequestsArea& area = *record.sendRequests;
    enterDetails();
    toggle(*area.lstListLaboratory, QStringLiteral("Creatinine"));
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Code), QStringList{QStringLiteral("L001")});
    EXPECT_EQ(area.mshflexOrders->TextMatrix(1, OrderCol::Amount), QStringLiteral(" 90"));

    // Pharmacy and central supply open their entries: no billing officer put a visit of the unit
    // on cash basis.
    session->boxes().clear();
    QTest::mouseClick(area.cmdNextPatient[SendRequestsArea::Pharmacy], Qt::LeftButton);
    QTest::mouseClick(area.cmdNextPatient[SendRequestsArea::CentralSupply], Qt::LeftButton);
    settle();
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(session->boxes().dialogs(), (QStringList{QStringLiteral("frmPHEntry"), QStringLiteral("frmCSREntry")}));

    // Post Charges: a service at the out-patient's rate, a drug and a supply at their out-patient prices.
    session->boxes().clear();
    QTest::mouseClick(area.cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCharge::Loaded()) << session->boxes().texts().join(u'|').toStdString();
    frmCharge& charge = frmCharge::Get();
    for (const char* cell : {"DI", "HD01", "1", "OM", "10001", "1", "KS", "20002", "2"})
        type(charge, QString::fromLatin1(cell));
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    save(charge);
    // The drug and the supply reach the bill through the stock card, at the same figures.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity, Amount, PatientType, RoomID FROM BILLING..tbBillCharge "
                                    "WHERE HospNum = ? AND IDNum = ? ORDER BY ChargeID"),
                     {hospNum, idNum}),
              (QStringList{QStringLiteral("HD01|1|250000|O|HEMO/OPD"), QStringLiteral("10001|1|195000|O|HEMO/OPD"),
                           QStringLiteral("20002|2|96000|O|HEMO/OPD")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity, Amount, RevenueID FROM INVENTORY..tbInvStockCard "
                                    "WHERE HospNum = ? AND IDNum = ? ORDER BY StockCardID"),
                     {hospNum, idNum}),
              (QStringList{QStringLiteral("10001|1|195000|PH"), QStringLiteral("20002|2|96000|CS")}));
}
