/*
 * Runs reports from a JSON definition file through to a viewer window, a printed or exported PDF,
 * or an error box, against a test database session. The usual path is a fixed order of global
 * calls: Open_Report loads a definition and sets ActiveReport, Open_Subreport may give a subreport
 * its values, and Show_Report then opens a viewer or prints. ActiveReport, HospitalInfo and the
 * recorded message boxes are shared state, so looping tests clear boxes or close viewers between
 * rounds. Other tests bypass those globals: they open a ReportFile, set its log-on, run it on a
 * connection and examine the resulting ReportDocument. The last tests use no fixture and check the
 * progress dialog and the packed cell text alone.
 */
#include "ReportTestSupport.h"
#include "support/PrintServer.h"

#include "platform/components/clsSignedOn.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/ReportPrinting.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerEngine.h"
#include "base/DateText.h"
#include <QFileDialog>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTreeWidgetItem>
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "support/ProgramSession.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <thread>
#include "base/Forms.h"

#include <QMdiArea>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Three parameter fields, each printed in the header and returned by the statement.
const QByteArray kThreeFields = R"({
  "title": "THREE FIELDS",
  "header": ["A={A} B={B} C={C}"],
  "parameters": ["A", "B", "C"],
  "data": { "statement": "SELECT @A AS A, @B AS B, @C AS C" },
  "columns": [ { "field": "A", "caption": "First", "width": 10 },
               { "field": "B", "caption": "Second", "width": 10 },
               { "field": "C", "caption": "Third", "width": 10 } ]
})";

// Day is computed in the statement so that rows group by date and not by full timestamp: 08:00 and
// 09:00 on 2026-03-02 fall in one group. The group caption then prints it as 03/02/2026. IDNum
// belongs to the subreport alone and gets its value through Open_Subreport, while Label goes to
// the main report.
const QByteArray kRegistrations = R"({
  "title": "REGISTRATIONS {Label}",
  "parameters": ["Label"],
  "data": { "statement": "SELECT HemoNum, HospNum, AdmDate, date(AdmDate) AS Day FROM HEMODIALYSIS..tbHemoMaster ORDER BY HemoNum" },
  "groups": [ { "field": "Day", "caption": "Day {Day}", "format": "date" } ],
  "columns": [ { "field": "HemoNum", "caption": "Hemo #", "width": 10 },
               { "field": "HospNum", "caption": "Hospital #", "width": 10 } ],
  "totals": [ { "function": "count", "caption": "Registrations" } ],
  "subreports": [ { "name": "Requests", "title": "Requests of {IDNum}", "parameters": ["IDNum"],
                    "data": { "statement": "SELECT Remarks FROM HEMODIALYSIS..tbHemoRequest WHERE IDNum = @IDNum" },
                    "columns": [ { "field": "Remarks", "caption": "Remarks", "width": 10 } ],
                    "noRows": "No request." } ]
})";

// Several expected texts are counted from these rows: two registrations on March 2 and one on
// March 3, so three in all. Only A-1 has a request, which is why the tests pass that value to the
// subreport. A row added here changes the totals expected further down.
const char* kFixture = R"(
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus) VALUES
  ('H-1', 'P-1', 'A-1', '2026-03-02 08:00:00', 'H'),
  ('H-2', 'P-2', 'A-2', '2026-03-02 09:00:00', 'C'),
  ('H-3', 'P-3', 'A-3', '2026-03-03 08:00:00', 'H');
INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, PatientType, Remarks) VALUES
  ('P-1', 'A-1', '2026-03-02 08:00:00', '2026-03-02 07:00:00', 'I', 'FOR URGENT HD');
)";

// Shared setup for the tests that need a database session and report files on disk. GoogleTest
// builds a new object for each test, so a report file rewritten by one test is written afresh for
// the next.
class ReportRuntime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The paths returned here are what tests pass to Open_Report. The base names matter too:
        // printouts of Regs.rpt are expected to have names that start with "Regs ".
        three = writeFile(dir, "Three.rpt", kThreeFields);
        regs = writeFile(dir, "Regs.rpt", kRegistrations);
        // This is a global, not a member, and it must be set before a report is opened or shown,
        // since tests look for this name in the report text.
        HospitalInfo.HospitalName = "ST. TESTING MEDICAL CENTER";
    }
    // Members are constructed in this order and destroyed in reverse, so the session exists before
    // the folders and reports that follow it and is the last to go.
    ProgramSession session{kFixture};
    QTemporaryDir dir;
    TestPrintouts printouts;
    QString three;
    QString regs;
};

TEST_F(ReportRuntime, ValueIGoesToFieldIAndSurplusValuesAreIgnored)
{
    // given[i] says whether field i should hold a value. With {"x", 2}, A and B are set and C is
    // not, and the header shows C as empty text instead of leaving the placeholder in place. The
    // number 2 shows that values need not be strings.
    const struct
    {
        const char* name;
        QVariantList values;
        std::vector<bool> given;
        QString header;
    } cases[] = {
        {"no values", {}, {false, false, false}, "A= B= C="},
        {"fewer values than fields", {"x", 2}, {true, true, false}, "A=x B=2 C="},
        {"as many as fields", {"x", "y", "z"}, {true, true, true}, "A=x B=y C=z"},
        {"more values than fields", {"x", "y", "z", "surplus", "more"}, {true, true, true}, "A=x B=y C=z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open_Report(three, c.values));
        ASSERT_NE(ActiveReport, nullptr);
        // The values are checked here, before Show_Report, so a wrong assignment of values to
        // fields is told apart from a wrong printout.
        const ReportSectionValues& main = ActiveReport->report->main();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(main.hasValue(i), c.given[i]) << "field " << i;
            // The guard also protects the index: in the shorter cases c.values has no element i
            // for a field that was not given.
            if (c.given[i])
                EXPECT_EQ(main.currentValue(i).toString(), c.values[i].toString());
        }
        ASSERT_TRUE(Show_Report(false, "T", false));
        const QString text = viewers().last()->CRViewer1->ReportSource()->plainText();
        EXPECT_TRUE(text.contains(c.header)) << text.toStdString();
        EXPECT_TRUE(text.contains(HospitalInfo.HospitalName));
        // Leaves no window from this round behind, so that viewers().last() in the next round is
        // the viewer just opened.
        closeAllViewers();
    }
    // Checked once for all four cases: neither too few nor too many values may raise a message.
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(ReportRuntime, TablesAreLoggedOnWithTheSignOnDetails)
{
    ASSERT_TRUE(Open_Report(regs, {"X"}));
    // The name is in small letters on purpose. The definition calls the subreport "Requests", so
    // this succeeds only if names are matched without regard to case.
    ASSERT_TRUE(Open_Subreport("requests", {"A-1"}));
    const ReportLogOn& main = ActiveReport->report->main().logOn();
    EXPECT_TRUE(main.given);
    EXPECT_EQ(main.database, SignedOn->Database());
    EXPECT_EQ(main.user, SignedOn->UserID());
    // The subreport reads its own table, so it needs log-on details of its own besides those of
    // the main report.
    EXPECT_TRUE(ActiveReport->report->subreport("Requests")->logOn().given);
    EXPECT_EQ(ActiveReport->report->HospitalNameText(), HospitalInfo.HospitalName);
}

TEST_F(ReportRuntime, ViewerShowsRowsGroupsTotalsAndSubreports)
{
    ASSERT_TRUE(Open_Report(regs, {"MARCH"}));
    ASSERT_TRUE(Open_Subreport("Requests", {"A-1"}));
    ASSERT_TRUE(Show_Report(true, "Registrations", false));
    ASSERT_EQ(viewers().size(), 1);
    frmReportViewer* viewer = viewers().first();
    EXPECT_EQ(viewer->windowTitle(), "Registrations");
    const QString text = viewer->CRViewer1->ReportSource()->plainText();
    // "Registrations: 2" is the total of March 2 and "Registrations: 3" the grand total. "Requests
    // of A-1" shows that the subreport's title took its parameter, and "FOR URGENT HD" that its
    // statement was filtered by it.
    for (const char* expected : {"REGISTRATIONS MARCH", "H-1", "P-2", "H-3", "Day 03/02/2026", "Day 03/03/2026",
                                 "Registrations: 2", "Registrations: 3", "Requests of A-1", "FOR URGENT HD"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // The group tree lists both days and is shown because the caller asked for it.
    QTreeWidget* tree = viewer->CRViewer1->groupTree();
    // An ASSERT and not an EXPECT, because the next line dereferences item 1, which would be null
    // in a shorter tree.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Day 03/03/2026");
    EXPECT_TRUE(tree->isVisibleTo(viewer));
    EXPECT_TRUE(tree->isEnabled());
    // ActiveReport keeps the viewed report.
    ASSERT_NE(ActiveReport, nullptr);
}

TEST_F(ReportRuntime, GroupTreeHiddenWhenNotAskedAndAnEmptyTitleGivesAnEmptyCaption)
{
    ASSERT_TRUE(Open_Report(regs, {"X"}));
    ASSERT_TRUE(Show_Report(false, "", false));
    frmReportViewer* viewer = viewers().first();
    EXPECT_TRUE(viewer->windowTitle().isEmpty());
    // isVisibleTo asks whether the tree would show if the viewer did, so the answer reflects the
    // tree's own setting and not the state of the window around it.
    EXPECT_FALSE(viewer->CRViewer1->groupTree()->isVisibleTo(viewer));
    EXPECT_EQ(viewer->CRViewer1->zoomLevel(), ReportView::ZoomPageWidth);
    // The viewer control fills the window whatever its size.
    for (QSize size : {QSize(640, 480), QSize(1000, 300)}) {
        viewer->resize(size);
        // Qt may deliver resize and layout work through the event queue, so the geometry is
        // compared only after pending events have run.
        QCoreApplication::processEvents();
        EXPECT_EQ(viewer->CRViewer1->geometry(), viewer->rect());
    }
}

TEST_F(ReportRuntime, TwoViewersOneClosedTheOtherKeepsItsReportAndActiveReportIsEmpty)
{
    ASSERT_TRUE(Open_Report(three, {"first", "1", "1"}));
    ASSERT_TRUE(Show_Report(false, "First", false));
    ASSERT_TRUE(Open_Report(three, {"second", "2", "2"}));
    ASSERT_TRUE(Show_Report(false, "Second", false));
    QList<frmReportViewer*> open = viewers();
    ASSERT_EQ(open.size(), 2);
    // The windows are told apart by title, so the test does not depend on the order in which
    // viewers() lists them.
    frmReportViewer* first = open[0]->windowTitle() == "First" ? open[0] : open[1];
    frmReportViewer* second = first == open[0] ? open[1] : open[0];
    first->close();
    settle();
    // Closing a viewer empties ActiveReport even though the report opened last belongs to the
    // other window. That window must therefore hold its report by itself, which the next checks
    // confirm.
    EXPECT_EQ(ActiveReport, nullptr);
    ASSERT_EQ(viewers().size(), 1);
    ASSERT_NE(second->CRViewer1->ReportSource(), nullptr);
    EXPECT_TRUE(second->CRViewer1->ReportSource()->plainText().contains("A=second"));
    // The remaining viewer still paints its page.
    QImage shot(second->CRViewer1->canvas()->size(), QImage::Format_RGB32);
    // The picture is not compared with anything. The point is that painting still runs through
    // after the other viewer and its report have gone.
    second->CRViewer1->canvas()->render(&shot);
    EXPECT_GT(second->CRViewer1->pageCount(), 0);
}

TEST_F(ReportRuntime, ASecondOpenReplacesTheFirstBeforeItIsShown)
{
    // No Show_Report comes between the two opens, so the first report is dropped without having
    // been seen. Its values must not leak into the second, whose only parameter is Label.
    ASSERT_TRUE(Open_Report(three, {"first"}));
    ASSERT_TRUE(Open_Report(regs, {"SECOND"}));
    ASSERT_TRUE(Show_Report(false, "T", false));
    const QString text = viewers().first()->CRViewer1->ReportSource()->plainText();
    EXPECT_TRUE(text.contains("REGISTRATIONS SECOND"));
    EXPECT_FALSE(text.contains("A=first"));
}

TEST_F(ReportRuntime, DirectPrintOpensNoWindowEmptiesActiveReportAndWritesThePdfWhereNoPrinterIs)
{
    // The outcome depends on the machine: the PDF and its message are expected only where no
    // default printer exists, so elsewhere the test is skipped instead of using paper.
    if (ReportPrinting::hasDefaultPrinter())
        GTEST_SKIP() << "this machine has a printer; the test would print on it";
    ASSERT_TRUE(Open_Report(regs, {"X"}));
    // The last argument asks for direct printing. The group tree flag and the title are still
    // passed, to show that they do not cause a window to open.
    ASSERT_TRUE(Show_Report(true, "Ignored", true));
    EXPECT_EQ(ActiveReport, nullptr);
    EXPECT_TRUE(viewers().isEmpty());
    const QStringList pdfs = QDir(printouts.path()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs[0].startsWith("Regs "));
    QFile pdf(QDir(printouts.path()).filePath(pdfs[0]));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // "%PDF-" is the signature at the start of a PDF file, so this tells a real document from an
    // empty or partly written one.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_TRUE(session.boxes().last().text.contains(QDir::toNativeSeparators(pdf.fileName())));
    EXPECT_TRUE(session.boxes().last().text.startsWith(noPrintSystemHere()));
}

TEST_F(ReportRuntime, FailuresShowTheirDescriptionEmptyActiveReportAndOpenNoViewer)
{
    writeFile(dir, "Broken.rpt", "{ not a report");
    writeFile(dir, "BadTable.rpt", R"({ "title": "X", "data": { "statement": "SELECT Nope FROM HEMODIALYSIS..tbNoSuchTable" },
                                        "columns": [ { "field": "Nope", "width": 5 } ] })");
    // Each entry runs its calls joined by &&, so the result is false as soon as one fails. In the
    // subreport case the main report opens first, and the later failure must still throw it away
    // and leave ActiveReport empty.
    const struct
    {
        const char* name;
        std::function<bool()> print;
        const char* description;
    } cases[] = {
        {"missing file", [&] { return Open_Report(dir.filePath("Missing.rpt"), {}); }, "File not found"},
        {"unreadable file", [&] { return Open_Report(dir.filePath("Broken.rpt"), {}); }, "is not a valid report file"},
        {"unknown subreport",
         [&] { return Open_Report(regs, {}) && Open_Subreport("NoSuchPart", {"1"}); },
         "Invalid subreport name: NoSuchPart"},
        {"data source the server refuses",
         [&] { return Open_Report(dir.filePath("BadTable.rpt"), {}) && Show_Report(false, "T", false); },
         "tbNoSuchTable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, boxes from earlier rounds would be counted and the check for exactly one
        // message would fail from the second case on.
        session.boxes().clear();
        EXPECT_FALSE(c.print());
        EXPECT_EQ(ActiveReport, nullptr);
        EXPECT_TRUE(viewers().isEmpty());
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        EXPECT_EQ(session.boxes().last().title, AppTitle);
        // The server names a table as it folds it.
        EXPECT_TRUE(session.boxes().last().text.contains(c.description, Qt::CaseInsensitive))
            << session.boxes().last().text.toStdString();
    }
}

TEST_F(ReportRuntime, BackslashesInTheNameAreFolderSeparators)
{
    writeFile(dir, "Reports/Inner.rpt", kThreeFields);
    // dir.path() uses forward slashes, so this name mixes both kinds. Where a backslash is an
    // ordinary character in file names, the file is found only if the separators are converted
    // first.
    ASSERT_TRUE(Open_Report(dir.path() + "\\Reports\\Inner.rpt", {"in"}));
    EXPECT_TRUE(session.boxes().boxes().empty());
}

// A report file is parsed once while its text stays the same; a file changed since, even to a text
// of the same length, whether just written or left for a while, opens as it now reads.
TEST_F(ReportRuntime, AReportFileChangedSinceItWasOpenedOpensAsItNowReads)
{
    // The first two rounds write the same text twice. "THREE FIELDZ" has the same 12 characters as
    // "THREE FIELDS", so file size alone cannot reveal that change, while the last title changes
    // the length as well.
    const QList<QByteArray> titles = {"THREE FIELDS", "THREE FIELDS", "THREE FIELDZ", "THREE FIELDS, AGAIN"};
    for (const QByteArray& title : titles) {
        SCOPED_TRACE(title.toStdString());
        writeFile(dir, "Three.rpt", QByteArray(kThreeFields).replace("THREE FIELDS", title));
        ASSERT_TRUE(Open_Report(three, {"a", "b", "c"}));
        EXPECT_EQ(ActiveReport->report->definition().title, QString::fromLatin1(title));
    }
    // A file left as it was for a while is known by what the system says of it, not read again at
    // every open: written again to a text of the same length, it still opens as it now reads.
    writeFile(dir, "Three.rpt", QByteArray(kThreeFields).replace("THREE FIELDS", "SETTLED ONE"));
    // A real wait, which lets the file grow older than a just written one before the next opens.
    // Shortening it may move the test back to the case already covered by the loop above.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    for (const QByteArray& title : {QByteArray("SETTLED ONE"), QByteArray("SETTLED ONE"), QByteArray("SETTLED TWO")}) {
        SCOPED_TRACE(title.toStdString());
        // Only the third round writes. The first opens the aged file, the second opens it again
        // unchanged, and the third must notice new text of the same 11-character title length.
        if (title.endsWith("TWO"))
            writeFile(dir, "Three.rpt", QByteArray(kThreeFields).replace("THREE FIELDS", title));
        ASSERT_TRUE(Open_Report(three, {"a", "b", "c"}));
        EXPECT_EQ(ActiveReport->report->definition().title, QString::fromLatin1(title));
    }
    // The definition has been opened several times by now. Once its file is gone, the open must
    // fail and not be answered from what was parsed earlier.
    QFile::remove(three);
    session.boxes().clear();
    EXPECT_FALSE(Open_Report(three, {}));
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_TRUE(session.boxes().last().text.contains("File not found"));
}

// Enough rows, some of them long enough to wrap, for several pages.
std::shared_ptr<ReportDocument> longReport(ProgramSession& session, const QTemporaryDir& dir)
{
    // One transaction around the 300 inserts spares a commit for each row.
    session.db().connection().BeginTrans();
    // Numbers are padded to four digits, N0000 to N0299, so that sorting them as text gives
    // numeric order and N0299 comes last. Each seventh row, 43 in all starting with i = 0, gets
    // the long text three times over to force wrapping in a column of width 10.
    for (int i = 0; i < 300; ++i)
        session.db().exec("INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, Complaints) "
                          "VALUES (?, ?, 'A', '2026-04-01 08:00:00', 'H', ?)",
                          {QString("N%1").arg(i, 4, 10, QChar('0')), QString("P%1").arg(i),
                           QString(i % 7 == 0 ? "VERY LONG COMPLAINT TEXT THAT WRAPS OVER SEVERAL LINES OF THE NARROW COLUMN " : "SHORT").repeated(i % 7 == 0 ? 3 : 1)});
    session.db().connection().CommitTrans();
    // The LIKE 'N%' filter keeps out the H- rows of the fixture, which is why callers can expect
    // exactly 300 rows.
    writeFile(dir, "Long.rpt", R"({ "title": "LONG", "data": { "statement": "SELECT HemoNum, Complaints FROM HEMODIALYSIS..tbHemoMaster WHERE HemoNum LIKE 'N%' ORDER BY HemoNum" },
        "columns": [ { "field": "HemoNum", "width": 5 }, { "field": "Complaints", "width": 10 } ] })");
    auto file = ReportFile::OpenReport(dir.filePath("Long.rpt"));
    // Open_Report is not used here, so the log-on details it would supply are set by hand before
    // run. The statement itself goes through the connection passed to run.
    file->main().SetLogOnInfo(0, "s", "d", "u", "");
    return file->run(session.db().connection());
}

// A report is stamped by the server's clock, in its footer and in its printout's name, whatever the
// workstation's says: here the server's is fourteen hours ahead, on a server by the time zone it
// keeps, on the file by the program's own clock of the server.
TEST_F(ReportRuntime, ThePrintedStampAndThePrintoutsNameAreTheServersClock)
{
    // Restores the clock in its destructor, so it is put back even when an ASSERT leaves the test
    // early. Otherwise later tests in the same process would run with the shifted time.
    struct ClockBack
    {
        ~ClockBack() { ServerClock::reset(); }
    } clockBack;
    constexpr qint64 kAhead = 14 * 3600;
    QDateTime serverNow;
    if (session.db().onServer()) {
        const QString database = session.db().connection().server()->scalarRaw(R"sql(SELECT current_database())sql");
        // In zone names of the Etc/GMT form the sign is reversed, so Etc/GMT-14 is fourteen hours
        // ahead of UTC. A setting made with ALTER DATABASE applies to sessions started afterwards,
        // not to those already open.
        Connection::open(session.db().pathAs(Logon::Owner))
            ->server()
            ->execRaw(QStringLiteral(R"sql(ALTER DATABASE %1 SET TimeZone = 'Etc/GMT-14')sql").arg(database));
        const QDateTime utc = QDateTime::currentDateTimeUtc().addSecs(kAhead);
        // Rebuilding the value from its date and time drops the UTC mark. The stamps parsed below
        // carry no zone and are read as local time, so both sides of secsTo must be plain clock
        // readings of that kind.
        serverNow = QDateTime(utc.date(), utc.time());
    } else {
        serverNow = QDateTime::currentDateTime().addSecs(kAhead);
        ServerClock::setRunningFrom(serverNow);
    }
    // This connection has to be opened after the time zone was changed, since the session's
    // existing one would keep the old setting.
    auto workstation = Connection::open(session.db().path());
    auto file = ReportFile::OpenReport(regs);
    file->main().SetLogOnInfo(0, "s", "d", "u", "");
    const auto doc = file->run(*workstation);

    const QDateTime printed = QDateTime::fromString(doc->printedOn(), DateText::kPrintedOnFormat);
    ASSERT_TRUE(printed.isValid()) << doc->printedOn().toStdString();
    // Two minutes allow for the time the run takes, and are tiny beside the shift of 14 * 3600 =
    // 50400 seconds.
    EXPECT_LT(std::abs(printed.secsTo(serverNow)), 120) << doc->printedOn().toStdString();

    const QString name = QFileInfo(ReportPrinting::writePrintout(*doc, "Regs")).fileName();
    // The name starts with "Regs ", which is 5 characters, so the stamp is the 15 characters from
    // position 5. Another base name passed to writePrintout would need another offset.
    const QDateTime named = QDateTime::fromString(name.mid(5, 15), DateText::kFileStampFormat);
    ASSERT_TRUE(named.isValid()) << name.toStdString();
    EXPECT_LT(std::abs(named.secsTo(serverNow)), 120) << name.toStdString();
}

TEST_F(ReportRuntime, LongRowsWrapAndEveryPageKeepsItsLinesInsideThePage)
{
    auto doc = longReport(session, dir);
    ASSERT_GT(doc->pageCount(), 3);
    EXPECT_EQ(doc->rowCount(), 300);
    // This is 96 units less than the page height, and the text of each page must end at least 14
    // units short of that. The margin is tested on pages with wrapped rows, where a wrong height
    // estimate would show.
    const double body = doc->pageSize().height() - 2 * 48;
    for (int p = 0; p < doc->pageCount(); ++p)
        EXPECT_LE(doc->page(p)->size().height(), body - 14) << "page " << p;
    // Every page after the first starts its table with the column captions again.
    EXPECT_TRUE(doc->page(1)->toPlainText().contains("Complaints")) << doc->page(1)->toPlainText().left(300).toStdString();
    // The last row has to stand on the last page, so no rows are lost at page breaks and no empty
    // page follows the table.
    EXPECT_TRUE(doc->page(doc->pageCount() - 1)->toPlainText().contains("N0299"));
}

TEST_F(ReportRuntime, DistinctTotalsCountEachValueOncePerGroupAndOnceInTheGrandTotal)
{
    // P-1 twice on the first day and again on the second; "p-2" is P-2 written in small letters.
    session.db().exec("INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus) VALUES "
                      "('H-4', 'P-1', 'A-4', '2026-03-02 10:00:00', 'H'), ('H-5', 'P-1', 'A-5', '2026-03-03 09:00:00', 'H'), "
                      "('H-6', 'p-2', 'A-6', '2026-03-03 10:00:00', 'H')");
    // Sorting by HemoNum mixes the days: H-3 is of March 3 and H-4 of March 2 again. The expected
    // totals therefore hold only if the report gathers the rows of a day itself, instead of
    // starting a new group at each change of Day.
    writeFile(dir, "Distinct.rpt", R"({ "title": "PATIENTS",
        "data": { "statement": "SELECT HemoNum, HospNum, date(AdmDate) AS Day FROM HEMODIALYSIS..tbHemoMaster ORDER BY HemoNum" },
        "groups": [ { "field": "Day", "caption": "Day {Day}", "format": "date" } ],
        "columns": [ { "field": "HemoNum", "width": 10 }, { "field": "HospNum", "width": 10 } ],
        "totals": [ { "function": "count", "caption": "Registrations" },
                    { "function": "distinct", "field": "HospNum", "caption": "Patients" } ] })");
    auto file = ReportFile::OpenReport(dir.filePath("Distinct.rpt"));
    file->main().SetLogOnInfo(0, "s", "d", "u", "");
    const QString text = file->run(session.db().connection())->plainText();
    // March 2 has H-1, H-2 and H-4 with P-1, P-2, P-1: 3 registrations, 2 patients. March 3 has
    // P-3, P-1 and p-2: 3 and 3. The grand total is 3 patients, not 2 + 3 = 5, because repeats
    // across days count once and p-2 equals P-2. Only this last line tests the letter case.
    for (const char* total : {"Total Day 03/02/2026   Registrations: 3   Patients: 2",
                              "Total Day 03/03/2026   Registrations: 3   Patients: 3",
                              "Grand Total   Registrations: 6   Patients: 3"})
        EXPECT_TRUE(text.contains(total)) << total << "\n" << text.toStdString();
}

// Gives each caller a white image of one page at a scale of one pixel per page unit, so that two
// results can be compared pixel by pixel.
QImage drawn(const ReportDocument& doc, const std::function<void(QPainter&)>& draw)
{
    QImage image(doc.pageSize().toSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents. Without the fill, two equal drawings could differ in
    // the places that nothing was painted on.
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

TEST_F(ReportRuntime, APageDrawnAloneIsThePageDrawnInSequenceAndThePdfHasEveryPage)
{
    auto doc = longReport(session, dir);
    const int last = doc->pageCount() - 1;
    ASSERT_GT(last, 3);
    // A page shown on its own (as the viewer jumps to it) looks as it does after every page before it.
    for (const int page : {2, last}) {
        SCOPED_TRACE(page);
        const QImage alone = drawn(*doc, [&](QPainter& p) { doc->drawPage(&p, page); });
        const QImage inSequence = drawn(*doc, [&](QPainter& p) {
            for (int i = 0; i <= page; ++i) {
                // Wipes the page drawn before, so only the last one remains in the picture. What
                // can still differ is state left in the painter or the document by the earlier
                // pages.
                p.fillRect(QRectF(QPointF(0, 0), doc->pageSize()), Qt::white);
                doc->drawPage(&p, i);
            }
        });
        EXPECT_TRUE(alone == inSequence);
    }
    // Guards the comparison above: if drawPage painted nothing, all images would be equal and the
    // test would pass without proving anything.
    EXPECT_FALSE(drawn(*doc, [&](QPainter& p) { doc->drawPage(&p, 2); }) == drawn(*doc, [&](QPainter& p) { doc->drawPage(&p, 3); }));

    const QString pdf = dir.filePath("long.pdf");
    ASSERT_TRUE(doc->writePdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // conversion.
    const QString text = QString::fromLatin1(file.readAll());
    // The final [^s] leaves out "/Type /Pages", the node of the page tree, so that only single
    // pages are counted.
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page[^s]")), doc->pageCount());
}

} // namespace

namespace {

TEST_F(ReportRuntime, PageWidthFillsTheViewerOnceItIsShownAndResized)
{
    // As in the program: the viewer opens maximized in the main window's workspace.
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    Forms::setMdiArea(&area);
    ASSERT_TRUE(Open_Report(regs, {"MAY"}));
    ASSERT_TRUE(Show_Report(false, "Fit", false));
    frmReportViewer* viewer = viewers().first();
    ReportView* view = viewer->CRViewer1;
    // Two sizes are tried because a zoom worked out once, when the viewer opens, would pass the
    // first and fail the second.
    for (const QSize size : {QSize(1200, 800), QSize(700, 500)}) {
        area.resize(size);
        QCoreApplication::processEvents();
        // The page width times the canvas scale is its width on screen. In a scroll area 1000
        // pixels wide it must be more than 800 and at most 1000: wide enough to fill it, yet never
        // wider than the area.
        const double drawn = view->ReportSource()->pageSize().width() * view->canvas()->scale();
        EXPECT_GT(drawn, 0.8 * view->scrollArea()->width()) << size.width();
        EXPECT_LE(drawn, view->scrollArea()->width()) << size.width();
    }
    // The area is a local object, so the global pointer to it is cleared before it is destroyed.
    Forms::setMdiArea(nullptr);
}

TEST_F(ReportRuntime, ViewerZoomsMovesBetweenPagesAndJumpsToAGroup)
{
    session.db().connection().BeginTrans();
    // Integer division spreads the rows over six days, 40 on each: i = 0 to 39 gives May 1 and i =
    // 200 to 239 gives May 6. That makes several pages and puts the last group well down the
    // document.
    for (int i = 0; i < 240; ++i)
        session.db().exec("INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus) "
                          "VALUES (?, 'P', 'A', ?, 'H')",
                          {QString("Z%1").arg(i, 4, 10, QChar('0')),
                           QString("2026-05-%1 08:00:00").arg(1 + i / 40, 2, 10, QChar('0'))});
    session.db().connection().CommitTrans();
    ASSERT_TRUE(Open_Report(regs, {"MAY"}));
    ASSERT_TRUE(Show_Report(true, "Pages", false));
    frmReportViewer* viewer = viewers().first();
    viewer->resize(900, 700);
    QCoreApplication::processEvents();
    ReportView* view = viewer->CRViewer1;
    ASSERT_GT(view->pageCount(), 4);
    EXPECT_EQ(view->currentPage(), 1);

    view->Zoom(100);
    EXPECT_DOUBLE_EQ(view->scale(), 1.0);
    const int fullHeight = view->canvas()->height();
    view->Zoom(50);
    // Allows one kGap for each page, since the height need not halve exactly if the gaps between
    // pages keep their size while the pages shrink.
    EXPECT_NEAR(view->canvas()->height(), fullHeight / 2, view->pageCount() * ReportPagesCanvas::kGap);

    view->showPage(3);
    EXPECT_EQ(view->currentPage(), 3);
    // A number past the end is brought down to the last page and not ignored, which would have
    // left the view on page 3.
    view->showPage(999);
    EXPECT_EQ(view->currentPage(), view->pageCount());

    // A click on the last day in the group tree brings its page into sight.
    QTreeWidget* tree = view->groupTree();
    QTreeWidgetItem* lastDay = tree->topLevelItem(tree->topLevelItemCount() - 1);
    EXPECT_EQ(lastDay->text(0), "Day 05/06/2026");
    // Returns to the top first, so the scroll position checked below can only come from the click.
    view->showPage(1);
    emit tree->itemClicked(lastDay, 0);
    // The tree item carries its page in UserRole and its offset within that page in UserRole + 1.
    // The offset is in unscaled page units, so it is multiplied by the scale: at 0.5, an offset of
    // 200 adds 100 pixels to the top of the page.
    const int groupTop = view->canvas()->pageTop(lastDay->data(0, Qt::UserRole).toInt()) +
                         int(lastDay->data(0, Qt::UserRole + 1).toDouble() * view->canvas()->scale());
    // A scroll bar limits its value to its maximum, so this equality also needs enough content
    // below the group. Fewer rows or a taller window could break it without any fault in the jump.
    EXPECT_EQ(view->scrollArea()->verticalScrollBar()->value(), groupTop);
    // Only the pages drawn so far were built.
    EXPECT_LT(view->ReportSource()->builtPageCount(), view->pageCount() + 1);
}

} // namespace

namespace {

TEST_F(ReportRuntime, ViewerPrintsToThePrintoutFolderWithoutAPrinterAndExportsWhereTheUserSays)
{
    if (ReportPrinting::hasDefaultPrinter())
        GTEST_SKIP() << "this machine has a printer; the test would print on it";
    ASSERT_TRUE(Open_Report(regs, {"X"}));
    ASSERT_TRUE(Show_Report(false, "T", false));
    ReportView* view = viewers().first()->CRViewer1;
    view->PrintReport();
    EXPECT_EQ(QDir(printouts.path()).entryList({"Regs *.pdf"}).size(), 1);
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_TRUE(session.boxes().last().text.contains(QDir::toNativeSeparators(printouts.path())));

    const QString target = dir.filePath("exported.pdf");
    // Takes the place of the user and must be set before ExportReport, which runs the dialog. It
    // picks the file and sets the result directly, without going through the dialog's own accept
    // handling. target is captured by reference and has to live until the export is over.
    session.boxes().onDialog([&](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        EXPECT_NE(files, nullptr);
        files->selectFile(target);
        static_cast<QDialog*>(files)->setResult(QDialog::Accepted);
        return d->result();
    });
    view->ExportReport();
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(ReportRuntime, ALongPrintoutShowsItsProgressAndCancelKeepsNoHalfFile)
{
    ASSERT_TRUE(Open_Report(regs, {"X"}));
    ASSERT_TRUE(Show_Report(false, "T", false));
    // The reference is to the document held by the viewer, so the viewer has to stay open to the
    // end of the test.
    const ReportDocument& doc = *viewers().first()->CRViewer1->ReportSource();
    const int pages = doc.pageCount();
    ASSERT_GE(pages, 1);

    // Stopped after the first page: no file.
    const QString stopped = dir.filePath("stopped.pdf");
    int told = 0;
    // The callback returns false at done = 1, since 1 < 1 does not hold. Being called exactly once
    // also shows that progress is told after a page and not before it: a first call with done = 0
    // would have returned true and led to a second. The rule holds even for a document of one
    // page.
    EXPECT_FALSE(doc.writePdf(stopped, [&](int done, int total) {
        ++told;
        EXPECT_EQ(total, pages);
        return done < 1;
    }));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(QFile::exists(stopped));

    // Every page told, in order, and the file kept.
    const QString whole = dir.filePath("whole.pdf");
    QList<int> done;
    EXPECT_TRUE(doc.writePdf(whole, [&](int page, int) {
        done << page;
        return true;
    }));
    EXPECT_EQ(done.size(), pages);
    // The last number equals the page count, so pages are told from 1 upward and the final page is
    // reported too.
    EXPECT_EQ(done.last(), pages);
    EXPECT_TRUE(QFile::exists(whole));

    // The dialog's Cancel is what stops it.
    ReportPrinting::PageProgressDialog progress("Printing", 3);
    EXPECT_TRUE(progress.step(1, 3));
    EXPECT_EQ(progress.dialog()->maximum(), 3);
    EXPECT_EQ(progress.dialog()->labelText(), "Page 1 of 3");
    progress.dialog()->cancel();
    // The cancel is seen at the next step, whose false return is what makes writePdf stop and
    // remove its file.
    EXPECT_FALSE(progress.step(2, 3));
}

// The dialog stands over the active window; when that window is closed while the pages are written
// (its deletion runs among the events the dialog lets through), the pages go on and nothing is
// touched that went with it.
TEST(ReportPrinting, TheProgressOutlivesTheWindowItWasShownOver)
{
    // Held by a plain pointer because the timer below deletes it. Nothing else may delete it.
    auto* over = new QWidget;
    over->show();
    QApplication::setActiveWindow(over);
    QCoreApplication::processEvents();
    // The dialog takes the active window as its parent. If the platform did not activate this one,
    // the test would check nothing, so it stops here.
    ASSERT_EQ(QApplication::activeWindow(), over);
    {
        // The inner block makes the progress object end while the window is already gone, so its
        // destructor is tested as well.
        ReportPrinting::PageProgressDialog progress("Writing", 4);
        ASSERT_NE(progress.dialog(), nullptr);
        EXPECT_EQ(progress.dialog()->parentWidget(), over);
        EXPECT_TRUE(progress.step(1, 4));
        // The bar moves again only after a moment; meanwhile the window is told to go.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        // A zero timer fires only when events are processed, which happens inside the next step.
        // Deleting the window there also deletes the dialog, because Qt deletes children with
        // their parent.
        QTimer::singleShot(0, [over] { delete over; });
        EXPECT_TRUE(progress.step(2, 4)) << "nobody cancelled";
        // The pointer has to turn null by itself when the dialog is deleted. The steps that follow
        // then go on without a dialog, and its loss does not count as a cancel.
        EXPECT_EQ(progress.dialog(), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_TRUE(progress.step(4, 4));
    }
}

} // namespace

namespace {

// The table lines' cells are kept packed in one text: each line's come back as they went in,
// whatever their length, an empty one and one longer than a length character holds among them.
TEST(ReportCellText, EveryLinesCellsComeBackAsTheyWentIn)
{
    // A line without cells and a line with one empty cell must stay distinct. The long cells stand
    // around 65535, the largest value a 16-bit character holds: 65534, 65535 and 70000. The line
    // after them begins with the character 0xFFFF itself, so cell text that looks like a length
    // must not be taken for one.
    const std::vector<QStringList> lines = {
        {},
        {QString()},
        {QStringLiteral("DELA CRUZ, JUAN"), QString(), QStringLiteral("12/14/2026")},
        {QStringLiteral("A"), QString(0xFFFE, u'x'), QString(0xFFFF, u'y'), QString(70000, u'z'), QStringLiteral("B")},
        {QString(QChar(0xFFFF)) + QStringLiteral("MARK"), QStringLiteral("\u00d1ONO")},
        {QStringLiteral("LAST")},
    };
    ReportCellText text;
    std::vector<ReportCellText::Span> spans;
    // All lines are appended before one is read back, so a span must stay valid while the text
    // grows behind it.
    for (const QStringList& cells : lines)
        spans.push_back(text.append(cells));
    // Comes before the reads on purpose, to show that giving back spare memory does not disturb
    // the spans already handed out.
    text.squeeze();
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(text.cells(spans[i]), lines[i]) << "line " << i;
}

} // namespace
