/*
 * Presses the launcher buttons and function keys of a patient's record window and checks which
 * message boxes appear, which dialogs open and how often the nurse activity panel loads. The tests
 * share one seeded patient and change rows by SQL to close, discharge or clear the account. The
 * usual path is to arrange rows, open the record, note the load count, press, and compare what the
 * session recorded. Boxes and dialogs pile up in the session until cleared, so a later check in a
 * test also sees the earlier ones.
 */
#include "platform/components/ComponentSeam.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsTissueExamRequest.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "base/Forms.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"
#include "support/RecordOpening.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The diet test depends on the link from DietID '02' to RENAL DIET. There is one admission, so
// updates of tbPatient in the tests need no WHERE clause.
const char* const kFixture = R"SQL(
INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('02', 'RENAL DIET');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age) VALUES
    ('100101', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '64');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, Age) VALUES ('512001', '100101', '2026-12-08 10:30:00', '64');
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID) VALUES ('512001', '02');
)SQL";

// Shared ending of the five refusals by notice, closing, discharge or clearance in the button
// table. The cash-basis, function-key and dietary messages are worded differently and are spelled
// out where they are expected.
const QString kClosing = QStringLiteral("If you have charges/requests to make, notify the Billing staff immediately for further "
                                        "instructions.....");

class WardLaunchersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kFixture));
        components = std::make_unique<ProgramComponents>();
        // The hook appends each reported component call to this fixture's list, so that a test can
        // check the arguments a component was given.
        ComponentSeam::setHook([this](const QString& call) { calls << call; });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture is destroyed; left
        // in place it would write to a list that no longer exists.
        ComponentSeam::reset();
        frmFinal::Unload();
        frmCashFinal::Unload();
        for (QWidget* w : Forms::loaded())
            Forms::unload(w);
        // Objects passed to deleteLater() wait for an event loop. Flushing them here lets their
        // destructors run while the components and the session still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        components.reset();
        session.reset();
    }

    // The status and type globals are set before the window is fetched, and the header numbers
    // before it is shown, because the window takes its patient from them after showing. The wait
    // is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    ClinicalRecordWindow& record(bool cash = false)
    {
        CurrentPatient.CurrentOPDStatus = cash ? QStringLiteral("C") : QStringLiteral("H");
        CurrentPatient.CurrentPatientType = QStringLiteral("I");
        ClinicalRecordWindow& w = cash ? static_cast<ClinicalRecordWindow&>(frmCashFinal::Get()) : frmFinal::Get();
        w.txtPno->setText(QStringLiteral("100101"));
        w.txtId->setText(QStringLiteral("512001"));
        Forms::showChild(&w, ClinicalRecordWindow::frameFor(w.kind()));
        EXPECT_TRUE(waitForItsPatient(w));
        return w;
    }
    // The launcher value is an index into the button array. click() does nothing on a disabled
    // button, so a launcher disabled by mistake shows up as a missing dialog or box.
    void press(ClinicalRecordWindow& w, int launcher) { w.sendRequests->cmdNextPatient[size_t(launcher)]->click(); }
    // The event goes straight to the window, so no focus is needed, and sendEvent returns after it
    // is handled, so results can be checked at once.
    void key(ClinicalRecordWindow& w, Qt::Key k)
    {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &event);
    }
    // The count is a running total for the window; tests take a reading before the press and
    // compare the difference.
    int reloads(ClinicalRecordWindow& w) { return w.nurseActivity->loadCount(); }
    void exec(const char* sql) { session->db().exec(QString::fromLatin1(sql)); }

    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ProgramComponents> components;
    QStringList calls;
};

TEST_F(WardLaunchersTest, TheButtonsGatesAndWhatTheyOpen)
{
    // One press and its expected outcome. The arrange text is SQL run on top of the reset state
    // and is empty, not null, when nothing is to change; reloads is the increase caused by the
    // press alone.
    struct Case
    {
        const char* name;
        const char* arrange;
        int launcher;
        QStringList boxes;
        QStringList dialogs;
        int reloads;
    };
    // The load counts show how far a press gets: 0 when a notice, closing, discharge or clearance
    // refuses it, 1 when the cash-basis mark does, 2 when the entry opens. The row with both dates
    // set expects the closed message, which fixes that check ahead of the discharge check.
    const Case cases[] = {
        {"open account", "", SendRequestsArea::Pharmacy, {}, {"frmPHEntry"}, 2},
        {"supplies", "", SendRequestsArea::CentralSupply, {}, {"frmCSREntry"}, 2},
        {"discharge notice",
         "INSERT INTO STATION..tbNurseDischargeNotice (IDnum) VALUES ('512001')",
         SendRequestsArea::Pharmacy,
         {"A discharge order has already been sent to Billing Department. " + kClosing},
         {},
         0},
        {"closed and discharged",
         "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-13 08:00:00', DcrDate = '2026-12-13 07:00:00'",
         SendRequestsArea::CentralSupply,
         {"The patient's account has already been closed. " + kClosing},
         {},
         0},
        {"discharged",
         "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-13 07:00:00'",
         SendRequestsArea::Pharmacy,
         {"The patient's has already been discharged. " + kClosing},
         {},
         0},
        {"pharmacy cleared",
         "INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES ('512001', 'PH', '2026-12-13')",
         SendRequestsArea::Pharmacy,
         {"Patient is already cleared by (Pharmacy Department). " + kClosing},
         {},
         0},
        {"central supply cleared",
         "INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES ('512001', 'CS', '2026-12-13')",
         SendRequestsArea::CentralSupply,
         {"Patient is already cleared by (CSR Department). " + kClosing},
         {},
         0},
        {"pharmacy on cash basis",
         "UPDATE PATIENT_DATA..tbPatient SET OkeyPH = 0",
         SendRequestsArea::Pharmacy,
         {"The patient's account has been placed under cash basis for ( Pharmacy Charges ) by the Billing Officer. "
          "Please refer to Billing Department for further instructions."},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->boxes().clear();
        // The database lives through the whole table, so each case first undoes the previous one's
        // notice, clearance, dates and cash-basis mark.
        exec("DELETE FROM STATION..tbNurseDischargeNotice; DELETE FROM STATION..tbNurseClearance; "
             "UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL, DcrDate = NULL, OkeyPH = 1, OkeyCS = 1");
        if (*c.arrange)
            exec(c.arrange);
        ClinicalRecordWindow& w = record();
        // Read after the record has opened, so that loads made by opening it are not counted
        // against the press.
        const int before = reloads(w);
        press(w, c.launcher);
        EXPECT_EQ(session->boxes().texts(), c.boxes);
        EXPECT_EQ(session->boxes().dialogs(), c.dialogs);
        EXPECT_EQ(reloads(w) - before, c.reloads);
    }
}

// A discharge notice refuses the pharmacy button but not F6, which opens the entry with one load
// where the button makes two. A billing date still stops F7.
TEST_F(WardLaunchersTest, FunctionKeysRunOnlyTheAccountCheck)
{
    exec("INSERT INTO STATION..tbNurseDischargeNotice (IDnum) VALUES ('512001')");
    ClinicalRecordWindow& w = record();
    const int before = reloads(w);
    key(w, Qt::Key_F6);
    EXPECT_TRUE(session->boxes().texts().isEmpty());
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmPHEntry"});
    EXPECT_EQ(reloads(w) - before, 1);

    // The window is already open when the date is written, so the refusal shows that the check
    // does not rest on what was read at opening.
    exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-13 08:00:00'");
    key(w, Qt::Key_F7);
    EXPECT_EQ(session->boxes().texts(),
              QStringList{"The patient's account has already been closed . If you have charges to make, notify the "
                          "Billing staff immediateley for further instructions....."});
    // The one name left here is from F6; the list was not cleared, so a dialog opened by F7 would
    // have made it two.
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmPHEntry"});
}

// An out-patient's number names a visit, of which the index holds no admission: no cash-basis mark
// refuses it, and the visit's own billing date closes it.
TEST_F(WardLaunchersTest, AnOutPatientsVisitTakesWardOrdersUntilItsBillingDate)
{
    exec("INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate) VALUES ('710001', '100101', '2026-12-14 08:00:00')");
    // The header is filled by hand because record() would set an in-patient type and the admission
    // number 512001. The window is not shown or waited for; the key handler works from the header
    // alone.
    CurrentPatient.CurrentOPDStatus = QStringLiteral("H");
    CurrentPatient.CurrentPatientType = QStringLiteral("O");
    ClinicalRecordWindow& w = frmFinal::Get();
    w.txtPno->setText(QStringLiteral("100101"));
    w.txtId->setText(QStringLiteral("710001"));
    key(w, Qt::Key_F6);
    EXPECT_TRUE(session->boxes().texts().isEmpty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmPHEntry"});

    // The date goes on the tbOutpatient row; the seeded admission in tbPatient stays open, so only
    // the visit's own date can cause the refusal.
    exec("UPDATE PATIENT_DATA..tbOutpatient SET BillingDate = '2026-12-14 12:00:00'");
    key(w, Qt::Key_F7);
    EXPECT_EQ(session->boxes().texts(),
              QStringList{"The patient's account has already been closed . If you have charges to make, notify the "
                          "Billing staff immediateley for further instructions....."});
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmPHEntry"});
}

TEST_F(WardLaunchersTest, TheCashWindowOpensTheEntryAtOnce)
{
    // The same billing date makes the ordinary window refuse; here it is set to show that the cash
    // window's button opens the entry regardless, with one load.
    exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-13 08:00:00'");
    ClinicalRecordWindow& w = record(true);
    const int before = reloads(w);
    // isVisible() is also false while the parent window is hidden, so this check means something
    // only because record() has shown the window.
    EXPECT_FALSE(w.sendRequests->cmdNextPatient[SendRequestsArea::NewDiet]->isVisible());
    press(w, SendRequestsArea::CentralSupply);
    EXPECT_TRUE(session->boxes().texts().isEmpty());
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmCSREntry"});
    EXPECT_EQ(reloads(w) - before, 1);
}

TEST_F(WardLaunchersTest, NewDietReadsTheDietAgainWhateverTheDialogDid)
{
    ClinicalRecordWindow& w = record();
    // A marker text that no diet has: if the field were not read again after the dialog, it would
    // still stand there.
    w.txtAdiet->setText(QStringLiteral("SOMETHING ELSE"));
    press(w, SendRequestsArea::NewDiet);
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmPostDiet"});
    EXPECT_EQ(w.txtAdiet->text(), "RENAL DIET") << "cancelled, and still read again";

    exec("INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES ('512001', 'DT', '2026-12-13')");
    // Cleared so that the empty dialog list below proves the second press opened nothing; the
    // first frmPostDiet would otherwise remain in it.
    session->boxes().clear();
    press(w, SendRequestsArea::NewDiet);
    EXPECT_EQ(session->boxes().texts(),
              QStringList{"Patient is already cleared by (Dietary Department). If you have requests to make, notify "
                          "the Billing staff immediately for further instructions....."});
    EXPECT_TRUE(session->boxes().dialogs().isEmpty());
}

TEST_F(WardLaunchersTest, TheHistopathologyRequestOpensEvenWithADischargeNotice)
{
    exec("INSERT INTO STATION..tbNurseDischargeNotice (IDnum) VALUES ('512001')");
    ClinicalRecordWindow& w = record();
    press(w, SendRequestsArea::Cytology);
    EXPECT_TRUE(session->boxes().texts().isEmpty());
    // contains() compares whole entries, so the call name, the admission number, the False flag
    // and the employee's name must match exactly.
    EXPECT_TRUE(calls.contains("clsTissueExamRequest.showform 512001|False|" + SignedOn->employeename()));
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmTissueExamRequest"});
}

} // namespace
