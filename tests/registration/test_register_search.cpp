/*
 * Drives the patient search window from the main window's menus and toolbar, and checks which rows
 * it finds and what it leaves in the shared CurrentPatient and Registration. Those two globals
 * carry the pick from the search to the registration window, so the tests read them while that
 * window is opening. Dialogs are answered by handlers that must be queued before the click that
 * opens them, and procedure calls are read from the trace, which is cleared before the part under
 * test.
 */
#include "RegistrationFixture.h"

#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmRegister.h"
#include "registration/frmSearch.h"
#include "shell/mdiHemoMenu.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

struct RegisterSearch : RegistrationTest
{
    // Unloading may leave the windows to a deferred delete, which Qt carries out only from an
    // event loop or an explicit send like this one. Without it a window could outlive its test and
    // reach into the next.
    ~RegisterSearch() override
    {
        frmSearch::Unload();
        mdiHemoMenu::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool enabled(frmSearch& s, int i) { return s.optPatientType[i]->isEnabled(); }
    // What the registration window found in the pick when it opened.
    struct Opened
    {
        QString hospNum, idNum, type;
    };
    // Queues the answer for one opening of the registration window. The pick is copied while the
    // dialog is up, and Rejected then closes it with nothing registered. The handler keeps a
    // reference to the vector, so the vector must still exist when the dialog opens.
    void recordOpening(std::vector<Opened>& opened)
    {
        session.boxes().onDialog([&opened](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmRegister"));
            opened.push_back({CurrentPatient.CurrentHospNum, Registration.RegIDNum, CurrentPatient.CurrentPatientType});
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(RegisterSearch, TheMenusPresetThePatientTypeAndEachTypeSearchesItsKind)
{
    mdiHemoMenu& menu = mdiHemoMenu::Get();
    struct Case
    {
        const char* name;
        std::function<void()> choose;
        // The expected enabled state of patient type options 0, 1 and 2.
        bool in, out, er;
        // The kind is the first argument sent to the search procedure, the patient type is what
        // the shared pick holds. They are not the same code: the emergency option searches "E" but
        // leaves "O" in the pick.
        QString kind, patientType;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"In Patient item", [&] { menu.mnuIn->trigger(); }, true, false, false, "A", "I", {"100100/I100", "100700/I099"}},
        {"Out Patient item", [&] { menu.mnuOut->trigger(); }, false, true, true, "O", "O",
         {"100200/O200", "100300/O300", "100600/O600"}},
        {"ER Patient option",
         [&] {
             // The emergency option has no menu item of its own here: the Out Patient item comes
             // first, then the option is clicked by hand. That is why the expected enabled states
             // equal those of the out-patient case.
             menu.mnuOut->trigger();
             frmSearch::Get().optPatientType[2]->click();
         },
         false, true, true, "E", "O", {"100800/E800"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        frmSearch& s = frmSearch::Get();
        EXPECT_EQ(enabled(s, 0), c.in);
        EXPECT_EQ(enabled(s, 1), c.out);
        EXPECT_EQ(enabled(s, 2), c.er);
        trace.clear();
        // Typing enables Search; Enter in a box does not search here.
        s.txtSearch[0]->setFocus();
        QTest::keyClicks(s.txtSearch[0], QStringLiteral("a"));
        EXPECT_EQ(s.txtSearch[0]->text(), QStringLiteral("A"));
        EXPECT_TRUE(s.Command1[0]->isEnabled());
        QTest::keyClick(s.txtSearch[0], Qt::Key_Return);
        EXPECT_TRUE(callsOf(QStringLiteral("HEMODIALYSIS..sp_Get_HemoPatient")).empty());
        // Every patient, one hospital number at a time: only those of the kind come back.
        s.txtSearch[0]->clear();
        QStringList found;
        for (const QString& hospNum : {"100100", "100200", "100300", "100600", "100700", "100800"}) {
            s.txtSearch[1]->setFocus();
            s.txtSearch[1]->setText(hospNum);
            s.Command1[0]->click();
            // Row 0 is skipped as the heading, and a row with no hospital number is a blank one,
            // not a find. Results pile up over the six searches, so the expected rows must stand
            // in the order of the numbers searched.
            for (int r = 1; r < s.MSHFlexList->Rows(); ++r)
                if (!s.MSHFlexList->TextMatrix(r, 1).isEmpty())
                    found << s.MSHFlexList->TextMatrix(r, 1) + u'/' + s.MSHFlexList->TextMatrix(r, 2);
        }
        EXPECT_EQ(found, c.rows);
        const auto calls = callsOf(QStringLiteral("HEMODIALYSIS..sp_Get_HemoPatient"));
        ASSERT_FALSE(calls.empty());
        // The last number searched is 100800 whatever the type, so this call is made even where it
        // finds nothing. The name box was cleared, hence the empty second argument.
        EXPECT_EQ(calls.back(), (QVariantList{c.kind, QString(), QStringLiteral("100800"), QString()}));
        EXPECT_EQ(CurrentPatient.CurrentPatientType, c.patientType);
        // The next case must start from a new window, not from the options and text this one
        // leaves behind.
        frmSearch::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RegisterSearch, ADoubleClickOpensTheRegistrationOnTheRowAndTheChargeLinkOnABlankOne)
{
    frmSearch& s = frmSearch::Get();
    s.presetOutPatient();
    s.optPatientType[2]->click();
    s.txtSearch[0]->setFocus();
    QTest::keyClicks(s.txtSearch[0], QStringLiteral("diz"));
    s.Command1[0]->click();
    ASSERT_EQ(s.MSHFlexList->TextMatrix(1, 1), QStringLiteral("100800"));
    EXPECT_EQ(s.MSHFlexList->TextMatrix(1, 3), QStringLiteral("DIZON, MARIA LOPEZ"));
    EXPECT_EQ(s.MSHFlexList->TextMatrix(1, 4), QStringLiteral("12/14/2026 02:20:00 AM"));
    EXPECT_EQ(s.lblRecNum->text(), QStringLiteral("1  out of  1"));
    // The search itself has already put the first row in the pick, before any click on the grid.
    EXPECT_EQ(Registration.RegIDNum, QStringLiteral("E800"));

    std::vector<Opened> opened;
    // The patient holds a cash registration: the charge window asks first, and is told to leave it.
    session.boxes().onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmMessage"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return d->result();
    });
    recordOpening(opened);
    emit s.MSHFlexList->DblClick();
    recordOpening(opened);
    s.lblProcedures[0]->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].hospNum, QStringLiteral("100800"));
    EXPECT_EQ(opened[0].idNum, QStringLiteral("E800"));
    EXPECT_EQ(opened[0].type, QStringLiteral("O"));
    // The link empties the hospital number and the ID left by the double click but keeps the
    // patient type, so the same window opens blank.
    EXPECT_TRUE(opened[1].hospNum.isEmpty());
    EXPECT_TRUE(opened[1].idNum.isEmpty());
    EXPECT_EQ(opened[1].type, QStringLiteral("O"));
    // The grid keeps its rows after the registration window closed.
    EXPECT_EQ(s.MSHFlexList->TextMatrix(1, 1), QStringLiteral("100800"));

    // Another patient type empties the grid and the pick without searching again.
    trace.clear();
    // The link above left the pick empty, so a number is put back by hand; otherwise the check
    // that changing the type clears it would prove nothing.
    CurrentPatient.CurrentHospNum = QStringLiteral("100800");
    s.optPatientType[1]->click();
    EXPECT_TRUE(callsOf(QStringLiteral("HEMODIALYSIS..sp_Get_HemoPatient")).empty());
    EXPECT_TRUE(s.MSHFlexList->TextMatrix(1, 1).isEmpty());
    EXPECT_FALSE(s.MSHFlexList->isEnabled());
    EXPECT_TRUE(CurrentPatient.CurrentHospNum.isEmpty());
    EXPECT_EQ(s.txtSearch[0]->text(), QStringLiteral("DIZ"));
}

TEST_F(RegisterSearch, TheToolbarShowsTheWindowWithoutPresetting)
{
    mdiHemoMenu& menu = mdiHemoMenu::Get();
    EXPECT_TRUE(menu.tbrRegister->isEnabled());
    menu.tbrRegister->trigger();
    frmSearch& s = frmSearch::Get();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Register Patient"));
    EXPECT_TRUE(s.optPatientType[0]->isChecked());
    EXPECT_TRUE(enabled(s, 0) && enabled(s, 1) && enabled(s, 2));
    EXPECT_FALSE(s.Command1[0]->isEnabled());
    EXPECT_FALSE(s.MSHFlexList->isEnabled());
    EXPECT_EQ(s.lblTitle->text(), QStringLiteral("Patient Searching"));
    // The menu presets out-patient, and the toolbar button after it must leave that as it stands:
    // option 1 still checked, option 0 still disabled.
    menu.mnuOut->trigger();
    menu.tbrRegister->trigger();
    EXPECT_TRUE(s.optPatientType[1]->isChecked());
    EXPECT_FALSE(enabled(s, 0));
}

// The emergency room's search by name walks only the patients who have an emergency visit: that
// list follows the visits and the master file whoever writes them, so a search finds what the
// tables hold at that moment.
TEST_F(RegisterSearch, TheEmergencySearchByNameFollowsTheVisitsAndTheMasterFile)
{
    frmSearch& s = frmSearch::Get();
    s.presetOutPatient();
    // Returns the rows as hospital number and ID with a slash between, the form in which the steps
    // list them.
    const auto search = [&s](int option, const QString& name) {
        s.optPatientType[option]->click();
        s.txtSearch[0]->setText(name);
        s.Command1[0]->click();
        QStringList found;
        for (int r = 1; r < s.MSHFlexList->Rows(); ++r)
            if (!s.MSHFlexList->TextMatrix(r, 1).isEmpty())
                found << s.MSHFlexList->TextMatrix(r, 1) + u'/' + s.MSHFlexList->TextMatrix(r, 2);
        return found;
    };
    // Indexes into optPatientType.
    constexpr int kOut = 1, kEmergency = 2;
    struct Step
    {
        const char* what;
        const char* sql;
        int option;
        const char* name;
        QStringList rows;
    };
    // The steps share one database and build on each other, so their order matters. Visit E900 of
    // patient 100700 is added, found as LIM, then as DELA once the patient is renamed, and moves
    // from the emergency search to the out-patient one when its ERNum is emptied. An empty sql
    // searches again without changing anything.
    const std::vector<Step> steps = {
        {"as registered", "", kEmergency, "DIZ", {"100800/E800"}},
        {"an emergency visit of a patient who had none",
         "INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum, PatientClass, ERNum) "
         "VALUES ('E900', '100700', '2026-12-14 03:00:00', '100700', 'P', 'ER-2')",
         kEmergency, "LIM", {"100700/E900"}},
        {"the patient renamed", "UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA CRUZ' WHERE HospNum = '100700'",
         kEmergency, "DELA", {"100700/E900"}},
        {"not under the old name", "", kEmergency, "LIM", {}},
        {"the visit made an out-patient's", "UPDATE PATIENT_DATA..tbOutpatient SET ERNum = '' WHERE IDNum = 'E900'",
         kEmergency, "DELA", {}},
        {"and found as one", "", kOut, "DELA", {"100700/E900"}},
        {"a second emergency visit, then the first taken away",
         "INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum, PatientClass, ERNum) "
         "VALUES ('E801', '100800', '2026-12-14 09:00:00', '100800', 'P', 'ER-3'); "
         "DELETE FROM PATIENT_DATA..tbOutpatient WHERE IDNum = 'E800'",
         kEmergency, "DIZ", {"100800/E801"}},
        {"the last one taken away", "DELETE FROM PATIENT_DATA..tbOutpatient WHERE IDNum = 'E801'", kEmergency, "DIZ", {}},
        {"a visit entered before its patient's master record",
         "INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum, PatientClass, ERNum) "
         "VALUES ('E950', '100950', '2026-12-14 04:00:00', '100950', 'P', 'ER-4'); "
         "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
         "VALUES ('100950', 'SORIANO', 'ELENA', 'BAUTISTA')",
         kEmergency, "SOR", {"100950/E950"}},
        {"the patient taken from the master file", "DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = '100950'",
         kEmergency, "SOR", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (*step.sql)
            session.db().exec(QString::fromLatin1(step.sql));
        EXPECT_EQ(search(step.option, QString::fromLatin1(step.name)), step.rows);
    }
}

// "New Patient" opens the registration on whatever pick the last opener left, so a patient picked
// before loads again.
TEST_F(RegisterSearch, NewPatientOpensTheRegistrationOnTheLastPick)
{
    mdiHemoMenu& menu = mdiHemoMenu::Get();
    ASSERT_TRUE(menu.mnuNew->isEnabled());
    // The pick is set directly, as an earlier opener would have left it; the search window takes
    // no part in this test.
    CurrentPatient.CurrentHospNum = QStringLiteral("100200");
    Registration.RegIDNum = QStringLiteral("O200");
    QString loaded;
    session.boxes().onDialog([&loaded](QDialog* d) {
        // The name has to be read inside the handler, while the dialog is still open.
        loaded = d->findChild<QLineEdit*>(QStringLiteral("txtName(0)"))->text();
        return int(QDialog::Rejected);
    });
    menu.mnuNew->trigger();
    // The list must match exactly, so a question box coming before the registration window would
    // fail here too.
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmRegister")});
    EXPECT_EQ(loaded, QStringLiteral("REYES"));
    EXPECT_FALSE(Registration.PatientRegistered);
}

} // namespace
