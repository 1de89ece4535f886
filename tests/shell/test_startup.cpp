/*
 * Runs the main window's start-up and shutdown against a test database and checks what they leave
 * behind. A test arranges database rows, files, refusals and the sign-on answer first, because
 * Form_Load opens the sign-on and connects the components within one call. It then compares three
 * shared records with what is expected: the message boxes and dialogs in `boxes`, the component
 * calls logged in `calls`, and the global component pointers. The tables of cases rebuild the
 * fixture for each start, so one start's components do not carry into the next. The last tests
 * cover the stored library version that start-up also checks.
 */
#include "StartupFixture.h"

#include "base/DbError.h"

#include "charging/frmInquireCharges.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsStatement.h"
#include "platform/server/Connection.h"
#include "shared/Database.h"

#include <QAction>
#include <QFrame>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QMenuBar>

namespace {

using Startup = StartupFixture;

// The links in the order they run when the hospital does not list drugs by generic name. The fifth
// entry is a property being set, not a connection, so `kChain.mid(0, 4)` gives the connection
// calls alone.
const QStringList kChain{"clsPatientFinder.InitConnection", "clsMedicine.InitConnect", "clsMedicineList.InitConnection",
                         "clsStatementConnection.EstablishedConnection", "clsMedicineList.DrugsORCSR=False"};

// True only when each of these global pointers is null. FileSystem belongs here too, although it
// is null even after a successful start, so this function says nothing about whether a start ever
// happened.
bool noComponentLeft()
{
    return !SignedOn && !PatientFinder && !KeyFilter && !CodeLookup && !MedicineList && !SupplyList && !MedicineInfo
        && !LabResultBrowser && !AccountStatement && !StatementConnection && !DiagnosisCodeFinder && !WardRequest
        && !WardResults && !DiscountCalculator && !TissueExamRequest && !FileSystem;
}

TEST_F(Startup, SignsOnSetsUpTheContextAndConnectsEveryComponentInOrder)
{
    // The values here come back in later checks: the company becomes the hospital name and the
    // code lookup's company, and APPSRV1 is the server the two ward components are created on. The
    // row has to exist before Form_Load reads the settings.
    db->exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric, MTSServerName, PhoneNum, "
            "IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging) "
            "VALUES ('ST. LUKE GENERAL', 'Main Road', 0, 'APPSRV1', '555-0101', 1, 0, 0, 0, 1)");
    db->exec("INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, AccountKind, PatientType) "
             "VALUES ('100101', '512001', '2026-12-14 13:00:00', '2026-12-14 06:30:00', 'Charge', 'I')");
    // Form_Load opens the sign-on itself and returns only after it is done, so the answer must be
    // queued beforehand.
    answerSignOn();
    mdiHemoMenu& w = makeWindow();
    ASSERT_TRUE(w.Form_Load()) << boxes.texts().join(" | ").toStdString();

    EXPECT_TRUE(boxes.boxes().empty());
    // A request waiting at start-up is announced from the first poll, before the window shows.
    EXPECT_FALSE(w.Picture1->isHidden());
    EXPECT_FALSE(w.cmdPending->isHidden());
    EXPECT_TRUE(w.Timer2.isActive());
    EXPECT_TRUE(w.tmrMerlin.isActive());
    EXPECT_EQ(boxes.dialogs(), QStringList{"frmSignOn"});
    EXPECT_TRUE(Session.IsConnected);
    EXPECT_EQ(Session.UnitDeptCode, "DI");
    EXPECT_EQ(Session.UnitDeptName, "Hemodialysis Room");
    EXPECT_EQ(Db().CommandTimeout(), 120);
    EXPECT_EQ(Db().CursorLocation(), 3);
    EXPECT_EQ(AppHelpFile(), programFolder + "/Hemo.Hlp");
    EXPECT_FALSE(Session.ServerDate.isEmpty());
    EXPECT_EQ(HospitalInfo.HospitalName, "ST. LUKE GENERAL");
    EXPECT_EQ(SignedOn->EmployeeCode(), "E-0101");
    EXPECT_TRUE(PatientFinder && KeyFilter && CodeLookup && MedicineList && SupplyList && MedicineInfo && LabResultBrowser
                && AccountStatement && StatementConnection && DiagnosisCodeFinder && WardRequest && WardResults
                && DiscountCalculator && TissueExamRequest);
    EXPECT_EQ(FileSystem, nullptr);
    EXPECT_EQ(MedicineList->className(), "clsMedicineList");
    // The two lists are separate objects of the same class here. Only the supply list is switched
    // to supplies, which a shared object could not show, as the drug list would switch with it.
    EXPECT_NE(MedicineList, SupplyList);
    EXPECT_FALSE(SupplyList->DrugsORCSR());
    EXPECT_EQ(MedicineList->ownerWindow(), &w) << "the drug list opens over the program";
    EXPECT_EQ(SupplyList->ownerWindow(), &w);
    EXPECT_TRUE(w.Agent1.Character("merlin"));
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_EQ(w.Timer1.interval(), 10000);
    EXPECT_EQ(w.Timer1.timerType(), Qt::PreciseTimer) << "the poll never runs half a second late";

    // The nursing components on the application server, the discount first, then the chain.
    EXPECT_TRUE(called("create clsWardRequest on APPSRV1"));
    EXPECT_TRUE(called("create clsWardResults on APPSRV1"));
    const QStringList expected = QStringList{"clsDiscountCalculator.InitConnection", "clsDiagnosisCodeFinder.ActiveConnection",
                                             "clsCodeLookup.Initialize_Classes", "clsCodeLookup.Connection"}
        + kChain;
    QStringList seen;
    // Other logged calls, such as the creations, are passed over, but a repeated link is kept. The
    // comparison therefore fails on a wrong order, a missing link or a link that ran twice.
    for (const QString& c : calls)
        if (expected.contains(c))
            seen << c;
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(CodeLookup->CompanyName(), "ST. LUKE GENERAL");
    EXPECT_EQ(CodeLookup->MTS_Server(), "APPSRV1");
    EXPECT_TRUE(CodeLookup->SearchMode());
    EXPECT_EQ(CodeLookup->connection(), &Db());
    EXPECT_EQ(PatientFinder->connection(), &Db());

    // The statement of account of the patient opened from the list opens in the workspace.
    InquiryPatient.HospNum = "100101";
    InquiryPatient.AdmissionNum = "512001";
    // The menu action takes no arguments: the patient comes from the global InquiryPatient, so
    // both numbers are set before it is triggered. The user on the statement, E-0101, is the
    // employee code from the sign-on.
    w.mnuSOA->trigger();
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts().join(" | ").toStdString();
    ASSERT_EQ(w.mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(w.mdiArea->subWindowList().front()->widget()->objectName(), "frmStatementOfAccount");
    EXPECT_EQ(AccountStatement->AdmissionNumber, "512001");
    EXPECT_EQ(AccountStatement->HospitalNumber, "100101");
    EXPECT_EQ(AccountStatement->UserID, "E-0101");
}

// One way for the start to fail, with the single box it must show and how far the start got before
// it stopped.
struct FailureCase
{
    const char* name;
    std::function<void(Startup&)> arrange;
    QString text;  // the box, exactly; empty: checked by `contains`
    QString contains;
    int style;
    QString title;
    // Tells on which side of the password the start stopped. A missing table or a bad character
    // file ends it before the sign-on opens, so these cases have false even where an answer was
    // queued.
    bool signOnShown;
    // True only for the discount component's refusal: the two ward components already exist by
    // then, so the shutdown has to terminate them. The failures at earlier steps must log no
    // termination.
    bool nursingEnded;
};

// Whatever step fails, Form_Load must return false with no component left, the poll stopped and
// the character unloaded. A failure halfway must clean up as thoroughly as one at the first step.
TEST_F(Startup, EachFailureShowsItsWordsAndEndsWithTheShutdown)
{
    const FailureCase cases[] = {
        {"sign-on cancelled", [](Startup& t) { t.boxes.onDialog([](QDialog* d) { d->reject(); return d->result(); }); },
         "Connection Failed", {}, vbOKOnly, "Corvanta", true, false},
        {"wrong password three times",
         [](Startup& t) {
             // One handler makes the three attempts in the same dialog, since the dialog stays
             // open after a refused password. The result is read after the third click, when the
             // sign-on has given up. The refusals' own boxes are titled "Sign On" and are left out
             // of the count further down.
             t.boxes.onDialog([](QDialog* d) {
                 for (int i = 0; i < 3; ++i) {
                     d->findChild<QLineEdit*>("txtUserID")->setText("NURSE1");
                     d->findChild<QLineEdit*>("txtPassword")->setText("day shift");
                     d->findChild<QPushButton*>("cmdOK")->click();
                 }
                 return d->result();
             });
         },
         "Connection Failed", {}, vbOKOnly, "Corvanta", true, false},
        {"discount component refuses",
         [](Startup& t) {
             t.answerSignOn();
             ComponentSeam::refuse("clsDiscountCalculator.InitConnection");
         },
         "Unable to Initialize DiscountEngine.Dll", {}, vbOKOnly | vbCritical, "Message", true, true},
        // A database lacking a table is refused at the start, before the sign-on (its own box names
        // the file and the table), not when a component or a window first reaches the table.
        {"discount records missing",
         [](Startup& t) {
             t.answerSignOn();
             t.db->exec("DROP TABLE STATION..tbNurseDiscountSummary");
         },
         "Connection Failed", {}, vbOKOnly, "Corvanta", false, false},
        {"character file missing", [](Startup& t) { QFile::remove(t.programFolder + "/merlin.acs"); }, {}, "merlin.acs",
         vbOKOnly | vbCritical, "Corvanta", false, false},
        {"character file damaged",
         [](Startup& t) {
             // The file still exists but no longer holds a readable character, which separates
             // this case from the missing file. The QFile closes when the lambda ends, so the text
             // is on disk before Form_Load reads it.
             QFile f(t.programFolder + "/merlin.acs");
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("{ not a character");
         },
         {}, "not a valid character file", vbOKOnly | vbCritical, "Corvanta", false, false},
        {"hospital settings with an empty column",
         [](Startup& t) {
             t.answerSignOn();
             // The sign-on is answered so that the start gets past it and fails on the null
             // company name. That is why this case expects the sign-on to be shown but no ward
             // component to be ended.
             t.db->exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric) VALUES (NULL, 'X', 0)");
         },
         "Invalid use of Null", {}, vbOKOnly | vbCritical, "Corvanta", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework sets the fixture up once per test, not once per case, so each case
        // takes the old one down and builds a new one. The framework's own final teardown then
        // matches the last SetUp. Both logs are emptied afterwards so that only this case's start
        // is judged.
        TearDown();
        SetUp();
        calls.clear();
        boxes.clear();
        // The cases are captureless and get the fixture as an argument. They must run after SetUp,
        // which would otherwise undo their changes, and before Form_Load, which meets them.
        c.arrange(*this);
        mdiHemoMenu& w = makeWindow();
        EXPECT_FALSE(w.Form_Load());
        // Besides the sign-on's own refusals, one box.
        std::vector<MessageSeam::Box> shown;
        for (const auto& b : boxes.boxes())
            if (b.title != "Sign On")
                shown.push_back(b);
        // An assertion and not an expectation, because the checks below read the last box and need
        // one to exist. When it fails, the remaining cases do not run.
        ASSERT_EQ(shown.size(), 1u) << boxes.texts().join(" | ").toStdString();
        if (!c.text.isEmpty())
            EXPECT_EQ(boxes.last().text, c.text);
        else
            EXPECT_TRUE(boxes.last().text.contains(c.contains)) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().style, c.style);
        EXPECT_EQ(boxes.last().title, c.title);
        EXPECT_EQ(boxes.dialogs().contains("frmSignOn"), c.signOnShown);
        EXPECT_EQ(called("clsWardResults.Class_Terminate"), c.nursingEnded);
        EXPECT_EQ(called("clsWardRequest.Class_Terminate"), c.nursingEnded);
        EXPECT_TRUE(noComponentLeft());
        EXPECT_FALSE(w.Timer1.isActive());
        EXPECT_EQ(w.Agent1.Character("merlin"), nullptr);
        // No other component is created after a failed sign-on, nor the window's menus and toolbar.
        if (c.text == "Connection Failed") {
            EXPECT_FALSE(called("create clsWardRequest on "));
            EXPECT_TRUE(w.menuBar()->actions().isEmpty());
            EXPECT_TRUE(w.findChildren<QToolBar*>().isEmpty());
        }
    }
}

TEST_F(Startup, ThePasswordIsCheckedBeforeTheWindowsMenusAndToolbarAreBuilt)
{
    // Starts at -1 so that a sign-on that never opened cannot pass for one that saw no menus: the
    // checks below want exactly 0.
    qsizetype menusDuringSignOn = -1;
    qsizetype toolbarsDuringSignOn = -1;
    boxes.onDialog([&](QDialog* d) {
        // Goes through the fixture's window because this handler is written before `w` exists. It
        // runs inside Form_Load, after makeWindow has set that pointer, and counts what has been
        // built at that moment.
        menusDuringSignOn = window->menuBar()->actions().size();
        toolbarsDuringSignOn = window->findChildren<QToolBar*>().size();
        d->findChild<QLineEdit*>("txtUserID")->setText("NURSE1");
        d->findChild<QLineEdit*>("txtPassword")->setText("night shift");
        d->findChild<QPushButton*>("cmdOK")->click();
        return d->result();
    });
    mdiHemoMenu& w = makeWindow();
    ASSERT_TRUE(w.Form_Load()) << boxes.texts().join(" | ").toStdString();
    EXPECT_EQ(menusDuringSignOn, 0);
    EXPECT_EQ(toolbarsDuringSignOn, 0);

    // Signed on, the window has them all, and they work.
    for (QMenu* menu : {w.mnuRegister, w.mnuInqr, w.mnuLocation, w.mnuReports, w.mnuwindow})
        EXPECT_TRUE(w.menuBar()->actions().contains(menu->menuAction())) << menu->objectName().toStdString();
    ASSERT_EQ(w.findChildren<QToolBar*>(), QList<QToolBar*>{w.Toolbar1});
    EXPECT_EQ(w.tbrList->toolTip(), "Hemo Patient List");
    w.mnuSOA->trigger();
    ASSERT_EQ(w.mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(w.mdiArea->subWindowList().front()->widget()->objectName(), "frmStatementOfAccount");
}

// The missing table is found before the password is asked for, so two boxes appear and no dialog:
// first the one naming the database file and the table, then the general "Connection Failed". The
// queued sign-on answer stays unused.
TEST_F(Startup, ADatabaseLackingATableIsNamedAtTheStart)
{
    answerSignOn();
    db->exec("DROP TABLE INVENTORY..tbInvStockCard");
    EXPECT_FALSE(makeWindow().Form_Load());
    ASSERT_EQ(boxes.boxes().size(), 2u) << boxes.texts().join(" | ").toStdString();
    EXPECT_EQ(boxes.boxes()[0].text, "The hospital database " + db->path()
                                         + " lacks tables the program needs: INVENTORY..tbInvStockCard");
    EXPECT_EQ(boxes.boxes()[0].title, "Sign On");
    EXPECT_EQ(boxes.last().text, "Connection Failed");
    EXPECT_TRUE(boxes.dialogs().isEmpty());
}

TEST_F(Startup, ASecondCopyIsRefusedBeforeAnythingElse)
{
    // Stands in for another running copy by holding the lock file the window will try to take. The
    // path must be built from the same lockName the fixture's window uses, or the two would not
    // collide. The 0 means the lock is tried once without waiting.
    QLockFile otherCopy(mdiHemoMenu::instanceLockPath(lockName));
    ASSERT_TRUE(otherCopy.tryLock(0));
    answerSignOn();
    {
        mdiHemoMenu& w = makeWindow();
        EXPECT_FALSE(w.Form_Load());
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Program is already Loaded!");
    EXPECT_EQ(boxes.last().style, vbOKOnly);
    EXPECT_EQ(boxes.last().title, "Corvanta");
    EXPECT_TRUE(boxes.dialogs().isEmpty());
    EXPECT_TRUE(noComponentLeft());
    EXPECT_TRUE(DllUpdaterSetting("LabInquiry.DLL").isEmpty()) << "the library check comes after";

    // Once the other copy has ended, the program starts.
    otherCopy.unlock();
    boxes.clear();
    EXPECT_TRUE(makeWindow().Form_Load());
    EXPECT_TRUE(boxes.boxes().empty());

    // And now this copy is the one that refuses the next.
    mdiHemoMenu second;
    // This window is built directly so that the fixture's running one stays in place. It gets the
    // same lock name, which is what makes it a second copy.
    second.setStartupOptions({db->path(), lockName, programFolder});
    EXPECT_FALSE(second.Form_Load());
    EXPECT_EQ(boxes.last().text, "Program is already Loaded!");
    // Both windows live in one process and share the global components, so a refused start must
    // not release what the first window is using.
    EXPECT_TRUE(SignedOn && SignedOn->Connected()) << "the refused copy leaves the running one alone";
}

// One outcome of the connection chain. Unlike the failures above, a broken link lets the start
// succeed without a box, so it can only be seen in the calls made and in the state of the supply
// list.
struct ChainCase
{
    const char* name;
    // Written to the hospital's Bygeneric column, which makes the drug list a clsGenericNameList.
    // The supply list stays a clsMedicineList and then needs a connection of its own, the fifth
    // link in those cases.
    bool byGeneric;
    std::function<void(TestDatabase&)> arrange;
    QStringList ran;      // links that ran, in order
    bool drugsOrCsrSet;   // the supply list was switched to supplies
    bool suppliesServe;   // the supply list finds a supply (through whichever connection serves it)
};

TEST_F(Startup, ALinkThatFailsEndsTheChainSilently)
{
    // Builds an arrange step that makes one named call refuse. The inner lambda copies only the
    // pointer, so the name must outlive the case; the string literals passed here do.
    auto refuse = [](const char* call) { return [call](TestDatabase&) { ComponentSeam::refuse(call); }; };
    const QStringList supply{"clsMedicineList.InitConnection"};
    // A refusing link is still logged, so it is the last entry in `ran`: when the drug records
    // refuse, the second link, the list is `mid(0, 2)`. A refused statement connection logs the
    // same four calls as a full chain; only the supply list not being switched tells them apart.
    const ChainCase cases[] = {
        {"every link connects", false, [](TestDatabase&) {}, kChain.mid(0, 4), true, true},
        {"patient index refuses", false, refuse("clsPatientFinder.InitConnection"), kChain.mid(0, 1), false, false},
        {"drug records refuse", false, refuse("clsMedicine.InitConnect"), kChain.mid(0, 2), false, false},
        {"drug list refuses", false, refuse("clsMedicineList.InitConnection"), kChain.mid(0, 3), false, false},
        {"statement connection refuses", false, refuse("clsStatementConnection.EstablishedConnection"), kChain.mid(0, 4),
         false, true},
        {"generic list: the supply list connects", true, [](TestDatabase&) {},
         QStringList{"clsPatientFinder.InitConnection", "clsMedicine.InitConnect", "clsGenericNameList.InitConnection",
                     "clsStatementConnection.EstablishedConnection", "clsMedicineList.InitConnection"},
         true, true},
        {"generic list: the supply list refuses", true, refuse("clsMedicineList.InitConnection"),
         QStringList{"clsPatientFinder.InitConnection", "clsMedicine.InitConnect", "clsGenericNameList.InitConnection",
                     "clsStatementConnection.EstablishedConnection", "clsMedicineList.InitConnection"},
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        calls.clear();
        boxes.clear();
        // The placeholder is bound to 1 or 0 from the case. It has to be stored before Form_Load,
        // which picks the drug list's class from it.
        db->exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric, MTSServerName, PhoneNum, "
                "IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging) "
                "VALUES ('H', 'A', ?, '', '', 0, 0, 0, 0, 0)",
                {c.byGeneric ? 1 : 0});
        // One supply and one drug, told apart by IsDrug. S0001, with IsDrug 0, is the item looked
        // up below.
        db->exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, IsDrug, Status, Unit, SellingPriceIn, SellingPriceOut) "
                 "VALUES ('S0001', 'BLOODLINE SET', 0, 0, 'SET', 45000, 48000), ('M0001', 'HEPARIN VIAL', 1, 0, 'VIAL', 30000, 35000)");
        c.arrange(*db);
        answerSignOn();
        mdiHemoMenu& w = makeWindow();
        ASSERT_TRUE(w.Form_Load()) << boxes.texts().join(" | ").toStdString();
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts().join(" | ").toStdString();
        QStringList ran;
        // Picks out the chain's connection calls by their endings. The discount calculator's call
        // also ends in InitConnection but comes before the chain, so it is excluded by name.
        // InitConnect needs its own test, because a name ending in InitConnection does not end in
        // it.
        for (const QString& call : calls)
            if ((call.endsWith(".InitConnection") && !call.startsWith("clsDiscount")) || call.endsWith(".InitConnect")
                || call.endsWith(".EstablishedConnection"))
                ran << call;
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(SupplyList->DrugsORCSRSet(), c.drugsOrCsrSet);
        // The supply list as the charge and supply entries use it: a code typed whole is taken at once.
        QString typed = "S0001";
        QString picked;
        // A supply list without a working connection shows itself by throwing DbError from
        // ShowList. Other exceptions are not caught and fail the test instead of counting as a
        // refusal.
        bool refused = false;
        try {
            picked = SupplyList->ShowList(typed, true);
        } catch (const DbError&) {
            refused = true;
        }
        EXPECT_EQ(!refused, c.suppliesServe);
        // The item is compared only when the list was switched to supplies. After a refused
        // statement connection the list still answers but was never switched, so there only the
        // absence of an error is required.
        if (c.suppliesServe && c.drugsOrCsrSet)
            EXPECT_EQ(picked, "S0001");
        EXPECT_EQ(MedicineList->className(), c.byGeneric ? "clsGenericNameList" : "clsMedicineList");
        EXPECT_TRUE(w.Timer1.isActive()) << "the poll runs whatever became of the chain";
    }
}

TEST_F(Startup, ShutdownEndsTheNursingComponentsThenReleasesEveryOneInOrderAndUnloadsEveryWindow)
{
    answerSignOn();
    mdiHemoMenu& w = makeWindow();
    ASSERT_TRUE(w.Form_Load());
    // Opens a second window so that the shutdown has one to unload; the assertion below makes sure
    // it really is open first.
    w.findChild<QAction*>("mnuPast")->trigger();
    ASSERT_TRUE(frmInquireCharges::Loaded());
    // Drops the start-up's calls, because the whole log is compared below without any filter.
    calls.clear();

    w.close();
    // Qt carries out deleteLater from the event loop, and none is running here. Sending the
    // deferred deletions by hand makes them happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Each ward component is terminated before it is released, and both go before the rest.
    // clsMedicineList stands twice because the drug list and the supply list are two objects of
    // that class.
    const QStringList expected{"clsWardResults.Class_Terminate", "release clsWardResults", "clsWardRequest.Class_Terminate",
                               "release clsWardRequest", "release clsPatientFinder", "release clsMedicine",
                               "release clsMedicineList", "release clsMedicineList", "release clsKeyFilter",
                               "release clsCodeLookup", "release clsLabResultBrowser", "release clsDiagnosisCodeFinder",
                               "release clsStatement", "release clsStatementConnection", "release clsTissueExamRequest",
                               "release clsDiscountCalculator"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(noComponentLeft());
    EXPECT_FALSE(frmInquireCharges::Loaded());
    EXPECT_EQ(w.Agent1.Character("merlin"), nullptr);
    EXPECT_FALSE(w.Timer1.isActive());

    // The copy's mark is gone with it.
    QLockFile next(mdiHemoMenu::instanceLockPath(lockName));
    // Taking the lock succeeds only if the closed window gave it up, even though its process is
    // still running.
    EXPECT_TRUE(next.tryLock(0));
}

} // namespace

namespace {

struct VersionCase
{
    const char* name;
    QString stored;
    QString file;
    bool due;
};

TEST_F(Startup, TheLibraryIsDueWhenAStoredPartIsLowerBeforeAnyHigherOneDecides)
{
    const VersionCase cases[] = {
        {"equal", "1.2.0.0", "1.2.0.0", false},
        {"file newer in the third part", "2.0.0.9", "2.0.1.0", true},
        {"file lower in the first, higher in the second", "3.0.0.0", "2.5.0.0", true},
        {"file lower in the second, higher in the third", "1.2.0.0", "1.1.5.0", true},
        {"file newer in the last part", "1.0.0.9", "1.0.0.10", true},
        {"file older in the last part", "1.0.0.10", "1.0.0.9", false},
        {"file older everywhere", "2.1.1.1", "1.0.0.0", false},
        {"parts compared as numbers", "1.10.0.0", "1.9.0.0", false},
        {"nothing stored", "", "1.0.0.0", true},
        {"a short stored text counts missing parts as 0", "1.0", "1.0.0.1", true},
        {"a file without a version", "1.0.0.0", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file's version goes first and the stored one second, the reverse of the order in the
        // table. Both are strings, so swapping them would still compile.
        EXPECT_EQ(LibraryDue(c.file, c.stored), c.due);
        // Stored first so that a case that is not due can show that Update_Dll left the value as
        // it was.
        setDllUpdaterSetting("LabInquiry.DLL", c.stored);
        Update_Dll(c.file, c.stored, "LabInquiry.DLL");
        EXPECT_EQ(DllUpdaterSetting("LabInquiry.DLL"), c.due ? c.file : c.stored);
    }
}

TEST_F(Startup, TheLibraryCheckSeedsOrStoresTheFilesVersionAndNeverWritesTheOtherValue)
{
    const QString libraryFolder = dir.path() + "/Laboratory Dll for Nurse";
    const QString library = libraryFolder + "/LabInquiry.dll";
    // Form_Load is not called until the end of this test, so the folder the check works from is
    // set by hand.
    setProgramFolder(programFolder);
    // A failed assertion in here leaves only the lambda, not the test; the later checks of the
    // stored version would then fail too.
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };

    // A first start: nothing stored, the seed is written.
    Check_DllUpdate();
    EXPECT_EQ(DllUpdaterSetting("LabInquiry.DLL"), "1.0.0.0");
    EXPECT_EQ(DllUpdaterSetting("ResultKeyIn.DLL"), "");
    setDllUpdaterSetting("LabInquiry.DLL", "2.0.0.0");
    Check_DllUpdate();
    EXPECT_EQ(DllUpdaterSetting("LabInquiry.DLL"), "1.0.0.0") << "the seed replaces whatever was there";

    // The result key-in library is there: the library's own version decides.
    setDllUpdaterSetting("ResultKeyIn.DLL", "1.0.0.0");
    setDllUpdaterSetting("LabInquiry.DLL", "2.0.0.9");
    Check_DllUpdate();
    EXPECT_EQ(DllUpdaterSetting("LabInquiry.DLL"), "2.0.0.9") << "no library file: nothing changes";

    QDir().mkpath(libraryFolder);
    writeFile(library, "library");
    writeFile(library + ".version", "2.0.1.0\n");
    Check_DllUpdate();
    EXPECT_EQ(DllUpdaterSetting("LabInquiry.DLL"), "2.0.1.0");
    Check_DllUpdate();
    EXPECT_EQ(DllUpdaterSetting("LabInquiry.DLL"), "2.0.1.0");
    EXPECT_EQ(DllUpdaterSetting("ResultKeyIn.DLL"), "1.0.0.0");

    // A full start-up runs the check with the program's folder.
    setDllUpdaterSetting("ResultKeyIn.DLL", "");
    answerSignOn();
    ASSERT_TRUE(makeWindow().Form_Load());
    EXPECT_EQ(DllUpdaterSetting("LabInquiry.DLL"), "1.0.0.0");
}

} // namespace
