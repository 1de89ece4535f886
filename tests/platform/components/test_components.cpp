/*
 * Exercises the smaller platform components: file versions, database connections, the statement of
 * account and the animated character. The database tests open a ProgramSession with their own
 * rows, connect a component to it and read the results from the component or from the window it
 * opened. Statement amounts are seeded as whole hundredths and compared as formatted text. The
 * character tests load merlin.acs from the program's folder and depend on a pace that is static,
 * hence shared by all characters, so the tests that raise it put it back to zero at their end.
 */
#include "platform/agent/AgentCharacter.h"
#include "platform/components/clsDiscountCalculator.h"
#include "platform/components/clsFileSystem.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsStatement.h"
#include "platform/components/clsStatementConnection.h"
#include "platform/components/frmStatementOfAccount.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/DbError.h"
#include "shared/Database.h"
#include "base/Forms.h"
#include "shared/modGlobals.h"
#include "platform/components/clsSignedOn.h"
#include "support/ProgramSession.h"
#include "support/Workspace.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Replaces whatever the file held, which lets a test damage the same file in several ways. The
// file is closed when f goes out of scope, so a caller can read it at once. A failed open is
// recorded as a failure but leaves only this function; the calling test carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(FileSystem, ReadsALibrarysVersionFromTheResourceBesideIt)
{
    QTemporaryDir dir;
    const QString lib = dir.path() + "/LabInquiry.dll";
    clsFileSystem fs;
    EXPECT_FALSE(fs.FileExists(lib));
    EXPECT_EQ(fs.GetFileVersion(lib), "");
    write(lib, "library");
    EXPECT_TRUE(fs.FileExists(lib));
    EXPECT_FALSE(fs.FileExists(dir.path())) << "a folder is no file";
    EXPECT_EQ(fs.GetFileVersion(lib), "") << "no version resource, no version";
    // The version is looked for in a file named after the library with .version added, and only
    // its first line counts; the text on the second line must not show up in the answer.
    write(lib + ".version", "2.0.1.0\nbuilt for the wards\n");
    EXPECT_EQ(fs.GetFileVersion(lib), "2.0.1.0");
}

TEST(Components, ConnectOnlyToADatabaseThatHoldsTheirRecords)
{
    ProgramSession session;
    const QString text = Db().ConnectionString();
    // Built from the session's own path, so the folder exists and only the database file itself is
    // absent.
    const QString missing = "Provider=Corvanta Embedded Server;Data Source=" + session.db().path() + ".missing";

    clsMedicine medicine;
    clsMedicineList list;
    clsGenericNameList generic;
    clsDiscountCalculator discount;
    clsStatementConnection statement;
    EXPECT_TRUE(medicine.InitConnect(text));
    EXPECT_TRUE(list.InitConnection(text));
    EXPECT_TRUE(generic.InitConnection(text));
    EXPECT_TRUE(discount.InitConnection(text));
    EXPECT_TRUE(statement.EstablishedConnection(SignedOn->ServerName(), SignedOn->Database(), SignedOn->ServerPassword()));

    // New objects, while the first ones stay connected: a bad connection text is refused even
    // though another list of the same kind already holds a working connection.
    clsMedicine medicine2;
    clsMedicineList list2;
    clsDiscountCalculator discount2;
    clsStatementConnection statement2;
    EXPECT_FALSE(medicine2.InitConnect(missing));
    EXPECT_FALSE(list2.InitConnection(missing));
    EXPECT_FALSE(discount2.InitConnection("no data source at all"));
    EXPECT_FALSE(statement2.EstablishedConnection("", session.db().path() + ".missing", ""));
    EXPECT_FALSE(statement2.EstablishedConnection("", "", ""));
    EXPECT_FALSE(QFile::exists(session.db().path() + ".missing")) << "a failed connection creates no file";

    // A new list offers drugs until told otherwise; false switches it to supplies.
    EXPECT_TRUE(list.DrugsORCSR());
    list.setDrugsORCSR(false);
    EXPECT_FALSE(list.DrugsORCSR());
    EXPECT_EQ(generic.className(), "clsGenericNameList");
}

TEST(Components, TheStatementOfAccountShowsTheAdmissionsLinesAndBalance)
{
    // The three lines of admission 512001 come to 260000 + (35050 - 5000) - (35050 - 5000) =
    // 260000, shown as 2,600.00. Entry kind C is subtracted where D is added. The last row belongs
    // to another patient and admission and must not appear, which leaves three lines and the
    // heading, four rows in all.
    ProgramSession session(R"(
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('100101', 'SANTOS', 'ROGELIO', 'M');
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, Discount, TransDate, RevenueID, EntryKind, RefNum) VALUES
  ('100101', '512001', 'HD01', 'HEMODIALYSIS SESSION', 1, 260000, 0, '2026-12-10 09:00:00', 'DI', 'D', '000101'),
  ('100101', '512001', 'LB01', 'CBC', 1, 35050, 5000, '2026-12-10 10:00:00', 'LB', 'D', '000102'),
  ('100101', '512001', 'LB01', 'CBC', 1, 35050, 5000, '2026-12-11 08:00:00', 'LB', 'C', '000102'),
  ('100102', '600000', 'HD01', 'HEMODIALYSIS SESSION', 1, 260000, 0, '2026-12-10 09:00:00', 'DI', 'D', '000103');
)");
    clsStatementConnection connection;
    ASSERT_TRUE(connection.EstablishedConnection(SignedOn->ServerName(), SignedOn->Database(), ""));
    clsStatement statement(&connection);
    statement.HospitalNumber = "100101";
    statement.UserName = "DELA CRUZ, MARIA";
    statement.ShowSOA("512001");
    frmStatementOfAccount* window = nullptr;
    // ShowSOA hands nothing back, so its window is picked out of the application's top-level
    // widgets by type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmStatementOfAccount*>(w))
            window = s;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lblPatient->text(), "SANTOS, ROGELIO M");
    EXPECT_EQ(window->mshflexStatement->Rows(), 4);
    EXPECT_EQ(window->mshflexStatement->TextMatrix(1, 7), "2,600.00");
    EXPECT_EQ(window->mshflexStatement->TextMatrix(3, 5), "-350.50") << "the reversal takes the line back";
    EXPECT_EQ(window->lblTotal->text(), "Balance: 2,600.00");
    // Every column, "Net Amount" the last, is seen whole at the window's drawn size.
    QTableView* view = window->mshflexStatement->view();
    EXPECT_LE(view->horizontalHeader()->length(), view->viewport()->width());
    window->close();

    // Without a connection ShowSOA throws a DbError instead of opening an empty statement.
    clsStatement unconnected(nullptr);
    EXPECT_THROW(unconnected.ShowSOA("512001"), DbError);

    // Maximised with the other windows, it fills its frame from the top and its lines take the room.
    auto* maximised = new frmStatementOfAccount();
    // Both sizes must be read before the workspace stretches the window, as they are what the
    // later heights are compared with. The grid has to gain more than 200 pixels, while the total
    // keeps its distance from the bottom edge.
    const int drawnLines = maximised->mshflexStatement->height();
    const int drawnGap = maximised->height() - maximised->lblTotal->geometry().bottom();
    MaximisedInWorkspace workspace(maximised);
    EXPECT_EQ(maximised->geometry(), workspace.frame->contentsRect());
    EXPECT_GT(maximised->mshflexStatement->height(), drawnLines + 200);
    EXPECT_EQ(maximised->height() - maximised->lblTotal->geometry().bottom(), drawnGap);
}

// A cash admission owes its assessments not revoked, less what the cashier took in; a charge
// admission's fund payments come off what it owes as well.
TEST(Components, TheStatementOfAccountOwesTheAssessmentsLessThePayments)
{
    // Cash admission 00000007B: 450000 - 90000 = 360000 and 140025 - 28005 = 112020 are owed, and
    // the payment takes off 100000, leaving 372020 or 3,720.20. The needles have status R and are
    // left out. Amount already covers the whole quantity, so the two ampoules are not multiplied
    // again. 00000099B is the same patient's other admission and must not be added. Charge
    // admission 710006: 360000 - 300000 = 60000, or 600.00.
    ProgramSession session(R"(
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName) VALUES ('C0000005', 'DELOS SANTOS', 'ISIDRO', 'A');
INSERT INTO HEMODIALYSIS..tbHemoAssessment (HospNum, IDNum, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, Discount, RefNum, Status) VALUES
  ('C0000005', '00000007B', '2026-12-14 09:00:00', 'DI', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 90000, 'C2005Y', 'A'),
  ('C0000005', '00000007B', '2026-12-14 09:00:00', 'KS', 'S0001', 'AV FISTULA NEEDLE G16', 4, 42000, 8400, 'C2005Y', 'R'),
  ('C0000005', '00000007B', '2026-12-14 09:00:00', 'OM', 'M0002', 'VENOFER 100 MG/5 ML AMP', 2, 140025, 28005, 'C2005Y', 'A'),
  ('C0000005', '00000099B', '2026-12-14 09:00:00', 'DI', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 0, 'C2006Y', 'A');
INSERT INTO BILLING..tbcashassessment (RefNum, HospNum, IDNum, ORNum, Amount, PaymentDate) VALUES
  ('C2005Y', 'C0000005', '00000007B', 'OR-1001', 100000, '2026-12-14 10:00:00');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('100113', 'NAVARRO', 'JOEL', 'T');
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, Discount, TransDate, RevenueID, EntryKind, RefNum) VALUES
  ('100113', '710006', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 90000, '2026-12-14 09:00:00', 'DI', 'D', 'C2004Y');
INSERT INTO BILLING..tbPDAFPayment (IDNum, HospNum, AccountNum, CompanyID, Amount, RefNum, DrCr, RevenueID, ItemID, PaymentDate) VALUES
  ('710006', '100113', 'A00106', 'PCSO', 300000, 'C2004Y', 'C', 'DI', 'DI01', '2026-12-14 09:00:01');
)");
    clsStatementConnection connection;
    ASSERT_TRUE(connection.EstablishedConnection(SignedOn->ServerName(), SignedOn->Database(), ""));
    clsStatement statement(&connection);
    struct Case
    {
        const char* hospNum;
        const char* admission;
        // One entry for each row under the heading, in the order shown: what is owed first, then
        // the payments as negative amounts.
        QStringList netAmounts;
        const char* balance;
    };
    const Case cases[] = {
        {"C0000005", "00000007B", {"3,600.00", "1,120.20", "-1,000.00"}, "Balance: 3,720.20"},
        {"100113", "710006", {"3,600.00", "-3,000.00"}, "Balance: 600.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.admission);
        // One statement object serves both cases, so the patient has to be changed before ShowSOA
        // is called for the next admission.
        statement.HospitalNumber = QString::fromLatin1(c.hospNum);
        statement.ShowSOA(QString::fromLatin1(c.admission));
        frmStatementOfAccount* window = nullptr;
        // Only a visible window counts, since the one closed in the previous round may still be
        // among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmStatementOfAccount*>(w); s && s->isVisible())
                window = s;
        ASSERT_NE(window, nullptr);
        QStringList net;
        for (int r = 1; r < window->mshflexStatement->Rows(); ++r)
            net << window->mshflexStatement->TextMatrix(r, frmStatementOfAccount::StatementCol::NetAmount);
        EXPECT_EQ(net, c.netAmounts);
        EXPECT_EQ(window->lblTotal->text(), QString::fromLatin1(c.balance));
        window->close();
        QApplication::processEvents();
    }
}

TEST(Agent, AMissingOrDamagedCharacterFileIsAnErrorWithItsDescription)
{
    QTemporaryDir dir;
    // Caught by hand because the description is checked too: it has to name the file that was not
    // found.
    try {
        AgentCharacter::fromFile("merlin", dir.path() + "/merlin.acs");
        FAIL() << "loaded a missing file";
    } catch (const AgentError& e) {
        EXPECT_TRUE(e.Description().contains("merlin.acs was not found")) << e.Description().toStdString();
    }
    // Well-formed JSON without any animations is refused just like content that is not JSON at
    // all.
    write(dir.path() + "/merlin.acs", R"({"animations": {}})");
    EXPECT_THROW(AgentCharacter::fromFile("merlin", dir.path() + "/merlin.acs"), AgentError);
    write(dir.path() + "/merlin.acs", "MZ\x90\x00 binary");
    EXPECT_THROW(AgentCharacter::fromFile("merlin", dir.path() + "/merlin.acs"), AgentError);
}

TEST(Agent, PerformsItsActionsInTurnAndStopDropsTheRest)
{
    // At this pace an animation takes time, so "announce" is still running while the checks below
    // look at the queue. At pace zero the other tests do not have to wait.
    AgentCharacter::setPace(1.0);
    auto c = AgentCharacter::fromFile("merlin", QCoreApplication::applicationDirPath() + "/merlin.acs");
    EXPECT_TRUE(c->Animations().contains("announce"));
    EXPECT_TRUE(c->Animations().contains("idle1_1"));
    c->BeginRequest();
    c->Show();
    // Showing and moving take effect at once when nothing is playing, so the position can be
    // checked without waiting. Only what follows "announce" has to queue.
    c->MoveTo(40, 50);
    c->Play("no-such-animation");  // skipped
    c->Play("announce");
    c->setBalloonStyle(1);
    c->Speak("Hello");
    EXPECT_TRUE(c->CharacterVisible());
    EXPECT_EQ(c->pos(), QPoint(40, 50));
    EXPECT_TRUE(c->Busy());
    EXPECT_EQ(c->QueuedActions(), 2) << "the balloon style and the words wait for the animation";
    EXPECT_EQ(c->WaitingRequests(), 0);
    // The first request is already being performed and does not count as waiting; this second one
    // does, as its animation cannot start before the first is done.
    c->BeginRequest();
    c->Play("idle1_1");
    EXPECT_EQ(c->WaitingRequests(), 1);

    // Drops the running animation and everything queued, including the balloon style that had not
    // been applied yet. The style is therefore still 0 further down, and the second Speak shows no
    // balloon.
    c->Stop();
    EXPECT_FALSE(c->Busy());
    EXPECT_EQ(c->QueuedActions(), 0);
    EXPECT_EQ(c->WaitingRequests(), 0);
    c->Hide();
    EXPECT_FALSE(c->CharacterVisible());

    AgentCharacter::setPace(0.0);
    c->Show();
    c->Speak("Second words");
    EXPECT_TRUE(c->BalloonText().isEmpty()) << "balloon style 0: no balloon";
}

// The character floats over the windows: only its figure, and its balloon while it speaks, cover
// them, on a desktop that draws see-through windows and on one that does not.
TEST(Agent, OnlyTheFigureAndItsBalloonCoverTheWindowsUnderIt)
{
    AgentCharacter::setPace(1.0);
    auto c = AgentCharacter::fromFile("merlin", QCoreApplication::applicationDirPath() + "/merlin.acs");
    c->Show();
    const QRegion resting = c->Shape();
    ASSERT_FALSE(resting.isEmpty());
    // Three probes in the character's own coordinates: the bottom left corner, which is never
    // covered, a spot near the top that only the balloon covers, and a spot low in the middle that
    // the figure covers.
    const QPoint corner(0, c->height() - 1), balloon(c->width() / 2, 30), robe(c->width() / 2, c->height() - 20);
    EXPECT_FALSE(resting.contains(corner));
    EXPECT_FALSE(resting.contains(balloon));
    EXPECT_TRUE(resting.contains(robe));
    c->setBalloonStyle(1);
    // Nothing is playing here, so the balloon appears at once and the shape can be checked
    // straight after; Stop takes the balloon out of the shape again.
    c->Speak("Hello");
    EXPECT_TRUE(c->Shape().contains(balloon));
    EXPECT_FALSE(c->Shape().contains(corner));
    c->Stop();
    EXPECT_FALSE(c->Shape().contains(balloon));
    AgentCharacter::setPace(0.0);
}

TEST(Agent, TheControlLoadsAndUnloadsCharactersByName)
{
    AgentControl control;
    EXPECT_EQ(control.Character("merlin"), nullptr);
    control.Load("merlin", QCoreApplication::applicationDirPath() + "/merlin.acs");
    // Characters are found whatever the case of the name asked for, while Name keeps the spelling
    // given to Load. An unknown or unloaded name gives a null pointer, not an error.
    ASSERT_NE(control.Character("Merlin"), nullptr);
    EXPECT_EQ(control.Character("merlin")->Name(), "merlin");
    control.Unload("merlin");
    EXPECT_EQ(control.Character("merlin"), nullptr);
    EXPECT_THROW(control.Load("merlin", "/nowhere/merlin.acs"), AgentError);
}

} // namespace
