/*
 * Drives the two clinical record windows, frmFinal for charge patients and frmCashFinal for cash
 * patients, through their own widgets and checks what they show, load, ask and store. In most
 * tests a record is opened, the event loop is run so that the load timer fills the header, and
 * texts, tabs, recorded area loads and message boxes are then compared with what is expected. The
 * windows and the patient list share process-wide state such as CurrentPatient, HeaderInfo,
 * ExamChecks and the finder pointers, so tests set it beforehand and the fixture takes down what
 * it owns afterwards. Answers to questions have to be queued before the step that asks them, since
 * the boxes are answered by the session and not by a person.
 */
#include "platform/components/clsDiagnosisCodeFinder.h"
#include "common/frmMessageAlert.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsStatement.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "shared/Database.h"
#include "base/Forms.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"
#include "support/RecordOpening.h"
#include "support/WindowTeardown.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each patient stands for one way of finding a header. 100101 and 100102 have a master record and
// an admission, 100201 a master record and an out-patient visit, 100299 a visit without a master
// record, 100301 a unit registration without a visit, and C0000004 is known to the cash table
// instead of tbMaster. The trailing blanks in 'DELA CRUZ  ' and 'JUAN  ' are deliberate input for
// the name formatting, and diet '99' has no row in tbCoDiet. Changing a row here changes
// expectations in several tests.
const char* const kFixture = R"SQL(
INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('S', 'SINGLE'), ('M', 'MARRIED');
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
    ('D001', 'REYES', 'ANA', 'B.'), ('D002', 'SANTOS', 'JOSE', 'C.'), ('D003', 'LIM', 'PAZ', 'D.');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('PW-201', 'C');
INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('02', 'RENAL DIET');
INSERT INTO BUILD_FILE..tbExecPackageCode (PackageID, Description) VALUES ('PK01', 'RENAL CARE PACKAGE');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, BloodType, CivilStatusID) VALUES
    ('100101', 'DELA CRUZ  ', 'JUAN  ', 'SANTOS', 'M', '1960-03-05 00:00:00', '64', 'O+', 'M'),
    ('100102', 'PASCUAL', 'NENA', 'RUIZ', 'F', NULL, '71', 'AB', 'S'),
    ('100201', 'GARCIA', 'ROSA', 'MENDOZA', 'F', '1970-01-02 00:00:00', '54', 'A+', 'S'),
    ('100301', 'DELA PAZ', 'CORAZON', 'VILLA', 'F', '1958-04-11 00:00:00', '68', 'B+', 'M');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID, Age, HowAdmitted, AdmittingDiagnosis,
                                     ChiefComplaint, AdmittingImpression, AttendingDoctor1, AttendingDoctor2, AdmittingDoctor) VALUES
    ('512001', '100101', '2026-12-08 10:30:00', NULL, 'PW-201', '64', 'ADMITTED VIA ER', 'CKD 5', 'BODY WEAKNESS',
     'UREMIA', 'D001', 'D002', 'D003'),
    ('512002', '100102', '2026-12-01 14:05:00', '2026-12-13 16:45:09', 'PW-201', '71', 'DIRECT', 'AKI', 'OLIGURIA',
     'ATN', 'D002', NULL, 'D001');
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PackageId, transplantID, dialysisID, DietID) VALUES
    ('512001', 'PK01', '0', '1', '02'), ('512002', NULL, '1', '2', '99');
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, DcrDate, ChiefComplaint, HowAdmitted) VALUES
    ('710001', '100201', '2026-12-14 08:15:00', NULL, 'FOR MAINTENANCE HD', 'WALK-IN'),
    ('710002', '100299', '2026-12-12 09:00:00', '2026-12-12 15:00:00', 'FOR HD', 'REFERRED');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType) VALUES
    ('00000011', '100101', '512001', datetime(GETDATE(), '-2 hours'), 'H', 'I'),
    ('00000012', '100201', '710001', datetime(GETDATE(), '-3 hours'), 'H', 'O'),
    ('00000013', 'C0000004', '00000006B', datetime(GETDATE(), '-4 hours'), 'C', 'O');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, PatientType, Complaints) VALUES
    ('00000014', '100301', '00000009B', '2026-12-13 07:30:00', '100301', 'H', 'O', 'FOR HD, NO VISIT TODAY');
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, BirthDate, Age, Sex, CivilStatusID, AdmDate) VALUES
    ('C0000004', 'BAUTISTA', 'LINA', '', '1980-07-09 00:00:00', '44', 'F', 'M', '2026-06-01 07:45:00');
)SQL";

// What the patient list hands the window, and the header it should show after the first tick.
struct Opening
{
    // Goes into the failure trace, so a failing check in the shared loop can be told from those of
    // the other cases.
    const char* name;
    // Chooses the window: true opens frmCashFinal, false frmFinal. It is independent of
    // patientType, as the revoked in-patient shown in the cash window proves.
    bool cash;
    const char* hospNum;
    const char* idNum;
    const char* patientType;
    const char* status;
    std::vector<std::pair<const char*, const char*>> boxes;  // object name, text
    // Expected both in the shared CurrentPatient and in the window's own patient copy; empty where
    // no registration was found.
    const char* roomClass;
    const char* roomId;         // CurrentRoomID afterwards ("-" for untouched)
    const char* doctorCode;     // AttendingDoctor1Code afterwards
};

// Owns the session, the patient finder and any statement of account for one test, and opens
// records in the way the patient list does. Tests read the windows through box() and learn what
// ran from the calls list, which recordLoaders() fills through signals.
class RecordWindowTest : public ::testing::Test
{
protected:
    // The record's keys and header are shown with one component at a time, connected or not (the
    // diagnosis look-up, a statement of account without its billing connection), so each case
    // shows what that component does alone; the program's own start-up is walked by the nurse's
    // day (tests/shell/test_nurse_day.cpp).
    void SetUp() override
    {
        // The session has to come first, because the finder's connection is taken from Db() two
        // lines further on.
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kFixture));
        PatientFinder = new clsPatientFinder();
        ASSERT_TRUE(PatientFinder->InitConnection(&Db(), QString()));
    }
    void TearDown() override
    {
        // The pinned clock and the trace hook go first. A hook may hold references to locals of
        // the test that has just ended, so it must not see statements issued while the windows are
        // unloaded.
        ServerClock::reset();
        ServerTrace::clearHook();
        // Windows go while the finder, the statement and the session still exist; the session is
        // released last, after everything that could use its database.
        unloadAllWindows();
        delete PatientFinder;
        PatientFinder = nullptr;
        delete AccountStatement;
        AccountStatement = nullptr;
        session.reset();
    }

    // Lets queued work and the load timer run.
    static void settle()
    {
        settleEvents();
    }

    // As the hemodialysis patient list opens a record.
    ClinicalRecordWindow& open(bool cash, const QString& hospNum, const QString& idNum, const QString& type,
                               const QString& status = QStringLiteral("H"),
                               const QString& hemoNum = QStringLiteral("00000001"))
    {
        // Marks the x-ray results as not yet loaded, so the first visit to "View Results" after an
        // opening loads them whatever an earlier opening left behind.
        CurrentPatient.ReloadResults[ResultTab::Xray] = true;
        // The braces take hospital number, ID number, hemo number, type, status, which is not the
        // order of this method's own parameters, where the hemo number comes last so that it can
        // be left out.
        return openRecordAsTheListDoes(cash, {hospNum, idNum, hemoNum, type, status});
    }

    // Finds a header box by object name, whether it is a single-line or a multi-line edit. A name
    // that matches neither is reported here, because the empty string returned would otherwise
    // pass a case that expects an empty box.
    static QString box(ClinicalRecordWindow& w, const char* name)
    {
        if (auto* line = w.findChild<QLineEdit*>(QString::fromLatin1(name)))
            return line->text();
        if (auto* text = w.findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
            return text->toPlainText();
        ADD_FAILURE() << "no box " << name;
        return {};
    }

    // Records which area loads and function-key actions of the window ran, in order.
    QStringList calls;
    // Subscribes to the window's signals and adds a word to calls for each. Loads that ran before
    // this call are not seen, so it has to run between open() and settle() to catch the opening's
    // own loads. Calling it twice on one window would record every event twice.
    void recordLoaders(ClinicalRecordWindow& w)
    {
        // The results area is in the table, but the loop passes over it: its load is reported with
        // a tab number and has its own connection below.
        const std::pair<RecordArea*, const char*> areas[] = {
            {w.sendRequests, "orders"},   {w.nurseActivity, "requests"},   {w.patientProfile, "profile"},
            {w.treatmentSummary, "consultations"}, {w.progressNotes, "notes"}, {w.treatmentSheet, "treatment"},
            {w.medications, "medications"}, {w.vitalSigns, "vitals"},      {w.results, "results"}};
        // The capture "what = what" copies the name out of the structured binding, since C++17
        // does not allow a lambda to capture a binding by name directly.
        for (auto [area, what] : areas)
            if (area != w.results)
                QObject::connect(area, &RecordArea::loaded, area, [this, what = what] { calls << what; });
        // X-ray gets its own word and the other tabs their number, so Ultrasound is recorded as
        // "results 1" and Laboratory as "results 3".
        QObject::connect(w.results, &ResultTabsArea::resultsLoaded, w.results, [this](int tab) {
            calls << (tab == ResultTab::Xray ? QStringLiteral("xray") : QStringLiteral("results %1").arg(tab));
        });
        // Two of the launches are recorded; any other index is left out of calls without a
        // failure.
        QObject::connect(w.sendRequests, &SendRequestsArea::launched, w.sendRequests, [this](int index) {
            if (index == SendRequestsArea::Pharmacy)
                calls << "pharmacy";
            else if (index == SendRequestsArea::CentralSupply)
                calls << "supply";
        });
        // F10 is the one key recorded by its answer. The pharmacy and supply keys show up through
        // the launched signal above, and recording them here too would list them twice.
        QObject::connect(&w, &ClinicalRecordWindow::functionKeyAnswered, &w, [this](int key) {
            if (key == Qt::Key_F10)
                calls << "icd";
        });
    }

    std::unique_ptr<ProgramSession> session;
};

// A header box showing the date and time its registration was stored with, which the fixture
// takes from the clock.
constexpr const char* kRegisteredAt = "(the registration's date and time)";

// The caption starts with 41 blanks: 40 from the fill and one that begins the literal. The
// comparison is exact, so the blanks count.
const QString kPackageCaption = QString(40, u' ') + QStringLiteral(" Executive Package Type : RENAL CARE PACKAGE");

// Runs every way of finding a patient through one loop: opens the record, checks the blank header
// before the timer, then the filled boxes, the shared state and the window's own copy after it.
TEST_F(RecordWindowTest, OpensEachKindOfPatientIntoItsWindowWithItsHeader)
{
    // The ages shown are the patients' on the fixture's day, by their birth dates.
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    // In the first case the birth date 1960-03-05 gives 66 on 2026-12-14, although the stored Age
    // is 64. The doctors move one box along: the admitting doctor D003 fills txtDoctor1, the
    // attending doctors D001 and D002 fill txtDoctor2 and txtDoctor3, while the attending code
    // kept is D001. A single blank differs from an empty text: txtPatient starts as a blank, so a
    // blank after the load means no name was found for it.
    const std::vector<Opening> cases = {
        {"charge in-patient", false, "100101", "512001", "I", "H",
         {{"txtPatient", "DELA CRUZ ,JUAN SANTOS"}, {"txtSex", "M"}, {"txtStatus", "MARRIED"},
          {"txtDob", "03/05/1960"}, {"txtAge", "66"}, {"txtRoom", "PW-201"},
          {"txtDateAdmitted", "12/08/2026 10:30:00 AM"}, {"txtDateDischarged", ""},
          {"txtDoctor1", "LIM, PAZ D."}, {"txtDoctor2", "REYES, ANA B."}, {"txtDoctor3", "SANTOS, JOSE C."},
          {"txtDiagnosis", "CKD 5"}, {"txtBloodType", "O+"}, {"txtAdiet", "RENAL DIET"},
          {"txtADMDiagnosis", "CKD 5"}, {"txtChiefComplaints", "BODY WEAKNESS"}, {"txtImpression", "UREMIA"},
          {"txtMannerOfAdmission", "ADMITTED VIA ER"}},
         "C", "-", "D001"},
        {"discharged in-patient without birth date, diet code not in the catalogue", false, "100102", "512002", "I",
         "H",
         {{"txtPatient", "PASCUAL ,NENA RUIZ"}, {"txtDob", ""}, {"txtDateDischarged", "12/13/2026 04:45:09 PM"},
          {"txtDateAdmitted", "12/01/2026 02:05:00 PM"}, {"txtDoctor3", ""}, {"txtAdiet", ""}},
         "C", "-", "D002"},
        {"charge out-patient", false, "100201", "710001", "O", "H",
         {{"txtPatient", "GARCIA ,ROSA MENDOZA"}, {"txtSex", "F"}, {"txtStatus", "SINGLE"}, {"txtDob", "01/02/1970"},
          {"txtAge", "56"}, {"txtRoom", "HEMO/OPD"}, {"txtDateAdmitted", "12/14/2026"}, {"txtDateDischarged", ""},
          {"txtChiefComplaints", "FOR MAINTENANCE HD"}, {"txtMannerOfAdmission", "WALK-IN"},
          {"txtDoctor1", " "}, {"txtDoctor2", " "}, {"txtDiagnosis", " "}, {"txtBloodType", ""}, {"txtAdiet", ""},
          {"txtADMDiagnosis", ""}},
         "A", "OPD", ""},
        {"out-patient the unit registered itself, without a visit at the hospital: an out-patient of the unit "
         "since the registration",
         false, "100301", "00000009B", "O", "H",
         {{"txtPatient", "DELA PAZ ,CORAZON VILLA"}, {"txtSex", "F"}, {"txtStatus", "MARRIED"}, {"txtDob", "04/11/1958"},
          {"txtAge", "68"}, {"txtRoom", "HEMO/OPD"}, {"txtDateAdmitted", "12/13/2026"}, {"txtDateDischarged", ""},
          {"txtChiefComplaints", "FOR HD, NO VISIT TODAY"}, {"txtMannerOfAdmission", ""}, {"txtDoctor1", " "}},
         "A", "OPD", ""},
        {"out-patient number neither the hospital nor the unit's registrations know: the master record's name, "
         "birth date, age and sex",
         false, "100201", "00000007B", "O", "H",
         {{"txtPatient", "GARCIA ,ROSA MENDOZA"}, {"txtSex", "F"}, {"txtDob", "01/02/1970"}, {"txtAge", "56"},
          {"txtStatus", " "}, {"txtRoom", " "}, {"txtDateAdmitted", " "}, {"txtDoctor1", " "}, {"txtAdiet", ""}},
         "", "-", ""},
        {"out-patient with neither a visit nor a master record", false, "100999", "00000008B", "O", "H",
         {{"txtPatient", " "}, {"txtSex", " "}, {"txtDob", ""}, {"txtAge", ""}}, "", "-", ""},
        {"out-patient whose master record is missing", false, "100299", "710002", "O", "H",
         {{"txtPatient", " "}, {"txtRoom", " "}, {"txtSex", " "}, {"txtDateAdmitted", "12/12/2026"},
          {"txtDateDischarged", "12/12/2026"}, {"txtChiefComplaints", "FOR HD"}, {"txtMannerOfAdmission", "REFERRED"}},
         "A", "OPD", ""},
        {"cash patient first registered months before: the time of the registration opened", true, "C0000004",
         "00000006B", "O", "C",
         {{"txtPatient", "BAUTISTA ,LINA "}, {"txtSex", "F"}, {"txtStatus", "MARRIED"}, {"txtDob", "07/09/1980"},
          {"txtAge", "46"}, {"txtRoom", "HEMO/OPD"}, {"txtDateAdmitted", kRegisteredAt},
          {"txtDateDischarged", ""}, {"txtDoctor2", " "}, {"txtAdiet", ""}, {"txtChiefComplaints", ""}},
         "A", "HEMO/OPD", ""},
        {"cash patient without a cash registration", true, "C0000099", "00000099B", "O", "C",
         {{"txtPatient", " "}, {"txtRoom", " "}, {"txtDateAdmitted", " "}, {"txtDob", ""}},
         "", "-", ""},
        {"revoked in-patient registration in the cash window", true, "100101", "512001", "I", "R",
         {{"txtPatient", "DELA CRUZ ,JUAN SANTOS"}, {"txtRoom", "PW-201"}, {"txtAdiet", "RENAL DIET"},
          {"txtDoctor2", "REYES, ANA B."}},
         "C", "-", "D001"},
        {"in-patient without an admission number", false, "100101", " ", "I", "H",
         {{"txtPatient", " "}, {"txtRoom", " "}}, "", "-", ""},
        {"in-patient unknown to the index", false, "100999", "599999", "I", "H",
         {{"txtPatient", " "}, {"txtDoctor1", " "}, {"txtId", "599999"}, {"txtPno", "100999"}, {"txtDob", ""},
          {"txtAge", ""}, {"txtAdiet", ""}, {"txtDiagnosis", " "}},
         "", "-", ""},
    };
    // All cases run in one test with both windows unloaded after each, so a case starts with a new
    // window but with the shared state of the one before, which is why that state is set first.
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.name);
        // Marker values tell "not touched" from "written empty". The room keeps "-" when no
        // registration is found, whereas "OLD-CODE" has to be gone in every case, also for an
        // unknown patient, so that no earlier patient's doctor is carried over.
        CurrentPatient.CurrentRoomID = QStringLiteral("-");
        CurrentPatient.CurrentRoomClass.clear();
        HeaderInfo.AttendingDoctor1Code = QStringLiteral("OLD-CODE");
        ClinicalRecordWindow& w = open(c.cash, QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum),
                                       QString::fromLatin1(c.patientType), QString::fromLatin1(c.status));
        // Connected before the event loop runs, so the loads started by the timer are all
        // recorded.
        recordLoaders(w);
        // The window kind follows the cash flag alone, not the patient type or the status.
        EXPECT_EQ(w.kind(), c.cash ? ClinicalRecordWindow::Kind::Cash : ClinicalRecordWindow::Kind::Charge);
        // Shown at once on the treatment tab, the header still blank.
        EXPECT_EQ(w.tabSSTab1->currentIndex(), 5);
        // The header is filled from the timer and not by the opening itself, so the single blank
        // must still be there at this point.
        EXPECT_EQ(w.txtPatient->text(), QStringLiteral(" "));
        settle();
        // The profile's boxes, placed when its tab is first shown, show what the header load wrote.
        w.patientProfile->ensureBuilt();
        for (const auto& [name, text] : c.boxes) {
            // The cash registration is stored as four hours before the clock at seeding time, so
            // no literal can be written for it. The marker makes the loop read the stored value
            // back and format it with MDYTIME; all other expectations are compared as they stand.
            const QString expected =
                QString::fromUtf8(text) == QLatin1String(kRegisteredAt)
                    ? session->db().scalar(QStringLiteral("SELECT MDYTIME(AdmDate) FROM HEMODIALYSIS..tbHemoMaster "
                                                          "WHERE HospNum = ? AND IDNum = ?"),
                                           {QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum)})
                    : QString::fromUtf8(text);
            // The box name is added to the message because one case checks up to eighteen boxes on
            // this line.
            EXPECT_EQ(box(w, name), expected) << name;
        }
        // The shared values are compared before the window's own copy, so a failure shows which of
        // the two went wrong.
        EXPECT_EQ(CurrentPatient.CurrentRoomClass, QString::fromLatin1(c.roomClass));
        EXPECT_EQ(CurrentPatient.CurrentRoomID, QString::fromLatin1(c.roomId));
        EXPECT_EQ(HeaderInfo.AttendingDoctor1Code, QString::fromLatin1(c.doctorCode));
        // The record keeps its own copy, which its charges, prices and requests read.
        EXPECT_EQ(w.patient().RoomClass, QString::fromLatin1(c.roomClass));
        EXPECT_EQ(w.patient().AttendingDoctorCode, QString::fromLatin1(c.doctorCode));
        // The request lists load whatever the path found, then the treatment sheet.
        ASSERT_GE(calls.size(), 2);
        // Just the last two entries are compared: the request lists and then the treatment sheet
        // close every load, even for a patient nobody knows. The size check before it keeps the
        // start position from going negative.
        EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"requests", "treatment"}));
        EXPECT_FALSE(w.pctMeter->isVisible());
        EXPECT_EQ(w.patient().HospNum, QString::fromLatin1(c.hospNum));
        // None of these openings, not even those of unknown patients, may stop at a dialog.
        EXPECT_TRUE(session->boxes().dialogs().isEmpty());
        // Both kinds are unloaded whichever was opened, and the calls are emptied so that the next
        // case's tail cannot be mistaken for this one's.
        calls.clear();
        frmFinal::Unload();
        frmCashFinal::Unload();
        settle();
    }
}

// Admission 512001 has an extension row with package PK01, transplant 0 and dialysis 1; visit
// 710001 has none. The first window is unloaded in between, so the plain caption of the second is
// that of a new window and not a leftover.
TEST_F(RecordWindowTest, CaptionFollowsTheExecutivePackageAndStaysWithoutExtensionRow)
{
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    // The package is read with the header, so the caption is still the plain one before the timer
    // has run.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Clinical Procedures"));
    settle();
    EXPECT_EQ(w.windowTitle(), kPackageCaption);
    EXPECT_EQ(ExamChecks.TransplantID, QStringLiteral("0"));
    EXPECT_EQ(ExamChecks.DialysisID, QStringLiteral("1"));
    frmFinal::Unload();
    settle();
    ClinicalRecordWindow& other = open(false, QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    settle();
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Clinical Procedures"));
}

TEST_F(RecordWindowTest, MeterShowsWhileTheRequestListsLoad)
{
    // The start values false and -1 fail the checks below if the request lists never load and the
    // lambda never runs.
    bool shownDuringLoad = false;
    int value = -1;
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    // The signal is sent from within the load, which makes this the one place where the meter can
    // be seen while it is up; after settle() it is hidden again.
    QObject::connect(w.nurseActivity, &RecordArea::loaded, w.nurseActivity, [&] {
        // isHidden() asks for the widget's own state. isVisible() would also depend on the window
        // being on the screen, which this test does not rely on.
        shownDuringLoad = !w.pctMeter->isHidden() && w.lblMeter->isEnabled() && !w.lblMeter->isHidden();
        w.ProgressBarMeter->setValue(50);
        value = w.ProgressBarMeter->maximum();
    });
    settle();
    EXPECT_TRUE(shownDuringLoad);
    EXPECT_EQ(value, 100);
    EXPECT_TRUE(w.pctMeter->isHidden());
    EXPECT_EQ(w.lblMeter->text(), QStringLiteral("Loading Patient Records"));
    // The cash window keeps its meter on the treatment tab.
    ClinicalRecordWindow& cash = frmCashFinal::Get();
    EXPECT_EQ(cash.pctMeter->parentWidget(), cash.page(5));
    EXPECT_EQ(w.pctMeter->parentWidget(), static_cast<QWidget*>(&w));
}

// Walks the main tabs in turn and compares the loads each change causes. The checks follow
// setCurrentIndex directly, without running the event loop, so the dispatch must answer within the
// change itself.
TEST_F(RecordWindowTest, TabDispatchLoadsEachTabOnSelectionAndTheXrayOnlyOnce)
{
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    recordLoaders(w);
    settle();
    calls.clear();
    // Tabs 0 to 2 load nothing. The repeated visits to 3 and 7 load again each time, while the
    // second visit to 8 loads nothing because the first one used up the x-ray flag.
    const std::vector<std::pair<int, QStringList>> selections = {
        {0, {}}, {1, {}}, {2, {}}, {3, {"consultations"}}, {4, {"notes"}}, {5, {"treatment"}},
        {6, {"medications"}}, {7, {"vitals"}}, {8, {"xray"}}, {3, {"consultations"}}, {8, {}},
        {7, {"vitals"}}, {7, {}},   // selecting the selected tab again is no change
    };
    for (const auto& [tab, expected] : selections) {
        SCOPED_TRACE(tab);
        calls.clear();
        w.tabSSTab1->setCurrentIndex(tab);
        EXPECT_EQ(calls, expected);
    }
    // The flag in the shared state is what stops the second x-ray load; the load has to clear it.
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Xray]);
}

TEST_F(RecordWindowTest, EachResultTabLoadsOncePerOpenedPatient)
{
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    // Set after open(), which marks the x-ray tab alone; here every result tab has to start as not
    // loaded.
    CurrentPatient.ReloadResults.fill(true);
    recordLoaders(w);
    settle();
    calls.clear();
    // The result tabs are created when their page is built, so the inner tab widget can be used
    // only after this call.
    w.results->ensureBuilt();
    QTabWidget& results = *w.results->tabSSTab2;
    // Main tab or result tab selected, and what loaded.
    const std::vector<std::tuple<bool, int, QStringList>> selections = {
        {true, 8, {"xray"}},
        {false, ResultTab::Ultrasound, {"results 1"}},
        {false, ResultTab::Xray, {}},          // the x-ray tab loads with "View Results" only
        {false, ResultTab::Ultrasound, {}},
        {false, ResultTab::Laboratory, {"results 3"}},
        {true, 5, {"treatment"}},
        {true, 8, {}},                          // back on Laboratory: nothing again
        {false, ResultTab::Neurology, {"results 8"}},
    };
    // One list steers two tab widgets; the flag picks the main tabs or the result tabs, and the
    // trace says which.
    for (const auto& [mainTab, tab, expected] : selections) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(mainTab ? "main" : "result").arg(tab).toStdString());
        calls.clear();
        (mainTab ? w.tabSSTab1 : &results)->setCurrentIndex(tab);
        EXPECT_EQ(calls, expected);
    }
    // The tabs visited have used up their flags, and the three below, which were never selected,
    // must still be due. A load that cleared all flags at once would pass the steps above but fail
    // there.
    for (int tab : {ResultTab::Xray, ResultTab::Ultrasound, ResultTab::Laboratory, ResultTab::Neurology})
        EXPECT_FALSE(CurrentPatient.ReloadResults[size_t(tab)]) << tab;
    for (int tab : {ResultTab::CTScan, ResultTab::HeartStation, ResultTab::Pulmonary})
        EXPECT_TRUE(CurrentPatient.ReloadResults[size_t(tab)]) << tab;
}

// Looks at the windows straight after creation, with no patient, to see which tab each comes up
// on, what its Load has already loaded and which pages have controls.
TEST_F(RecordWindowTest, LoadSelectsTheOpeningTabsOfEachKind)
{
    // Which areas have loaded, by tab: a window's Load runs before anyone could listen.
    auto loadsByTab = [](ClinicalRecordWindow& w) {
        // loadCount() is kept by the page itself, so it also counts loads that ran during
        // construction, before a signal could be connected.
        std::vector<int> loads;
        for (int tab = 0; tab < w.tabSSTab1->count(); ++tab)
            loads.push_back(w.page(tab)->loadCount());
        return loads;
    };
    ClinicalRecordWindow& charge = frmFinal::Get();
    EXPECT_EQ(charge.tabSSTab1->currentIndex(), 5);
    // The charge window comes up on tab 5 already: its Load changes no tab and loads nothing.
    EXPECT_EQ(loadsByTab(charge), std::vector<int>(9, 0));
    // The timer is already running when the window exists, so the header load follows as soon as
    // the event loop runs.
    EXPECT_TRUE(charge.Timer1->isActive());
    EXPECT_EQ(charge.Timer1->interval(), 1);

    // The cash window comes up on tab 0, so its Load's tab 5 is a change the dispatch answers.
    ClinicalRecordWindow& cash = frmCashFinal::Get();
    // A single load, at position 5: the treatment sheet, caused by the change from tab 0 to tab 5.
    EXPECT_EQ(loadsByTab(cash), (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0}));

    // The tabs nobody looked at have no controls yet; "View Results" shows the charge window's
    // results on the x-ray tab and the cash window's on the pulmonary tab.
    for (auto [window, opening] : {std::pair{&charge, "&X-ray"}, std::pair{&cash, "Pulmonary"}}) {
        SCOPED_TRACE(opening);
        // Tab 5 is left out because it is the one being looked at; the others in the list have to
        // stay unbuilt until they are selected.
        for (int tab : {3, 4, 6, 7, 8})
            EXPECT_FALSE(window->page(tab)->isBuilt()) << tab;
        window->tabSSTab1->setCurrentIndex(8);
        ASSERT_TRUE(window->results->isBuilt());
        QTabWidget& results = *window->results->tabSSTab2;
        EXPECT_EQ(results.tabText(results.currentIndex()), QString::fromLatin1(opening));
        // The windows are not on the screen yet, so isVisibleTo() asks whether the page would show
        // once its window does.
        EXPECT_TRUE(results.currentWidget()->isVisibleTo(window));
    }

    // A tab built when first selected in a window on the screen shows its controls.
    charge.show();
    QCoreApplication::processEvents();
    // Tab 8 is missing here because it was built by the loop above.
    for (int tab : {3, 4, 6, 7})
        EXPECT_FALSE(charge.page(tab)->isBuilt()) << tab;
    // The controls are reached through functions and not stored as pointers, because they do not
    // exist when this table is made; a pointer copied now would be read before the page is built.
    const std::vector<std::pair<int, std::function<QWidget*()>>> firstControls = {
        {3, [&] { return charge.treatmentSummary->mshflexClin; }},
        {4, [&] { return charge.progressNotes->SSNotebookNotes; }},
        {6, [&] { return charge.medications->mshflexMedication; }},
        {7, [&] { return charge.vitalSigns->mshflexVitalSigns; }},
    };
    for (const auto& [tab, control] : firstControls) {
        charge.tabSSTab1->setCurrentIndex(tab);
        // Stops the test if the page was not built, since the next line would then call a method
        // through an unbuilt control.
        ASSERT_TRUE(charge.page(tab)->isBuilt()) << tab;
        EXPECT_TRUE(control()->isVisible()) << tab;
    }
    EXPECT_EQ(cash.windowTitle(), QStringLiteral("Clinical Procedures"));

    QStringList captions;
    for (int i = 0; i < charge.tabSSTab1->count(); ++i)
        captions << charge.tabSSTab1->tabText(i);
    // An ampersand marks the access key and is part of the tab text, so it has to be in the
    // expected captions.
    EXPECT_EQ(captions, (QStringList{"&Send Requests", "Nurses Activity Request", "Patient Profile",
                                     "Treatment Summary", "&Medical Progress Notes", "Treatment Procedure",
                                     "Medication/s and Physician Order/s", "Vital Signs", "View Results"}));
}

TEST_F(RecordWindowTest, OrdersAreaIsLaidOutForEachKind)
{
    // Leaves values of an earlier patient behind, so that the "0" checked next must have been
    // written by the window coming up.
    ExamChecks.SpecimenCode = ExamChecks.TransplantID = ExamChecks.DialysisID = QStringLiteral("9");
    frmFinal& charge = frmFinal::Get();
    EXPECT_EQ(ExamChecks.SpecimenCode, QStringLiteral("0"));
    EXPECT_EQ(ExamChecks.PendingMsgHead, QStringLiteral("The same exam had been requested at..."));
    EXPECT_EQ(ExamChecks.PendingMsgTail, QStringLiteral("   and it is Pending..."));
    MSHFlexGrid& g = *charge.sendRequests->mshflexOrders;
    // Row 0 holds the captions and row 1 is the one blank data row, so an orders grid with nothing
    // in it still has two rows.
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 17);
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("DESCRIPTION                                      "));
    EXPECT_EQ(g.TextMatrix(0, 14), QStringLiteral("DIALYSIS"));
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
    EXPECT_EQ(g.ColWidth(1), 813);
    EXPECT_EQ(g.ColWidth(8), 3313);
    // Compared with column 0 rather than with a number, so the description column keeps its lead
    // of 4000 if the base width changes.
    EXPECT_EQ(g.ColWidth(3), g.ColWidth(0) + 4000);
    // Columns 9 to 16 have width zero: the grid carries their values without showing them,
    // including column 14 whose caption is checked above.
    for (int c = 9; c < 17; ++c)
        EXPECT_EQ(g.ColWidth(c), 0) << c;
    const SendRequestsArea& orders = *charge.sendRequests;
    ASSERT_NE(orders.mshflexProfileList, nullptr);
    EXPECT_TRUE(orders.mshflexProfileList->isHidden());
    EXPECT_EQ(orders.mshflexProfileList->Cols(), 5);
    EXPECT_EQ(orders.mshflexProfileList->Rows(), 2);
    EXPECT_TRUE(orders.lstListLaboratory->isSortingEnabled());
    EXPECT_TRUE(orders.lstListLaboratory->isEnabled());

    const SendRequestsArea& cash = *frmCashFinal::Get().sendRequests;
    // The cash grid has two columns fewer than the charge grid, so code working on both must not
    // assume 17.
    EXPECT_EQ(cash.mshflexOrders->Cols(), 15);
    // The profile list does not exist in the cash window at all, where in the charge window it
    // exists but is hidden.
    EXPECT_EQ(frmCashFinal::Get().findChild<MSHFlexGrid*>(QStringLiteral("mshflexProfileList")), nullptr);
    for (QWidget* off : std::initializer_list<QWidget*>{cash.lstListLaboratory, cash.lstListXray, cash.lstListUltra,
                                                         cash.lstListOthers, cash.cmdSave, cash.cmdDelete})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // Buttons 0, 3 and 4 are hidden in the cash window; the check on button 3 of the charge window
    // shows that the difference comes from the kind.
    for (int i : {0, 3, 4})
        EXPECT_TRUE(cash.cmdNextPatient[i]->isHidden()) << i;
    EXPECT_FALSE(orders.cmdNextPatient[3]->isHidden());
}

// Changes the stored admission behind the open window, presses F5 and checks that the new
// discharge time arrives with the next tick. The second half removes the admission to see what F5
// leaves standing.
TEST_F(RecordWindowTest, F5ReloadsHeaderAndTreatmentSheetOnlyAndKeepsTheTab)
{
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    recordLoaders(w);
    settle();
    w.tabSSTab1->setCurrentIndex(7);
    // Leaves the window on a tab other than the treatment tab, so that a reload jumping back to
    // tab 5 would be noticed.
    w.tabSSTab1->setCurrentIndex(8);
    calls.clear();
    session->db().exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-14 13:00:00' WHERE IDNum = '512001'"));
    // The key goes to a text box, as when the user's focus is in the header; the window has to
    // pick it up from there.
    QTest::keyClick(w.txtStatus, Qt::Key_F5);
    EXPECT_EQ(w.txtDateDischarged->text(), QString());  // not before the tick
    settle();
    EXPECT_EQ(w.txtDateDischarged->text(), QStringLiteral("12/14/2026 01:00:00 PM"));
    // The treatment sheet is loaded although tab 8 is selected, and the results on that tab are
    // not loaded again.
    EXPECT_EQ(calls, (QStringList{"requests", "treatment"}));
    EXPECT_EQ(w.tabSSTab1->currentIndex(), 8);

    // After the admission can no longer be found, F5 keeps the last texts: nothing is emptied first.
    session->db().exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '512001'"));
    QTest::keyClick(w.txtStatus, Qt::Key_F5);
    settle();
    EXPECT_EQ(w.txtPatient->text(), QStringLiteral("DELA CRUZ ,JUAN SANTOS"));
    // The code is emptied although the texts stay: the shown name may be the last one known, but
    // no doctor may be taken over for an admission that was not found.
    EXPECT_EQ(HeaderInfo.AttendingDoctor1Code, QString());
}

// A box shows the start of its text, also once F5 has written the texts the header already shows
// (the diet box read again after a new diet is the same case).
TEST_F(RecordWindowTest, HeaderBoxesShowTheStartOfTheirTextsAfterEveryLoad)
{
    // QLineEdit puts the cursor at the end when a text is set and scrolls to it, so a text longer
    // than its box would show its tail. A cursor position of 0 stands for the start being in view.
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    settle();
    QTest::keyClick(w.txtStatus, Qt::Key_F5);
    settle();
    w.loadDiet();
    ASSERT_EQ(w.txtAdiet->text(), QStringLiteral("RENAL DIET"));
    for (QLineEdit* box : {w.txtPatient, w.txtAdiet, w.txtDiagnosis, w.txtDoctor1, w.txtDateAdmitted, w.txtRoom})
        EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
}

TEST_F(RecordWindowTest, TheNineTabsStandInTwoRowsWithEveryCaptionWhole)
{
    // Both kinds go through the same checks, since each window has its own tab widget.
    for (bool cash : {false, true}) {
        ClinicalRecordWindow& w = open(cash, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
        settle();
        MultiRowTabBar* bar = w.tabSSTab1->rowTabBar();
        ASSERT_EQ(bar->count(), 9);
        EXPECT_EQ(bar->rowCount(), 2);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->rowTabRect(i);
            // Tabs 0 to 4 form the upper row and 5 to 8 the lower one: tab 7 must start one tab
            // height down, tab 2 at 0.
            EXPECT_EQ(r.top(), (i < 5 ? 0 : 1) * r.height()) << i;
            EXPECT_TRUE(bar->rect().contains(r)) << i;
            QString caption = bar->tabText(i);
            // The ampersand is not drawn, so its width must not be counted; the check then asks
            // for 12 pixels beyond the plain text.
            caption.remove(u'&');
            EXPECT_LE(bar->fontMetrics().horizontalAdvance(caption) + 12, r.width())
                << caption.toStdString() << " does not fit its tab";
        }
        // A click on a tab of the second row selects it.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rowTabRect(7).center());
        EXPECT_EQ(w.tabSSTab1->currentIndex(), 7);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rowTabRect(2).center());
        EXPECT_EQ(w.tabSSTab1->currentIndex(), 2);
        if (cash)
            frmCashFinal::Unload();
        else
            frmFinal::Unload();
        settle();
    }
}

TEST_F(RecordWindowTest, FunctionKeysReachTheirActionsAndNotTheControls)
{
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    recordLoaders(w);
    settle();
    calls.clear();
    // Gives the box a known text and leaves the cursor behind it, which the typed letter below
    // depends on.
    w.txtStatus->setText(QStringLiteral("MARRIED"));
    // Pharmacy and supply come before "icd" in the result, so F6 and F7 cause them, and F8, sent
    // after F10, adds nothing. F10 is answered here without a look-up being connected.
    for (Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F10, Qt::Key_F8})
        QTest::keyClick(w.txtStatus, key);
    // The ward-order keys reload the request lists once their entry window has closed.
    EXPECT_EQ(calls, (QStringList{"requests", "pharmacy", "requests", "supply", "icd"}));
    QTest::keyClick(w.txtStatus, Qt::Key_A);
    // The letter is appended at the cursor, which shows that ordinary keys still reach the box and
    // that the four function keys left no trace in it.
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("MARRIEDa"));

    // F10 with the look-up connected: its own search dialog, and the header stays as it was.
    clsDiagnosisCodeFinder finder;
    finder.setActiveConnection(&Db());
    // The global points to a local object, so it has to be set back to null before this test
    // returns.
    DiagnosisCodeFinder = &finder;
    // Closes the search dialog with a reject; the header must then stay unchanged.
    session->boxes().onDialog([](QDialog* d) {
        d->reject();
        return d->result();
    });
    QTest::keyClick(w.txtStatus, Qt::Key_F10);
    // The list runs over the whole test: the two entry windows come from F6 and F7 above, and the
    // search dialog is the one added by this F10.
    EXPECT_EQ(session->boxes().dialogs(), (QStringList{"frmPHEntry", "frmCSREntry", "frmDiagnosisCodeSearch"}));
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("MARRIEDa"));
    DiagnosisCodeFinder = nullptr;

    // F11 hands the header's numbers and the signed-on user to the statement of account; this one
    // has no billing connection, so its failure is reported.
    AccountStatement = new clsStatement(nullptr);
    // Empties the recorded boxes and dialogs, so the failure message below must be the one and
    // only text since F11.
    session->boxes().clear();
    QTest::keyClick(w.txtStatus, Qt::Key_F11);
    EXPECT_EQ(AccountStatement->AdmissionNumber, QStringLiteral("512001"));
    EXPECT_EQ(AccountStatement->HospitalNumber, QStringLiteral("100101"));
    EXPECT_EQ(AccountStatement->UserID, QStringLiteral("E-0001"));
    EXPECT_FALSE(AccountStatement->UserName.isEmpty());
    EXPECT_EQ(session->boxes().texts(),
              QStringList{"The statement of account has no connection to the billing records."});
}

// The hemodialysis patient list with its three links enabled, as after a row was picked.
QWidget* patientListWithLinksEnabled()
{
    frmHemoList& list = frmHemoList::Get();
    for (QPushButton* link : list.lblProcedures)
        link->setEnabled(true);
    return &list;
}

// One way of leaving a record: what the orders grid holds, how the questions are answered, and
// what has to be sent, closed and disabled as a result.
struct ExitCase
{
    const char* name;
    bool cash;
    // The caption row is not counted; the test sets 1 + orderRows rows, so 2 here makes a grid of
    // three.
    int orderRows;           // data rows in the orders grid
    // Writes a department into row 1. A row counts as an order by its content when it is the only
    // one.
    bool firstRowFilled;
    int alertAnswer;         // -1 no alert expected; else what SendRequestsNow becomes
    int exitAnswer;
    // Whether the orders area reports a save, checked by the admission number it is saved under.
    bool sent;
    bool closed;
    // Concerns the three links of the patient list, which start enabled in every case.
    bool linksDisabled;
};

TEST_F(RecordWindowTest, CommonExitOfBothKinds)
{
    // The alert about unsent orders appears in the charge window when row 1 is filled or there is
    // more than one data row. The cash cases have a filled row and still expect no alert. Closing
    // depends on the exit question alone: with the orders sent and the answer No, the window
    // stays.
    const ExitCase cases[] = {
        {"empty grid, Yes", false, 1, false, -1, vbYes, false, true, true},
        {"empty grid, No", false, 1, false, -1, vbNo, false, false, false},
        {"orders, alert NO, Yes", false, 1, true, 0, vbYes, false, true, true},
        {"orders, alert YES, No", false, 2, true, 1, vbNo, true, false, false},
        {"three rows with row 1 empty count as orders", false, 2, false, 0, vbYes, false, true, true},
        {"cash window, Yes", true, 1, true, -1, vbYes, false, true, false},
        {"cash window, No", true, 1, true, -1, vbNo, false, false, false},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A guarded pointer, so the check after the exit can tell that the list was not destroyed
        // along with the record.
        QPointer<QWidget> list = patientListWithLinksEnabled();
        QString sentFor;
        // Set to the opposite of the expected answer: with alert YES it starts as false, otherwise
        // as true. An exit that read the old value would send orders in the cases without an
        // alert.
        DialogAnswers.SendRequestsNow = c.alertAnswer != 1;   // the alert's last answer must not decide
        std::vector<bool> pickersClosed;

        ClinicalRecordWindow& w = open(c.cash, c.cash ? QStringLiteral("C0000004") : QStringLiteral("100101"),
                                       c.cash ? QStringLiteral("00000006B") : QStringLiteral("512001"),
                                       c.cash ? QStringLiteral("O") : QStringLiteral("I"));
        SendRequestsArea* orders = w.sendRequests;
        // Reads the number at the moment of saving, because the area may be gone once the exit has
        // finished.
        QObject::connect(orders, &RecordArea::saved, orders, [&] { sentFor = orders->patient().IDNum; });
        QObject::connect(orders, &SendRequestsArea::examPickersClosed, orders,
                         [&](bool withNeurology) { pickersClosed.push_back(withNeurology); });
        settle();
        // Becomes null when the window is deleted; the plain reference must not be used after an
        // exit that closes.
        QPointer<ClinicalRecordWindow> window = &w;
        orders->mshflexOrders->setRows(1 + c.orderRows);
        if (c.firstRowFilled)
            orders->mshflexOrders->setTextMatrix(1, OrderCol::Dept, QStringLiteral("LB"));
        // The exit is started from the vital signs tab, away from the orders, so the return to tab
        // 0 after sending can be seen.
        w.tabSSTab1->setCurrentIndex(7);
        session->boxes().clear();
        if (c.alertAnswer >= 0)
            session->boxes().onDialog([&](QDialog* d) {
                // Option 0 is YES and option 1 is NO; clicking the real button lets the alert
                // store its own answer.
                qobject_cast<frmMessageAlert*>(d)->cmdOption[c.alertAnswer == 1 ? 0 : 1]->click();
                return d->result();
            });
        session->boxes().answer(c.exitAnswer);
        // This button is the exit of the vital signs tab; it goes through the same questions as
        // the one beside the orders.
        w.vitalSigns->cmdVital[2]->click();
        settle();

        // Without orders the alert must not appear at all, so an empty list is expected rather
        // than an unanswered dialog.
        EXPECT_EQ(session->boxes().dialogs(),
                  c.alertAnswer < 0 ? QStringList{} : QStringList{QStringLiteral("frmMessageAlert")});
        EXPECT_EQ(session->boxes().texts(), QStringList{"Do you want to Exit?"});
        EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
        EXPECT_EQ(session->boxes().last().style, vbYesNo + vbQuestion);
        EXPECT_EQ(sentFor, c.sent ? QStringLiteral("512001") : QString());
        EXPECT_EQ(window.isNull(), c.closed);
        EXPECT_EQ(c.cash ? frmCashFinal::Loaded() : frmFinal::Loaded(), !c.closed);
        if (c.closed) {
            // The exit closes the pickers (the charge window the neurology picker too), and the
            // window's unload closes the six again.
            ASSERT_FALSE(pickersClosed.empty());
            // The first signal comes from the exit and carries the kind's own choice; the later
            // ones come from the unload and are not compared.
            EXPECT_EQ(pickersClosed.front(), !c.cash);
        } else {
            // Sending the orders moves the window to tab 0, also when the user then decides to
            // stay; otherwise it remains on tab 7.
            EXPECT_EQ(window->tabSSTab1->currentIndex(), c.sent ? 0 : 7);
        }
        ASSERT_FALSE(list.isNull());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frmHemoList::Get().lblProcedures[i]->isEnabled(), !c.linksDisabled);
        // The list is unloaded too, so the next case enables its links on a new one.
        frmFinal::Unload();
        frmCashFinal::Unload();
        frmHemoList::Unload();
        settle();
    }
}

// Compares the exits of three tabs, first for an admission nobody knows and then for one that was
// found.
TEST_F(RecordWindowTest, ProfileAndNotesExitWaitForAPatientWhileTab0ExitAlwaysAsks)
{
    ClinicalRecordWindow& w = open(false, QStringLiteral("100999"), QStringLiteral("599999"), QStringLiteral("I"));
    settle();
    session->boxes().clear();
    // The exit button is created with its page, so the page has to be built before the button can
    // be clicked.
    w.patientProfile->ensureBuilt();
    w.patientProfile->cmdEXitProfile->click();
    w.progressNotes->ensureBuilt();
    w.progressNotes->cmdNotesExit->click();
    EXPECT_TRUE(session->boxes().texts().isEmpty());
    // Queued after the two silent exits, so that the answer is there for the one question
    // expected.
    session->boxes().answer(vbNo);
    w.sendRequests->cmdExit->click();
    EXPECT_EQ(session->boxes().texts(), QStringList{"Do you want to Exit?"});

    frmFinal::Unload();
    settle();
    ClinicalRecordWindow& shown = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    settle();
    session->boxes().clear();
    // One answer for each of the two questions that follow; both are No, so the window is still
    // open for the second exit.
    session->boxes().answer(vbNo);
    session->boxes().answer(vbNo);
    shown.patientProfile->ensureBuilt();
    shown.patientProfile->cmdEXitProfile->click();
    shown.progressNotes->ensureBuilt();
    shown.progressNotes->cmdNotesExit->click();
    EXPECT_EQ(session->boxes().texts(), (QStringList{"Do you want to Exit?", "Do you want to Exit?"}));
}

// Offers the free examination twice for each kind, refused and then accepted, and reads the values
// of the stored procedure call from the server trace.
TEST_F(RecordWindowTest, FreeLaboratoryOfferSavesUnderTheWindowsOwnNumbers)
{
    struct Case
    {
        const char* name;
        bool cash;
        const char* hospNum;
        const char* idNum;
        const char* type;
        // The values in the order in which the call passes them. The charge window adds its hemo
        // number as a third one.
        QVariantList expected;
    };
    const Case cases[] = {
        {"charge window sends the hemo number", false, "100101", "512001", "I",
         {QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("00000007")}},
        {"cash window sends two values", true, "C0000004", "00000006B", "O",
         {QStringLiteral("C0000004"), QStringLiteral("00000006B")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This row, not part of the common fixture, is what makes the patient entitled, so other
        // tests are not stopped by the question.
        session->db().exec(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoFreeLab (HospNum, IDNum, FreeLabCount) "
                                          "VALUES (?, ?, 1)"),
                           {QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum)});
        std::vector<QVariantList> saves;
        // Holds a reference to this iteration's saves and is therefore cleared at the end of it;
        // TearDown clears it too if an ASSERT leaves the test early.
        ServerTrace::setHook([&](const TraceEntry& e) {
            if (e.text.contains(QStringLiteral("sp_Hemo_Save_WithFreeLab")))
                saves.push_back(e.values);
        });
        session->boxes().clear();
        // The question comes up during the header load, so the refusal has to be queued before the
        // window is opened.
        session->boxes().answer(vbNo);
        ClinicalRecordWindow& w = open(c.cash, QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum),
                                       QString::fromLatin1(c.type), c.cash ? QStringLiteral("C") : QStringLiteral("H"),
                                       QStringLiteral("00000007"));
        settle();
        const QString question = QStringLiteral(
            "This Patient is now entitled for Free Laboratory Examination! Do you want to avail it now?");
        ASSERT_EQ(session->boxes().texts(), QStringList{question});
        EXPECT_EQ(session->boxes().last().style, vbYesNo + vbInformation);
        EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
        // A refusal stores nothing, which leaves the offer open for the next load.
        EXPECT_TRUE(saves.empty());

        // A list click elsewhere rewrites the shared hemo number; the window keeps its own.
        CurrentPatient.CurrentHemoNum = QStringLiteral("00000099");
        // F5 runs the header load again and with it the question, this time accepted.
        session->boxes().answer(vbYes);
        QTest::keyClick(w.txtStatus, Qt::Key_F5);
        settle();
        EXPECT_EQ(session->boxes().texts(), (QStringList{question, question}));
        ASSERT_EQ(saves.size(), 1u);
        // The charge window must pass 00000007, the number it was opened with, and not 00000099
        // from the shared state.
        EXPECT_EQ(saves[0], c.expected);
        // A null date reads as an empty string here, so any text at all shows that the offer was
        // marked as taken.
        EXPECT_NE(session->db().scalar(QStringLiteral("SELECT DateAvailed FROM HEMODIALYSIS..tbHemoFreeLab WHERE IDNum = ?"),
                                       {QString::fromLatin1(c.idNum)}),
                  QString());

        // Taken up: no more question.
        QTest::keyClick(w.txtStatus, Qt::Key_F5);
        settle();
        EXPECT_EQ(session->boxes().texts().size(), 2);
        ServerTrace::clearHook();
        frmFinal::Unload();
        frmCashFinal::Unload();
        settle();
    }
}

// Opens a second patient over a first one with unsent orders. The old orders have to go out under
// the old numbers before the window is replaced by a new one.
TEST_F(RecordWindowTest, AnotherPatientWrittenIntoTheOpenWindowStartsItAfresh)
{
    QStringList sentFor;
    ClinicalRecordWindow& first = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"),
                                       QStringLiteral("H"), QStringLiteral("00000001"));
    // Reads numbers and texts from the window while the save is happening, which is the only way
    // to prove that nothing of the new patient had been written into it by then.
    QObject::connect(first.sendRequests, &RecordArea::saved, first.sendRequests, [&sentFor, &first] {
        RecordWindow& w = first.sendRequests->window();
        sentFor << w.patient().IDNum << w.txtId->text() << w.txtPatient->text();
    });
    settle();
    QPointer<ClinicalRecordWindow> old = &first;
    // Fills the single data row, which is enough to make the grid count as holding orders.
    first.sendRequests->mshflexOrders->setTextMatrix(1, OrderCol::Dept, QStringLiteral("LB"));
    first.tabSSTab1->setCurrentIndex(7);
    session->boxes().onDialog([](QDialog* d) {
        qobject_cast<frmMessageAlert*>(d)->cmdOption[0]->click();
        return d->result();
    });

    // The out-patient is opened into the same window kind while the in-patient is shown.
    ClinicalRecordWindow& again = open(false, QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"),
                                       QStringLiteral("H"), QStringLiteral("00000002"));
    // The opening still returns the old window; the exchange happens when the event loop runs.
    // After settle() the reference is no longer valid, so the test goes on with the guarded
    // pointer and Get().
    EXPECT_EQ(&again, &first);
    settle();

    // The shown patient's orders were offered and sent under that patient's numbers.
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmMessageAlert"});
    EXPECT_EQ(sentFor, (QStringList{"512001", "512001", "DELA CRUZ ,JUAN SANTOS"}));
    EXPECT_TRUE(old.isNull());
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& fresh = frmFinal::Get();
    EXPECT_EQ(fresh.txtPatient->text(), QStringLiteral("GARCIA ,ROSA MENDOZA"));
    EXPECT_EQ(fresh.txtDoctor2->text(), QStringLiteral(" "));   // nothing left of the in-patient
    EXPECT_EQ(fresh.txtAdiet->text(), QString());
    EXPECT_EQ(fresh.txtId->text(), QStringLiteral("710001"));
    EXPECT_EQ(fresh.tabSSTab1->currentIndex(), 5);
    EXPECT_EQ(fresh.sendRequests->mshflexOrders->TextMatrix(1, OrderCol::Dept), QString());
    EXPECT_EQ(fresh.patient().HemoNum, QStringLiteral("00000002"));
    EXPECT_EQ(fresh.patient().PatientType, QStringLiteral("O"));

    // The same patient again only brings the window forward.
    recordLoaders(fresh);
    calls.clear();
    // The hemo number is left at its default 00000001 although the window holds 00000002, so the
    // hospital number, ID number and type are enough here to count as the same patient.
    open(false, QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(&frmFinal::Get(), &fresh);
}

// Opens rows from the patient list itself and checks that each lands in the window of its kind
// under its own hemo number, then leaves both windows.
TEST_F(RecordWindowTest, PatientListOpensEachRowInTheWindowOfItsKind)
{
    struct Row
    {
        const char* hospNum;
        bool cash;
        const char* name;
        const char* hemoNum;
    };
    const Row rows[] = {{"100101", false, "DELA CRUZ ,JUAN SANTOS", "00000011"},
                        {"C0000004", true, "BAUTISTA ,LINA ", "00000013"},
                        {"100201", false, "GARCIA ,ROSA MENDOZA", "00000012"}};
    frmHemoList& list = frmHemoList::Get();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hospNum);
        // Row 0 is the caption row, so 0 doubles as "not found" and the assertion below stops the
        // test before a click on it.
        int row = 0;
        for (int i = 1; i < list.MSHFlexList->Rows(); ++i)
            if (list.MSHFlexList->TextMatrix(i, 1) == QLatin1String(r.hospNum))
                row = i;
        ASSERT_GT(row, 0);
        // A real double-click arrives as a click followed by a double-click, so both handlers are
        // called in that order after the row is selected.
        list.MSHFlexList->setRow(row);
        list.MSHFlexList_Click();
        list.MSHFlexList_DblClick();
        settle();
        // Checked first because Get() would otherwise create an empty window and the comparisons
        // would fail for a misleading reason.
        ASSERT_TRUE(r.cash ? frmCashFinal::Loaded() : frmFinal::Loaded());
        ClinicalRecordWindow& w = r.cash ? static_cast<ClinicalRecordWindow&>(frmCashFinal::Get())
                                         : static_cast<ClinicalRecordWindow&>(frmFinal::Get());
        EXPECT_EQ(w.txtPatient->text(), QString::fromLatin1(r.name));
        EXPECT_EQ(w.patient().HemoNum, QString::fromLatin1(r.hemoNum));
        EXPECT_EQ(w.tabSSTab1->currentIndex(), 5);
    }
    // The second charge patient took the one charge window over; a click on another row since
    // does not move either window off its patient.
    EXPECT_EQ(frmFinal::Get().txtId->text(), QStringLiteral("710001"));
    EXPECT_EQ(frmCashFinal::Get().patient().HemoNum, QStringLiteral("00000013"));

    // The cash window's exit leaves the list's links as they were; the charge window's disables them.
    session->boxes().answer(vbYes);
    frmCashFinal::Get().sendRequests->cmdExit->click();
    settle();
    EXPECT_FALSE(frmCashFinal::Loaded());
    for (QPushButton* link : list.lblProcedures)
        EXPECT_TRUE(link->isEnabled());
    session->boxes().answer(vbYes);
    frmFinal::Get().sendRequests->cmdExit->click();
    settle();
    EXPECT_FALSE(frmFinal::Loaded());
    for (QPushButton* link : list.lblProcedures)
        EXPECT_FALSE(link->isEnabled());
}

// Places the windows in a real workspace, the one test here that does, because the state of the
// frame can be seen only there.
TEST_F(RecordWindowTest, ChargeWindowIsMaximisedCashWindowIsNotAndNeitherClosesFromItsFrame)
{
    QMdiArea area;
    area.resize(1200, 900);
    // The program's workspace is a local object in this test; it is set back to null at the end,
    // before the object goes away.
    Forms::setMdiArea(&area);
    area.show();
    for (bool cash : {false, true}) {
        SCOPED_TRACE(cash ? "cash" : "charge");
        ClinicalRecordWindow& w = open(cash, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
        settle();
        // Inside a workspace the parent of a window is its frame, and the flags and the maximised
        // state belong to that frame.
        auto* frame = qobject_cast<QMdiSubWindow*>(w.parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isMaximized(), !cash);
        EXPECT_FALSE(frame->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinMaxButtonsHint);
        // Closing the frame by code must be refused as well, not just made unavailable by the
        // missing button.
        frame->close();
        settle();
        EXPECT_TRUE(cash ? frmCashFinal::Loaded() : frmFinal::Loaded());
        EXPECT_TRUE(w.isVisible());
        // A maximised child makes the workspace show the next one maximised too.
        frmFinal::Unload();
        frmCashFinal::Unload();
        settle();
    }
    frmFinal::Unload();
    frmCashFinal::Unload();
    settle();
    Forms::setMdiArea(nullptr);
}

TEST_F(RecordWindowTest, F5DuringALoadWaitingOnItsQuestionRunsTheLoadOnceMoreAfterIt)
{
    QStringList trail;
    // Limits the nested F5 to the first load; without the count each load would ask for another
    // and the test would not end.
    int loads = 0;
    ClinicalRecordWindow& w = open(false, QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("I"));
    QObject::connect(w.nurseActivity, &RecordArea::loaded, w.nurseActivity, [&] {
        trail << QStringLiteral("begin");
        if (++loads == 1) {
            // F5 while a question holds the load in its own event loop.
            QTest::keyClick(w.txtStatus, Qt::Key_F5);
            // Runs the event loop inside the load for 20 ms, far longer than the 1 ms timer, so a
            // second load that was allowed to start within the first would do so here.
            QTest::qWait(20);
        }
        trail << QStringLiteral("end");
    });
    settle();
    settle();
    // A load started inside the other would give begin, begin, end, end. The alternating order
    // shows that the second one waited for the first to finish.
    EXPECT_EQ(trail, (QStringList{"begin", "end", "begin", "end"})) << trail.join(",").toStdString();
}

TEST_F(RecordWindowTest, FailingLoadsAreReportedAndTheWindowStaysOpen)
{
    // The cash registration cannot be read: the header load stops before the request lists, the
    // treatment sheet still follows.
    session->db().exec(QStringLiteral("DROP TABLE HEMODIALYSIS..tbHemoCashPatient"));
    ClinicalRecordWindow& w = open(true, QStringLiteral("C0000004"), QStringLiteral("00000006B"), QStringLiteral("O"),
                                   QStringLiteral("C"));
    recordLoaders(w);
    // A vital-signs load that fails on its way out.
    QObject::connect(w.vitalSigns, &RecordArea::loaded, w.vitalSigns,
                     [] { throw DbError(QStringLiteral("vital signs are away")); });
    calls.clear();
    session->boxes().clear();
    settle();
    // One report for the failed header load, although the treatment sheet is still loaded after
    // it.
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_TRUE(calls.endsWith(QStringLiteral("treatment")));
    EXPECT_FALSE(calls.contains(QStringLiteral("requests")));
    // The meter has to be hidden on the failing path too, or it would stay over the page.
    EXPECT_TRUE(w.pctMeter->isHidden());

    session->boxes().clear();
    w.tabSSTab1->setCurrentIndex(7);
    // The exception leaves the area's signal and ends in a message box with its own text, so a
    // failing tab does not bring the program down.
    EXPECT_EQ(session->boxes().texts(), QStringList{"vital signs are away"});
    EXPECT_TRUE(frmCashFinal::Loaded());
}

} // namespace


// An opening reads each of the patient's records once: what the list reads at the double-click is
// what the header shows, and it is what is stored then, whatever another workstation changed after
// the list was filled. An admission gone since is told, and no record opens.
TEST_F(RecordWindowTest, AnOpeningReadsEachRecordOfThePatientOnceAsStoredAtTheDoubleClick)
{
    // The list is created before the updates below, so its rows hold the old values and a header
    // built from them would show the old name.
    frmHemoList& list = frmHemoList::Get();
    // Another workstation, after the list was filled.
    Db().Execute(R"sql(UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA ROSA', BloodType = 'B-'
                       WHERE HospNum IN ('100101', '100201'))sql");
    Db().Execute(R"sql(UPDATE PATIENT_DATA..tbPatient SET AdmittingDiagnosis = 'CKD 5, ON HD' WHERE IDNum = '512001')sql");

    // Each read of a record, by a piece of its statement.
    const std::pair<const char*, const char*> reads[] = {
        {"master", "m.BarangayCaptain FROM PATIENT_DATA..tbMaster m"},
        {"admission", "FROM PATIENT_DATA..tbPatient p LEFT JOIN"},
        {"visit", "FROM PATIENT_DATA..tbOutpatient o LEFT JOIN"},
        {"account", "FROM HEMODIALYSIS..tbHemoMaster m LEFT OUTER JOIN BUILD_FILE..tbCoCompany"}};
    // One opening from the list, with the texts expected after the updates and the reads it may
    // cost.
    struct Case
    {
        const char* hospNum;
        const char* name;
        const char* bloodType;
        const char* diagnosis;
        QStringList readsMade;  // each read, as often as it is made
    };
    // The blood type of 100201 is changed as well, but an out-patient's header leaves that box
    // empty. An in-patient opening reads the admission and an out-patient opening the visit, never
    // both.
    const Case cases[] = {
        {"100101", "DELA ROSA ,JUAN SANTOS", "B-", "CKD 5, ON HD", {"master", "admission", "account"}},
        {"100201", "DELA ROSA ,ROSA MENDOZA", "", " ", {"master", "visit", "account"}},
    };
    // Takes the place of the fixture's open() within this test: it goes through the list and
    // returns the reads made. The hook is set after the single click, so what that click reads is
    // not counted.
    auto open = [&](const char* hospNum) {
        int row = 0;
        for (int i = 1; i < list.MSHFlexList->Rows(); ++i)
            if (list.MSHFlexList->TextMatrix(i, 1) == QLatin1String(hospNum))
                row = i;
        list.MSHFlexList->setRow(row);
        list.MSHFlexList_Click();
        QStringList made;
        ServerTrace::setHook([&](const TraceEntry& e) {
            // Collapses line breaks and repeated blanks, so that a piece matches however the
            // statement is laid out.
            const QString text = e.text.simplified();
            for (auto [what, piece] : reads)
                if (text.contains(QLatin1String(piece)))
                    made << what;
        });
        list.MSHFlexList_DblClick();
        settle();
        // The hook refers to the local list that is about to be returned, so it has to be gone
        // first.
        ServerTrace::clearHook();
        return made;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hospNum);
        QStringList made = open(c.hospNum);
        // Sorting drops the order but keeps repetitions: a record read twice appears twice and
        // fails the comparison.
        made.sort();
        QStringList expected = c.readsMade;
        expected.sort();
        EXPECT_EQ(made.join(u' '), expected.join(u' '));
        ASSERT_TRUE(frmFinal::Loaded());
        frmFinal& w = frmFinal::Get();
        EXPECT_EQ(w.txtPatient->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(w.txtBloodType->text(), QString::fromLatin1(c.bloodType));
        EXPECT_EQ(w.txtDiagnosis->text(), QString::fromLatin1(c.diagnosis));
        EXPECT_EQ(w.tabSSTab1->currentIndex(), 5);
        // The list's current patient is the same reading's.
        EXPECT_EQ(CurrentPatient.CurrentPatientName, QString::fromLatin1(c.name));
        frmFinal::Unload();
        settle();
    }

    // F5 reads the header afresh: what another workstation changed since the opening shows.
    open("100101");
    Db().Execute(R"sql(UPDATE PATIENT_DATA..tbMaster SET BloodType = 'O-' WHERE HospNum = '100101')sql");
    // Calls the timer's handler directly, so the new value can be compared without running the
    // event loop.
    frmFinal::Get().Timer1_Timer();
    EXPECT_EQ(frmFinal::Get().txtBloodType->text(), QStringLiteral("O-"));
    frmFinal::Unload();
    settle();

    // The admission discharged and removed since the list was filled.
    Db().Execute(R"sql(DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '512001')sql");
    session->boxes().clear();
    // The row is still in the list, which was not filled again, so the double-click goes ahead and
    // finds the admission gone.
    open("100101");
    EXPECT_EQ(session->boxes().texts(), QStringList{QStringLiteral("No Records Found!")});
    // The refusal must come before a window is created, and not leave an empty one behind.
    EXPECT_FALSE(frmFinal::Loaded());
}
