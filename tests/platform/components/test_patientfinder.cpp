/*
 * Exercises patient search, admission loading and the storing of master records against a small
 * seeded hospital database. Each fixture test starts a session filled from one block of rows,
 * connects a finder to the shared connection, then searches and reads the result from the finder's
 * own members, which a later search overwrites. Searches that offer a choice open a pick list, so
 * a handler must be queued on the session's boxes before the call. Expected numbers and counts
 * rest on the seeded rows, so a change there has to be followed through the tests.
 */
#include "platform/components/clsPatientFinder.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/DbError.h"
#include "shared/Database.h"
#include "support/ProgramSession.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Patients 100102 to 100104 carry their own hospital number as account number, which has no row in
// tbCoCompany; 100101 points at A00101. 100104 is the highest hospital number, so the next one
// given out is 100105. SAN_TOS holds a literal underscore for the wildcard check.
const char* kIndex = R"(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA');
INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Nationality) VALUES ('01', 'FILIPINO');
INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('M', 'MARRIED');
INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('A00101', 'PHILHEALTH');
INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('MW', 'MEDICAL WARD');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, Accomodation, RoomRate) VALUES ('MW-101', 'MW', 'B', 'SEMI-PRIVATE', 150050);
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D001', 'VILLANUEVA', 'ROMEO', 'SANTOS');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, NationalityID, CivilStatusID,
    HouseStreet, Barangay, ZipCode, AccountNum, BloodType, Allergy1) VALUES
    ('100101', 'SANTOS', 'ROGELIO', 'MAGBANUA', 'M', '1961-03-14', '65', '01', 'M', '123 Burgos St.', 'Brgy. Kapitan Pepe', '3100', 'A00101', 'O+', 'F1'),
    ('100102', 'SANTOS', 'MARIA', 'CRUZ', 'F', NULL, '40', '01', 'M', '', 'Brgy. Bantug', '3100', '100102', '', ''),
    ('100103', 'REYES', 'ANA', '', 'F', NULL, '33', '01', 'M', '', '', '', '100103', '', ''),
    ('100104', 'SAN_TOS', 'PEDRO', '', 'M', NULL, '50', '01', 'M', '', '', '', '100104', '', '');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, Age, RoomID, AccountNum, HowAdmitted,
    AdmittingDiagnosis, ChiefComplaint, AttendingDoctor1, AdmittingDoctor, OkeyLab, OkeyXray, OkeyCS) VALUES
    ('512001', '100101', '2026-12-10 08:00:00', NULL, NULL, '65', 'MW-101', 'A00101', 'WALK-IN', 'CKD V', 'EDEMA', 'D001', 'D001', 1, 0, 1),
    ('511900', '100102', '2026-11-01 08:00:00', '2026-11-05 10:00:00', '2026-11-05 09:00:00', '40', 'MW-101', '100102', '', '', '', '', '', 1, 1, 1);
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum, ChiefComplaint, HowAdmitted) VALUES
    ('710012', '100103', '2026-12-14 07:30:00', NULL, '100103', 'FOR HD', 'OPD');
)";

class PatientIndex : public ::testing::Test
{
protected:
    // A fatal ASSERT cannot be used in a constructor, so a refused connection is recorded here and
    // the test body still runs.
    PatientIndex() : session(kIndex) { EXPECT_TRUE(finder.InitConnection(&Db(), "APPSRV1")); }
    // Declared before the finder so that the finder is destroyed first, while the session behind
    // its connection still exists.
    ProgramSession session;
    clsPatientFinder finder;
};

TEST_F(PatientIndex, FindsAPatientByHospitalNumberWithCodesAddressAndAccount)
{
    ASSERT_TRUE(finder.ValidatePatient(" 100101 "));
    const clsPatient& p = finder.PatientMaster;
    EXPECT_EQ(p.HospitalNumber, "100101");
    EXPECT_EQ(p.LastName + "|" + p.FirstName + "|" + p.MiddleName, "SANTOS|ROGELIO|MAGBANUA");
    EXPECT_EQ(p.sex, "M");
    EXPECT_EQ(p.BirthDate, QDate(1961, 3, 14));
    EXPECT_EQ(p.Nationality.Description, "FILIPINO");
    EXPECT_EQ(p.CivilStatus.code, "M");
    EXPECT_EQ(p.CivilStatus.Description, "MARRIED");
    EXPECT_EQ(p.Address.CompleteAddress, "123 Burgos St., Brgy. Kapitan Pepe, CABANATUAN CITY, NUEVA ECIJA");
    EXPECT_EQ(p.Account.AccountNumber, "A00101");
    EXPECT_EQ(p.Account.company, "PHILHEALTH");
    EXPECT_EQ(p.Allergy1.code, "F1");

    ASSERT_TRUE(finder.ValidatePatient("100102"));
    EXPECT_TRUE(finder.PatientMaster.BirthDate.isNull()) << "no birth date is none, not a day";
    // With no house street the address starts at the barangay, without a leading comma.
    EXPECT_EQ(finder.PatientMaster.Address.CompleteAddress, "Brgy. Bantug, CABANATUAN CITY, NUEVA ECIJA");
    EXPECT_TRUE(finder.PatientMaster.Account.company.isEmpty());

    // Patient 100102 is still loaded here, so the empty number afterwards shows that a failed
    // search clears the record instead of leaving the previous patient in it.
    EXPECT_FALSE(finder.ValidatePatient("999999"));
    EXPECT_TRUE(finder.PatientMaster.HospitalNumber.isEmpty());
    EXPECT_FALSE(finder.ValidatePatient(""));
}

TEST_F(PatientIndex, FindsByNameOfferingTheMatchesToPick)
{
    // Builds a handler for one pick list. The numbers are captured by value because the handler
    // runs later, when a search opens the dialog. Rows() counts the heading row, so two matches
    // mean three rows and the first match is row 1.
    auto pickRow = [](int row, int expectedRows) {
        return [row, expectedRows](QDialog* d) {
            auto* grid = d->findChild<MSHFlexGrid*>("mshflexList");
            EXPECT_EQ(grid->Rows(), expectedRows + 1);
            grid->setRow(row);
            d->findChild<QPushButton*>("cmdOK")->click();
            return d->result();
        };
    };
    // A single match is still confirmed.
    session.boxes().onDialog(pickRow(1, 1));
    ASSERT_TRUE(finder.ValidatePatient("rey", "", ""));
    EXPECT_EQ(finder.PatientMaster.HospitalNumber, "100103");

    // Two SANTOS, in name order: the one picked is taken.
    session.boxes().onDialog([](QDialog* d) {
        auto* grid = d->findChild<MSHFlexGrid*>("mshflexList");
        EXPECT_EQ(grid->TextMatrix(1, 1), "SANTOS, MARIA CRUZ");
        return int(QDialog::Rejected);
    });
    // Both handlers are queued before the two searches and used in order: the first search is
    // rejected, the second takes row 2. Row 1 is MARIA, so row 2 is ROGELIO, number 100101.
    session.boxes().onDialog(pickRow(2, 2));
    EXPECT_FALSE(finder.ValidatePatient("SANTOS", "", "")) << "cancelled: nothing taken";
    ASSERT_TRUE(finder.ValidatePatient("SANTOS", "", ""));
    EXPECT_EQ(finder.PatientMaster.HospitalNumber, "100101");
    EXPECT_EQ(session.boxes().dialogs().size(), 3);

    // Typed wildcards match only themselves; no match shows no dialog.
    session.boxes().onDialog(pickRow(1, 1));
    // As a wildcard the underscore would stand for any one character and let both SANTOS rows in;
    // the handler, which expects a single match, would then fail.
    ASSERT_TRUE(finder.ValidatePatient("SAN_", "", ""));
    EXPECT_EQ(finder.PatientMaster.HospitalNumber, "100104");
    EXPECT_FALSE(finder.ValidatePatient("%", "", ""));
    EXPECT_FALSE(finder.ValidatePatient("SANTOS", "ZZZ", ""));
    EXPECT_EQ(session.boxes().dialogs().size(), 4);
}

TEST_F(PatientIndex, LoadsAnAdmissionWithRoomDoctorsDatesAndDepartmentsAndReReadsIt)
{
    ASSERT_TRUE(finder.ValidateAdmission("512001"));
    const clsAdmission& a = finder.Admission;
    EXPECT_EQ(a.IDNumber, "512001");
    EXPECT_EQ(a.HospitalNumber, "100101");
    EXPECT_EQ(a.Patient.LastName, "SANTOS");
    EXPECT_EQ(a.Patient.Account.AccountNumber, "A00101");
    EXPECT_EQ(a.AdmissionDate, QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
    EXPECT_FALSE(a.DischargeDate.isValid());
    EXPECT_FALSE(a.BillingDate.isValid());
    EXPECT_EQ(a.Room.RoomID, "MW-101");
    EXPECT_EQ(a.Room.RoomClassID, "B");
    EXPECT_EQ(a.Room.RoomRate, Money::fromCentavos(150050));
    EXPECT_EQ(a.Room.Station.Description, "MEDICAL WARD");
    EXPECT_EQ(a.Room.Accomodation.Description, "SEMI-PRIVATE");
    EXPECT_EQ(a.AttendingDoctor1.code, "D001");
    EXPECT_EQ(a.AttendingDoctor1.CompleteName, "VILLANUEVA, ROMEO SANTOS");
    EXPECT_EQ(a.History.AdmittingDiagnosis, "CKD V");
    EXPECT_EQ(a.HowAdmitted.Description, "WALK-IN");
    EXPECT_TRUE(a.OkeyLab);
    EXPECT_FALSE(a.OkeyXray) << "x-ray on cash basis";

    // This write goes past the loaded object. The billing date must stay unset until Refresh()
    // reads the row again, which shows that the new values come from that call.
    session.db().exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-14 10:00:00', OkeyXray = 1 WHERE IDNum = '512001'");
    EXPECT_FALSE(finder.Admission.BillingDate.isValid());
    ASSERT_TRUE(finder.Admission.Refresh());
    EXPECT_EQ(finder.Admission.BillingDate, QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_TRUE(finder.Admission.OkeyXray);

    EXPECT_FALSE(finder.ValidateAdmission("710012")) << "an out-patient visit is no admission";
}

TEST_F(PatientIndex, AnEmptyAdmissionNumberOffersTheConfinedPatientsOnly)
{
    session.boxes().onDialog([](QDialog* d) {
        auto* grid = d->findChild<MSHFlexGrid*>("mshflexList");
        EXPECT_EQ(grid->Rows(), 2) << "the discharged admission is not offered";
        EXPECT_EQ(grid->TextMatrix(1, 0), "512001");
        // REYES has only an out-patient visit, so this filter empties the list; row 1 is still
        // there to read, but blank.
        d->findChild<QLineEdit*>("txtSearch")->setText("REYES");
        static_cast<frmPickList*>(d)->Load_List();
        EXPECT_TRUE(grid->TextMatrix(1, 0).isEmpty());
        d->findChild<QLineEdit*>("txtSearch")->setText("san");
        static_cast<frmPickList*>(d)->Load_List();
        grid->setRow(1);
        d->findChild<QPushButton*>("cmdOK")->click();
        return d->result();
    });
    ASSERT_TRUE(finder.ValidateAdmission(""));
    EXPECT_EQ(finder.Admission.IDNumber, "512001");
    EXPECT_EQ(finder.Admission.HospitalNumber, "100101");
}

TEST_F(PatientIndex, OpensAnOutPatientVisitByAdmissionAndHospitalNumber)
{
    auto& visit = finder.PatientClass.clsOutPatient;
    ASSERT_TRUE(visit.OpenOutPatient("710012", "100103"));
    EXPECT_EQ(visit.AdmissionDate, QDateTime(QDate(2026, 12, 14), QTime(7, 30)));
    EXPECT_FALSE(visit.DischargeDate.isValid());
    EXPECT_EQ(visit.OPDHistory.ChiefComplaint, "FOR HD");
    EXPECT_EQ(visit.OPDHistory.HowAdmitted.Description, "OPD");
    EXPECT_EQ(visit.Account.AccountNumber, "100103");
    EXPECT_EQ(visit.Patient.FirstName, "ANA");
    EXPECT_FALSE(visit.OpenOutPatient("710012", "100101")) << "the visit belongs to another patient";
    ASSERT_TRUE(visit.Patient.LoadPatient("100101"));
    EXPECT_EQ(visit.Patient.LastName, "SANTOS");
}

TEST_F(PatientIndex, StoresANewPatientWithTheNextNumberAndUpdatesAKnownOne)
{
    clsPatient& p = finder.PatientMaster;
    p.clear();
    p.LastName = "DELA CRUZ";
    p.FirstName = "JUAN";
    p.MiddleName = "O'BRIEN";
    p.sex = "M";
    p.BirthDate = QDate(1970, 1, 2);
    p.age = "56";
    p.Nationality.code = "01";
    p.CivilStatus.code = "M";
    p.Address.Barangay = "Brgy. Uno";
    p.Address.HouseStreet = "1 Road";
    p.Address.ZipCode = "3100";
    p.BarangayCaptain = "";
    // The cleared record has no hospital number, so this call stores a new row and writes the
    // number back into the object: 100104 + 1 = 100105.
    p.Update();
    EXPECT_EQ(p.HospitalNumber, "100105");
    // The account number is the patient's own number, which did not exist before the first
    // Update(). With the number filled in, the second call changes the same row: 4 seeded patients
    // and 1 new make 5.
    p.Account.AccountNumber = p.HospitalNumber;
    p.Update();
    EXPECT_EQ(session.db().count("PATIENT_DATA..tbMaster"), 5);
    EXPECT_EQ(session.db().scalar("SELECT MiddleName || '|' || BirthDate || '|' || AccountNum FROM PATIENT_DATA..tbMaster "
                                  "WHERE HospNum = '100105'"),
              "O'BRIEN|1970-01-02|100105");

    ASSERT_TRUE(finder.ValidatePatient("100103"));
    finder.PatientMaster.FirstName = "ANALYN";
    finder.PatientMaster.BirthDate = QDate();
    finder.PatientMaster.Update();
    // In SQL a NULL operand makes the whole || result NULL, so COALESCE turns the cleared birth
    // date into a word that can be compared.
    EXPECT_EQ(session.db().scalar("SELECT FirstName || '|' || COALESCE(BirthDate, 'none') FROM PATIENT_DATA..tbMaster "
                                  "WHERE HospNum = '100103'"),
              "ANALYN|none");
}

TEST_F(PatientIndex, StoringRunsInsideTheSharedConnectionsTransaction)
{
    clsPatient& p = finder.PatientMaster;
    p.clear();
    p.LastName = "BAUTISTA";
    // The throw comes after Update() has done its work. If Update() committed by itself or wrote
    // over another connection, the row would survive the rollback and the count below would be 1.
    EXPECT_THROW(InTransaction([&] {
                     p.Update();
                     throw DbError("the registration failed after the master record");
                 }),
                 DbError);
    EXPECT_EQ(session.db().count("PATIENT_DATA..tbMaster", "LastName = 'BAUTISTA'"), 0);
}

// Stands outside the fixture, whose constructor expects the connection to be accepted.
TEST(PatientIndexConnection, RefusesAConnectionWithoutTheMasterFile)
{
    ProgramSession session;
    session.db().exec("DROP TABLE PATIENT_DATA..tbMaster");
    clsPatientFinder finder;
    EXPECT_FALSE(finder.InitConnection(&Db(), ""));
    EXPECT_FALSE(finder.InitConnection(nullptr, ""));
    // Without an accepted connection the search throws; a plain false would read as "no such
    // patient".
    EXPECT_THROW(finder.ValidatePatient("100101"), DbError);
}

} // namespace
