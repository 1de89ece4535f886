/*
 * Drives the pending-request list through real clicks and checks what each click leaves in the
 * database, the message boxes and the globals shared with the registration windows. Each test
 * inserts its requests first and opens the form second, since the form reads them while it loads.
 * Message boxes and dialogs are recorded by the session rather than waited on, so a test sets its
 * answer or dialog handler before the click that needs it. The last test enters one level higher,
 * through the main window's button, to check that the banner follows the list.
 */
#include "GridClicks.h"
#include "RegistrationFixture.h"

#include "base/Forms.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportPrinting.h"
#include "registration/frmCashRegister.h"
#include "registration/frmPendingRequest.h"
#include "registration/frmRegister.h"
#include "shell/mdiHemoMenu.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Processed, Revoked and ProcessedBy are left to the table's defaults, so a fresh request reads
// "0/0/" in requestState. The placeholders follow the order of the values in addRequest.
const char* kAddRequest =
    "INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, AccountKind, PatientType) "
    "VALUES (?, ?, ?, '2026-12-14 06:30:00', ?, ?)";

struct PendingRequests : RegistrationTest
{
    // Keeps the form object alive after it unloads itself, so a test can still ask Unloaded() or
    // look at its buttons.
    std::unique_ptr<frmPendingRequest> list;

    void addRequest(const QString& hospNum, const QString& idNum, const QString& wanted,
                    const QString& accountKind = QStringLiteral("Charge"), const QString& type = QStringLiteral("O"))
    {
        session.db().exec(QString::fromLatin1(kAddRequest), {hospNum, idNum, wanted, accountKind, type});
    }
    // Opens the list as the pending button does, and shows it when anything is pending.
    frmPendingRequest& open()
    {
        // The new form is built before the assignment deletes the previous one. A reference from
        // an earlier open() is dead from here on, which is why the loops below take a new one each
        // round.
        list = std::make_unique<frmPendingRequest>();
        list->Form_Load();
        if (!list->Unloaded()) {
            list->show();
            QApplication::setActiveWindow(list.get());
        }
        return *list;
    }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString requestState(const QString& idNum)
    {
        // One string for the whole state: "1/0/E-0001" is processed by E-0001, "0/1/" is revoked.
        // Without COALESCE a null ProcessedBy would turn the entire concatenation into null. Tests
        // keep one request per IDNum, so the query has a single row to return.
        return scalar(QStringLiteral("SELECT Processed || '/' || Revoked || '/' || COALESCE(ProcessedBy, '') "
                                     "FROM HEMODIALYSIS..tbHemoRequest WHERE IDNum = ?"),
                      {idNum});
    }
};

TEST_F(PendingRequests, TheListShowsTheRequestsByPositionWithTheirWidths)
{
    addRequest(QStringLiteral("100200"), QStringLiteral("O200"), QStringLiteral("2026-12-14 13:00:00"));
    frmPendingRequest& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("List of Pending Requests"));
    const MSHFlexGrid& grid = *w.mshflexLsitHemodialysis;
    // Row 0 holds the headings, so one request makes two rows and the first request is row 1.
    ASSERT_EQ(grid.Rows(), 2);
    ASSERT_EQ(grid.Cols(), 12);
    // Indexed by column, so it needs as many entries as the column count asserted above. Column 0
    // has width 0 and takes no space.
    const std::vector<int> widths = {0, 1000, 1000, 2500, 2000, 2000, 1000, 1000, 1500, 1500, 1000, 1000};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(grid.ColWidth(c), widths[size_t(c)]) << "column " << c;
    EXPECT_EQ(grid.TextMatrix(1, frmPendingRequest::RequestCol::HospNum), QStringLiteral("100200"));
    EXPECT_EQ(grid.TextMatrix(1, frmPendingRequest::RequestCol::IDNum), QStringLiteral("O200"));
    EXPECT_EQ(grid.TextMatrix(1, frmPendingRequest::RequestCol::HemoDate), QStringLiteral("12/14/2026 01:00:00 PM"));
    EXPECT_EQ(grid.TextMatrix(1, frmPendingRequest::RequestCol::AccountKind), QStringLiteral("Charge"));
    EXPECT_EQ(grid.TextMatrix(1, frmPendingRequest::RequestCol::PatientType), QStringLiteral("O"));
    EXPECT_FALSE(grid.TextMatrix(0, 1).isEmpty()) << "the procedure's field names head the columns";
    // Both buttons work before any click on the grid; later tests rely on this and press them
    // straight after open(), which acts on the first request.
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());
    EXPECT_TRUE(w.cmdOption[1]->isEnabled());
    // Printing waits for a click on the grid.
    EXPECT_FALSE(w.cmdPrint->isEnabled());
    GridClicks::click(w.mshflexLsitHemodialysis, 1);
    EXPECT_TRUE(w.cmdPrint->isEnabled());
}

// The limit is counted to the second, not by calendar day. With the clock at 09:00:00 on May 20, a
// request wanted at 09:00:00 on May 19 is exactly 24 hours old and still opens the registration,
// while one wanted at 08:59:59 is refused.
TEST_F(PendingRequests, ARequestExpiresADayAfterTheTimeItWasWantedFor)
{
    ServerClock::setFixed(QDateTime(QDate(2017, 5, 20), QTime(9, 0)));
    struct Case
    {
        const char* name;
        const char* wanted;
        bool expired;
    };
    const Case cases[] = {
        {"a day less one second before", "2017-05-19 09:00:01", false},
        {"exactly a day before", "2017-05-19 09:00:00", false},
        {"a day and a second before", "2017-05-19 08:59:59", true},
        {"a day and half an hour before", "2017-05-19 08:30:00", true},
        {"half an hour short of a day before", "2017-05-19 09:30:00", false},
        {"the year before", "2016-12-31 00:00:00", true},
        {"next year", "2018-01-02 00:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied each round so the list holds just this case's request; the row count of 2 at the
        // end of the loop depends on it.
        session.db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoRequest"));
        session.boxes().clear();
        addRequest(QStringLiteral("100700"), QStringLiteral("I099"), QString::fromLatin1(c.wanted));
        frmPendingRequest& w = open();
        click(w.cmdOption[0]);
        if (c.expired) {
            // Asserted, not expected, because the next lines read last(), which needs a recorded
            // box.
            ASSERT_EQ(session.boxes().texts(), QStringList{QStringLiteral("Hemodialysis Date Already Expired!")});
            EXPECT_EQ(session.boxes().last().title, QStringLiteral("Message"));
            EXPECT_EQ(session.boxes().last().style, int(vbOKOnly));
            EXPECT_TRUE(session.boxes().dialogs().isEmpty());
        } else {
            EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmRegister")});
        }
        // Either way the request stays: an expired one, or one whose registration was not saved.
        EXPECT_EQ(requestState(QStringLiteral("I099")), QStringLiteral("0/0/"));
        EXPECT_FALSE(w.Unloaded());
        EXPECT_EQ(w.mshflexLsitHemodialysis->Rows(), 2);
    }
}

// The account kind is compared with its case: "Cash" opens the cash window, while "cash", "CASH"
// and an empty kind fall through to the charge registration.
TEST_F(PendingRequests, OnlyCashSpelledSoOpensTheCashRegistrationWithTheRequestsPatient)
{
    struct Case
    {
        const char* kind;
        const char* window;
    };
    const Case cases[] = {{"Cash", "frmCashRegister"}, {"cash", "frmRegister"}, {"CASH", "frmRegister"},
                          {"", "frmRegister"},          {"Charge", "frmRegister"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        session.db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoRequest"));
        session.boxes().clear();
        // The wanted time must not be over a day behind the server clock, or the expiry message
        // would come up in place of a window.
        addRequest(QStringLiteral("100100"), QStringLiteral("I100"), QStringLiteral("2026-12-14 13:00:00"),
                   QString::fromLatin1(c.kind), QStringLiteral("I"));
        QStringList properties;
        // Set again each round because it writes into that round's own properties. The values are
        // read while the dialog is open; for the charge window the list stays empty.
        session.boxes().onDialog([&](QDialog* d) {
            if (auto* cash = qobject_cast<frmCashRegister*>(d))
                properties = {cash->HospNum, cash->IDNum, cash->PatientType};
            return int(QDialog::Rejected);
        });
        frmPendingRequest& w = open();
        // A double click on a row is the second way into registration, beside the first button.
        GridClicks::doubleClick(w.mshflexLsitHemodialysis, 1);
        ASSERT_EQ(session.boxes().dialogs(), QStringList{QString::fromLatin1(c.window)});
        EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("100100"));
        EXPECT_EQ(Registration.RegIDNum, QStringLiteral("I100"));
        // The cash window receives the patient through its own properties, whereas the charge
        // window finds the patient type in CurrentPatient.
        if (QString::fromLatin1(c.window) == QLatin1String("frmCashRegister"))
            EXPECT_EQ(properties, (QStringList{"100100", "I100", "I"}));
        else
            EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("I"));
        EXPECT_FALSE(Registration.PatientRegistered);
    }
}

TEST_F(PendingRequests, ASavedRegistrationMarksItsRequestAndTheListClosesWhenTheLastGoes)
{
    session.db().exec(QStringLiteral(
        "INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, ZipCode, Sex, "
        "CivilStatusID, NationalityID) VALUES ('C0000001', 'CRUZ', 'ELENA', 'DIAZ', '3105', 'F', 'M', '01')"));
    addRequest(QStringLiteral("C0000001"), QStringLiteral("O901"), QStringLiteral("2026-12-14 13:00:00"),
               QStringLiteral("Cash"));
    addRequest(QStringLiteral("100200"), QStringLiteral("O200"), QStringLiteral("2026-12-14 14:00:00"));
    frmPendingRequest& w = open();
    ASSERT_EQ(w.mshflexLsitHemodialysis->Rows(), 3);

    // The cash window, opened on the request, is completed and saved.
    session.boxes().onDialog([](QDialog* d) {
        auto* cash = qobject_cast<frmCashRegister*>(d);
        EXPECT_NE(cash, nullptr);
        EXPECT_EQ(cash->txtName[0]->text(), QStringLiteral("CRUZ"));
        EXPECT_EQ(cash->txtHospital[2]->text(), QStringLiteral("O901"));
        cash->txtChief->setPlainText(QStringLiteral("FOR HD"));
        QTest::mouseClick(cash->cmdSave, Qt::LeftButton);
        // Returns the result that saving set on the dialog, so the list sees the outcome of the
        // save itself and not one made up by the test.
        return d->result();
    });
    // Drops the calls made while loading, so the check below sees what this click caused.
    trace.clear();
    click(w.cmdOption[0]);
    EXPECT_TRUE(Registration.PatientRegistered);
    EXPECT_EQ(callsOf(QStringLiteral("HEMODIALYSIS..sp_Update_Hemodialysis_Request")),
              (std::vector<QVariantList>{{"O901", "E-0001"}}));
    EXPECT_EQ(requestState(QStringLiteral("O901")), QStringLiteral("1/0/E-0001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OPDStatus FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O901'")),
              QStringLiteral("C"));
    // The saved request has left the list and O200 has moved up to row 1, where the next button
    // press finds it.
    ASSERT_FALSE(w.Unloaded());
    ASSERT_EQ(w.mshflexLsitHemodialysis->Rows(), 2);
    EXPECT_EQ(w.mshflexLsitHemodialysis->TextMatrix(1, frmPendingRequest::RequestCol::IDNum), QStringLiteral("O200"));

    // Revoke asks first; No leaves the request.
    session.boxes().clear();
    session.boxes().answer(vbNo);
    click(w.cmdOption[1]);
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_EQ(session.boxes().last().text, QStringLiteral("Are you sure you want to revoke this request?"));
    EXPECT_EQ(session.boxes().last().title, QStringLiteral("Message"));
    EXPECT_EQ(session.boxes().last().style, int(vbYesNo | vbQuestion));
    EXPECT_EQ(requestState(QStringLiteral("O200")), QStringLiteral("0/0/"));

    // Yes revokes the last request, and the list closes itself.
    session.boxes().clear();
    // No answer is queued this time; the session's default reply counts as Yes.
    click(w.cmdOption[1]);
    EXPECT_EQ(session.boxes().texts(), (QStringList{"Are you sure you want to revoke this request?",
                                                    "Request Successfully Revoked!"}));
    EXPECT_EQ(session.boxes().last().title, AppTitle);
    EXPECT_EQ(requestState(QStringLiteral("O200")), QStringLiteral("0/1/"));
    EXPECT_TRUE(w.Unloaded());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
}

TEST_F(PendingRequests, TheFormPrintsStraightToThePrinterForTheCurrentRequest)
{
    if (ReportPrinting::hasDefaultPrinter())
        GTEST_SKIP() << "this machine has a printer; the test would print on it";
    QTemporaryDir printouts;
    qputenv("CORVANTA_PRINTOUT_DIR", printouts.path().toUtf8());
    addRequest(QStringLiteral("100200"), QStringLiteral("O200"), QStringLiteral("2026-12-14 13:00:00"));
    frmPendingRequest& w = open();
    // Enables the print button, which would otherwise ignore the click.
    GridClicks::click(w.mshflexLsitHemodialysis, 1);
    click(w.cmdPrint);
    // The variable belongs to the whole process, so it is removed before later tests could print
    // into a folder that is deleted with this test.
    qunsetenv("CORVANTA_PRINTOUT_DIR");
    EXPECT_EQ(ActiveReport, nullptr);
    const QStringList pdfs = QDir(printouts.path()).entryList({"Notification *.pdf"});
    EXPECT_EQ(pdfs.size(), 1);
    EXPECT_FALSE(w.Unloaded());
}

// The main window's pending button: the list, then a poll at once.
TEST_F(PendingRequests, ThePendingButtonPollsAgainAsSoonAsTheListCloses)
{
    mdiHemoMenu menu;
    // Declared after the menu and so destroyed before it, which clears the MDI area while the menu
    // still exists, even when an ASSERT leaves the test early.
    struct LeaveNoMdiArea
    {
        ~LeaveNoMdiArea() { Forms::setMdiArea(nullptr); }
    } leave;
    // Asks isHidden() because the menu itself is never shown here, and isVisible() would be false
    // for its children whatever their own state.
    auto bannerShown = [&menu] { return !menu.Picture1->isHidden() && !menu.cmdPending->isHidden(); };
    addRequest(QStringLiteral("100200"), QStringLiteral("O200"), QStringLiteral("2026-12-14 13:00:00"));
    menu.Timer1_Timer();
    ASSERT_TRUE(bannerShown());
    ASSERT_TRUE(menu.cmdPending->isEnabled());

    // Closed with requests left: the banner stays.
    session.boxes().onDialog([](QDialog* d) {
        QTest::mouseClick(qobject_cast<frmPendingRequest*>(d)->cmdOption[2], Qt::LeftButton);
        return d->result();
    });
    menu.cmdPending->click();
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmPendingRequest")});
    EXPECT_TRUE(bannerShown());

    // The last request revoked in the list: the list closes and the banner goes with it.
    session.boxes().onDialog([](QDialog* d) {
        QTest::mouseClick(qobject_cast<frmPendingRequest*>(d)->cmdOption[1], Qt::LeftButton);
        return d->result();
    });
    // No timer call follows, so the banner can only have changed through the poll that the button
    // makes after the list closes.
    menu.cmdPending->click();
    EXPECT_EQ(requestState(QStringLiteral("O200")), QStringLiteral("0/1/"));
    EXPECT_FALSE(bannerShown());

    // Processed elsewhere meanwhile: the list never shows, and the poll hides the banner.
    addRequest(QStringLiteral("100700"), QStringLiteral("I099"), QStringLiteral("2026-12-14 13:00:00"));
    menu.Timer1_Timer();
    ASSERT_TRUE(bannerShown());
    // Written behind the menu's back: the banner remains up until the next poll, so the button can
    // still be pressed with nothing pending.
    session.db().exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoRequest SET Processed = 1"));
    session.boxes().clear();
    menu.cmdPending->click();
    EXPECT_TRUE(session.boxes().dialogs().isEmpty());
    EXPECT_FALSE(bannerShown());
}

} // namespace
