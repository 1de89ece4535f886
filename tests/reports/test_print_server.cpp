// Printing on real print queues: the system's scheduler, started by each test on a socket of its
// own, with queues that keep the PDF they receive.
#include "ReportTestSupport.h"

#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/ReportPrinting.h"
#include "platform/reports/ReportView.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "shell/mdiHemoMenu.h"
#include "support/PrintServer.h"
#include "support/ProgramSession.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace reporttest;

namespace {

const QString kFixture = QString(kTwoRegistrations) + R"(
INSERT INTO HEMODIALYSIS..tbHemoAssessPrint (RefNum, RevenueID, ItemID, Description, Quantity, Amount, Discount) VALUES
  ('C901Y', 'DI', 'HD-001', 'HEMODIALYSIS SESSION WITH DIALYZER REUSE', 1, 450000, 90000),
  ('C901Y', 'PH', 'EPO-4K', 'ERYTHROPOIETIN 4000 IU PREFILLED SYRINGE', 2, 187550, 37510),
  ('C901Y', 'LB', 'CBC-01', 'COMPLETE BLOOD COUNT', 1, 35025, 0);
)";

// The print dialog's own Print button, pressed as the user presses it.
void pressPrint(QDialog* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisibleTo(dialog) && button->text().remove(u'&') == "Print") {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no Print button in " << dialog->objectName().toStdString();
}

// A server with an A4 queue as the default and an A5 queue beside it.
std::unique_ptr<PrintServer> startServer(bool withDefault = true)
{
    auto server = std::make_unique<PrintServer>();
    if (!server->unavailable().isEmpty())
        return server;
    EXPECT_TRUE(server->addQueue("A4", "iso_a4_210x297mm"));
    EXPECT_TRUE(server->addQueue("A5", "iso_a5_148x210mm"));
    if (withDefault)
        EXPECT_TRUE(server->setDefault("A4"));
    return server;
}

class PrintQueues : public ::testing::Test
{
protected:
    void SetUp() override { regs = writeFile(dir, "Regs.rpt", kRegistrationNumbers); }

    bool printDirect()
    {
        return Open_Report(regs, {"X"}) && Show_Report(false, "T", true);
    }

    QStringList printoutFiles() const { return QDir(printouts.path()).entryList({"*.pdf"}, QDir::Files); }

    ProgramSession session{kFixture};
    QTemporaryDir dir;
    TestPrintouts printouts;
    QString regs;
};

#define NEED_SERVER(server)                                                                                       \
    if (!(server)->unavailable().isEmpty())                                                                       \
    GTEST_SKIP() << "no print server here: " << (server)->unavailable().toStdString()

TEST_F(PrintQueues, AReportPrintedDirectlyReachesTheDefaultQueueAsTheProgramDrewIt)
{
    auto server = startServer();
    NEED_SERVER(server);
    ASSERT_TRUE(printDirect());
    EXPECT_TRUE(LastDirectPrintReachedPrinter());
    EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join('|').toStdString();
    const QList<QByteArray> jobs = server->jobs("A4");
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].startsWith("%PDF-"));
    if (hasPdfText())
        EXPECT_TRUE(pdfText(jobs[0]).contains("REGISTRATIONS X"));
    EXPECT_TRUE(printoutFiles().isEmpty());
}

// A queue that refuses jobs (paused for paper): the direct print is told with the printer and its
// reason, kept as a PDF whose place is said, and never taken as printed; once the queue takes jobs
// again the same print reaches it.
TEST_F(PrintQueues, ARefusedDirectPrintIsToldKeptAsAPdfAndPrintsOnceTheQueueTakesJobs)
{
    auto server = startServer();
    NEED_SERVER(server);
    ASSERT_TRUE(server->tool("cupsreject", {"A4"}));
    ASSERT_TRUE(printDirect());
    EXPECT_FALSE(LastDirectPrintReachedPrinter());
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    const QString told = session.boxes().last().text;
    EXPECT_TRUE(told.startsWith("The report was not printed: the printer \"A4\" refused it (")) << told.toStdString();
    EXPECT_TRUE(told.contains("not accepting jobs")) << told.toStdString();
    EXPECT_TRUE(told.contains("The report was saved as a PDF file:\n" + printouts.path())) << told.toStdString();
    EXPECT_EQ(printoutFiles().size(), 1);
    EXPECT_TRUE(server->jobs("A4", 1, 1000).isEmpty());

    session.boxes().clear();
    ASSERT_TRUE(server->tool("cupsaccept", {"A4"}));
    ASSERT_TRUE(printDirect());
    EXPECT_TRUE(LastDirectPrintReachedPrinter());
    EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join('|').toStdString();
    EXPECT_EQ(server->jobs("A4").size(), 1);
}

// The print server gone, or hung (it takes the connection and says nothing), between the print
// dialog and its Print: within seconds the viewer says so, naming the printer, stays open, and
// prints once the server is back; the job a hung server was given without its pages never prints.
TEST_F(PrintQueues, TheServerGoneOrHungBetweenTheDialogAndPrintIsToldAndTheViewerPrintsAgain)
{
    const struct
    {
        const char* name;
        void (PrintServer::*interrupt)();
        const char* state;
        QString printer;  // the one chosen in the dialog: the default, or another looked up for its paper
    } cases[] = {
        {"gone", &PrintServer::stop, "not running", "A4"},
        {"hung", &PrintServer::freeze, "not answering", "A4"},
        {"hung, another printer chosen", &PrintServer::freeze, "not answering", "A5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.boxes().clear();
        auto server = startServer();
        NEED_SERVER(server);
        ASSERT_TRUE(Open_Report(regs, {"X"}));
        ASSERT_TRUE(Show_Report(false, "T", false));
        ReportView* view = viewers().first()->CRViewer1;
        bool asked = false;
        session.boxes().onDialog([&](QDialog* d) {
            asked = d->windowTitle() == "Print";
            if (auto* printers = d->findChild<QComboBox*>("cboPrinter"))
                printers->setCurrentIndex(printers->findText(c.printer));
            ((*server).*c.interrupt)();
            pressPrint(d);
            return d->result();
        });
        QElapsedTimer took;
        took.start();
        view->PrintReport();
        EXPECT_LT(took.elapsed(), 12000);
        EXPECT_TRUE(asked);
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        const QString told = session.boxes().last().text;
        EXPECT_TRUE(told.startsWith("The report was not printed: the print system at " + server->socket() + " is " +
                                    c.state + ", so the printer \"" + c.printer + "\" could not be reached."))
            << told.toStdString();
        EXPECT_TRUE(told.contains("print it again from here")) << told.toStdString();
        EXPECT_EQ(viewers().size(), 1);
        EXPECT_TRUE(printoutFiles().isEmpty());

        session.boxes().clear();
        if (c.interrupt == &PrintServer::stop)
            ASSERT_TRUE(server->start());
        else
            server->thaw();
        session.boxes().onDialog([&](QDialog* d) {
            if (auto* printers = d->findChild<QComboBox*>("cboPrinter"))
                printers->setCurrentIndex(printers->findText(c.printer));
            pressPrint(d);
            return d->result();
        });
        view->PrintReport();
        EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join('|').toStdString();
        EXPECT_EQ(server->jobs(c.printer, 2, 3000).size(), 1);
        closeAllViewers();
    }
}

// The print dialog offers the server's printers with the default one chosen, and takes what the
// user chooses in it: another printer, a file in the printer's place
// (the PDF there, nothing on a queue), or Cancel (nothing anywhere).
TEST_F(PrintQueues, TheDialogPrintsOnThePrinterOrIntoTheFileChosenAndNothingOnCancel)
{
    auto server = startServer();
    NEED_SERVER(server);
    const QString file = dir.filePath("chosen.pdf");
    const struct
    {
        const char* name;
        QString choice;  // the printer, or "" for the file; null: Cancel
        int a4, a5;      // jobs each queue receives
        bool written;    // the file holds the report
    } cases[] = {
        {"the A5 printer", "A5", 0, 1, false},
        {"a file", "", 0, 0, true},
        {"cancelled", QString(), 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.boxes().clear();
        QFile::remove(file);
        const int a4Before = int(server->jobs("A4", 0, 0).size());
        const int a5Before = int(server->jobs("A5", 0, 0).size());
        ASSERT_TRUE(Open_Report(regs, {"X"}));
        ASSERT_TRUE(Show_Report(false, "T", false));
        QStringList offered;
        QString chosenAtStart;
        session.boxes().onDialog([&](QDialog* d) {
            auto* printers = d->findChild<QComboBox*>("cboPrinter");
            auto* copies = d->findChild<QSpinBox*>("spnCopies");
            auto* path = d->findChild<QLineEdit*>("txtFile");
            if (!printers || !copies || !path) {
                ADD_FAILURE() << "not the print dialog: " << d->objectName().toStdString();
                return int(QDialog::Rejected);
            }
            for (int i = 0; i < printers->count(); ++i)
                offered << printers->itemText(i);
            chosenAtStart = printers->currentText();
            if (c.choice.isNull()) {
                d->reject();
                return d->result();
            }
            printers->setCurrentIndex(c.choice.isEmpty() ? printers->count() - 1 : printers->findText(c.choice));
            EXPECT_EQ(path->isEnabled(), c.choice.isEmpty());
            EXPECT_EQ(copies->isEnabled(), !c.choice.isEmpty());
            if (c.choice.isEmpty())
                path->setText(file);
            pressPrint(d);
            return d->result();
        });
        viewers().first()->CRViewer1->PrintReport();
        EXPECT_EQ(offered.join(u'|').toStdString(), "A4|A5|Print to File (PDF)");
        EXPECT_EQ(chosenAtStart, "A4");
        EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join('|').toStdString();
        const QList<QByteArray> a5 = server->jobs("A5", a5Before + c.a5 + (c.a5 ? 0 : 1), c.a5 ? 10000 : 1000);
        EXPECT_EQ(a5.size(), a5Before + c.a5);
        EXPECT_EQ(server->jobs("A4", a4Before + 1, 500).size(), a4Before + c.a4);
        EXPECT_EQ(QFileInfo::exists(file), c.written);
        if (c.written && hasPdfText()) {
            QFile pdf(file);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdfText(pdf.readAll()).contains("REGISTRATIONS X"));
        }
        if (c.a5 && hasPdfText() && !a5.isEmpty())
            EXPECT_TRUE(pdfText(a5.last()).contains("REGISTRATIONS X"));
        closeAllViewers();
    }
}

// A print server that takes the connection and never answers: the windows go on being drawn and
// their timers run, a note says the program is waiting, and within seconds the print is told and
// kept as a PDF.
TEST_F(PrintQueues, AServerThatNeverAnswersLeavesTheWindowsAnsweringAndIsToldWithinSeconds)
{
    HungPrintServer hung;
    ASSERT_TRUE(hung.listening());
    const PrintSystemAt pointed(hung.socket());

    int ticks = 0;
    qint64 noteShownAt = -1;
    QElapsedTimer took;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "dlgPrinting" && w->isVisible() && noteShownAt < 0)
                noteShownAt = took.elapsed();
    });
    ticking.start(50);
    took.start();
    ASSERT_TRUE(printDirect());
    const qint64 ms = took.elapsed();
    ticking.stop();

    EXPECT_LT(ms, 12000);
    // The timer ran all along, not only once the wait was over.
    EXPECT_GT(ticks, int(ms / 50 / 3)) << ms << " ms";
    // The note comes up within a moment of the wait, not once the nurse has given up on it.
    EXPECT_GE(noteShownAt, 0);
    EXPECT_LT(noteShownAt, 1500);
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    const QString told = session.boxes().last().text;
    EXPECT_TRUE(told.startsWith("No printer could be found: the print system at " + hung.socket() +
                                " is not answering."))
        << told.toStdString();
    EXPECT_EQ(printoutFiles().size(), 1);
}

// Where no printer is printed on, the sentence says what the program found, and where the PDF went:
// nothing at the address, something there that is not a print system, an address that never takes
// the connection, a name no computer has, a print system without printers or without a default one.
TEST_F(PrintQueues, TheSentenceWithoutAPrinterSaysWhatWasFound)
{
    enum class At { Nothing, WebServer, DeadAddress, UnknownName, PrintServer };
    const struct
    {
        const char* name;
        At at;
        int queues;
        bool withDefault;
        QString found;
    } cases[] = {
        {"no print system runs", At::Nothing, 0, false,
         "No printer could be found: the print system at %1 is not running."},
        {"a web server at the address", At::WebServer, 0, false,
         "No printer could be found: what answers at %1 is not a print system."},
        {"an address that never takes the connection", At::DeadAddress, 0, false,
         "No printer could be found: the print system at %1 is not answering."},
        {"a server name nobody knows", At::UnknownName, 0, false,
         "No printer could be found: the print server %1 is not known on the network."},
        {"a print system without printers", At::PrintServer, 0, false, "No printer is set up on this computer."},
        {"printers, none the default", At::PrintServer, 2, false,
         "2 printers are set up on this computer, but none is chosen as the default printer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.boxes().clear();
        QTemporaryDir nowhere;
        std::unique_ptr<PrintServer> server;
        NotAPrintServer web;
        DeadAddress dead;
        std::optional<PrintSystemAt> pointed;
        QString where;
        switch (c.at) {
        case At::Nothing: where = nowhere.filePath("cups.sock"); break;
        case At::WebServer:
            ASSERT_TRUE(web.listening());
            where = web.address();
            break;
        case At::DeadAddress:
            ASSERT_TRUE(dead.listening());
            where = dead.address();
            break;
        case At::UnknownName: where = "no-such-print-server.invalid:631"; break;
        case At::PrintServer:
            server = c.queues ? startServer(c.withDefault) : std::make_unique<PrintServer>();
            NEED_SERVER(server);
            where = server->socket();
            break;
        }
        if (c.at != At::PrintServer)
            pointed.emplace(where);
        QElapsedTimer took;
        took.start();
        ASSERT_TRUE(printDirect());
        EXPECT_LT(took.elapsed(), 12000);
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        const QString told = session.boxes().last().text;
        EXPECT_TRUE(told.startsWith(QString(c.found).replace("%1", where) + "\nThe report was saved as a PDF file:\n" +
                                    printouts.path()))
            << told.toStdString();
        EXPECT_FALSE(LastDirectPrintReachedPrinter());
    }
}

// The viewer's print dialog open in the program as it starts, the print server frozen as behind a
// dead link, and the dialog's Print pressed: the windows go on being drawn and their timers run,
// and within seconds the viewer says the print system does not answer, naming the printer; once
// the server answers again the same viewer prints.
TEST(PrintDialogInTheProgram, PrintPressedWithTheServerFrozenLeavesTheWindowsDrawnAndIsToldWithinSeconds)
{
    auto server = startServer();
    NEED_SERVER(server);
    RunningProgram program;
    ASSERT_TRUE(program.started()) << program.boxes().texts().join(u'|').toStdString();
    MessageScript& boxes = program.boxes();
    QAction* item = program.window().findChild<QAction*>("mnu1stQuarter");
    ASSERT_NE(item, nullptr);
    item->trigger();
    settleEvents(6, 5);
    ASSERT_EQ(viewers().size(), 1) << boxes.texts().join(u'|').toStdString();
    QAction* print = viewers().first()->findChild<QAction*>("actPrint");
    ASSERT_NE(print, nullptr);
    boxes.clear();

    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    QElapsedTimer took;
    QString dialogTitle;
    QStringList offered;
    boxes.onDialog([&](QDialog* d) {
        dialogTitle = d->windowTitle();
        if (auto* printers = d->findChild<QComboBox*>())
            for (int i = 0; i < printers->count(); ++i)
                offered << printers->itemText(i);
        server->freeze();
        ticking.start(50);
        took.start();
        pressPrint(d);
        return d->result();
    });
    print->trigger();
    const qint64 ms = took.isValid() ? took.elapsed() : -1;
    ticking.stop();
    server->thaw();

    EXPECT_EQ(dialogTitle, "Print");
    EXPECT_TRUE(offered.contains("A4") && offered.contains("A5")) << offered.join(u'|').toStdString();
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 12000);
    // The timer ran all along, not only once the wait was over.
    EXPECT_GT(ticks, int(ms / 50 / 3)) << ms << " ms";
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const QString told = boxes.last().text;
    EXPECT_TRUE(told.startsWith("The report was not printed: the print system at " + server->socket() +
                                " is not answering, so the printer \"A4\" could not be reached."))
        << told.toStdString();
    EXPECT_EQ(viewers().size(), 1);

    boxes.clear();
    boxes.onDialog([](QDialog* d) {
        pressPrint(d);
        return d->result();
    });
    print->trigger();
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(server->jobs("A4", 2, 3000).size(), 1);
}

// Every word of a figure or a line found in a PDF, in order.
QStringList words(const QString& text)
{
    return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// The cash assessment slip on a queue of A5 paper: the page comes out on A5, every word and figure
// of the program's own PDF of it on the sheet.
TEST_F(PrintQueues, ASlipPrintedOnA5PaperHoldsEveryFigureOfTheProgramsOwnPdf)
{
    auto server = startServer();
    NEED_SERVER(server);
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(server->setDefault("A5"));
    ASSERT_TRUE(Open_Report(App_Path() + "/Assessment_Slip_Discount.RPT",
                            {"C901Y", "12/16/2026 09:30:15 AM", "DELA CRUZ, JUAN", "A-1", "P-1", "HD-2", "54", "M",
                             "WARD", "SENIOR CITIZEN", 1275.10, "DR. SANTOS", "CASH", "NURSE ONE", "OLD-77"}));
    const std::shared_ptr<ReportDocument> slip = ActiveReport->report->run(Db());
    const QString own = dir.filePath("own.pdf");
    ASSERT_TRUE(slip->writePdf(own));
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    const QStringList ownWords = words(pdfText(ownFile.readAll()));
    ASSERT_TRUE(ownWords.contains("C901Y")) << ownWords.join(' ').toStdString();

    const ReportPrinting::Outcome outcome = ReportPrinting::printDirect(*slip, "Assessment_Slip_Discount.RPT");
    EXPECT_EQ(outcome.printerName, "A5") << outcome.notPrinted.toStdString();
    const QList<QByteArray> jobs = server->jobs("A5");
    ASSERT_EQ(jobs.size(), 1);
    QStringList printed = words(pdfText(jobs[0]));
    QStringList expected = ownWords;
    printed.sort();
    expected.sort();
    EXPECT_EQ(printed.join(' ').toStdString(), expected.join(' ').toStdString());

    // Every word stands inside the sheet, and the sheet is A5 (148 x 210 mm in points).
    const QString boxes = pdfText(jobs[0], true);
    const QRegularExpression page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const QRegularExpressionMatch sheet = page.match(boxes);
    ASSERT_TRUE(sheet.hasMatch());
    const double width = sheet.captured(1).toDouble();
    const double height = sheet.captured(2).toDouble();
    EXPECT_NEAR(width, 148 / 25.4 * 72, 1.5);
    EXPECT_NEAR(height, 210 / 25.4 * 72, 1.5);
    const QRegularExpression word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">)re");
    int count = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++count;
        EXPECT_GE(m.captured(1).toDouble(), 0.0);
        EXPECT_LE(m.captured(3).toDouble(), width) << m.captured(0).toStdString();
        EXPECT_LE(m.captured(4).toDouble(), height) << m.captured(0).toStdString();
    }
    EXPECT_EQ(count, ownWords.size());
}

} // namespace
