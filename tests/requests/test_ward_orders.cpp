/*
 * Types scripted keystrokes into the pharmacy and central supply entry windows and checks the
 * grid, the messages and the rows that Save writes to the log book. Setup opens a patient record
 * first, because an entry window is constructed from it; a test then opens the entry, types, saves
 * and reads the rows back. The entry window is destroyed before the record windows for the same
 * reason. Loops that save delete their rows at the end of each pass, since the row count covers
 * the whole table.
 */
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "requests/frmCSREntry.h"
#include "requests/frmPHEntry.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "base/Forms.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"
#include "support/RecordOpening.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Prices are in hundredths: 185000 appears as 1850 in the grid. Several tests lean on details
// here: 10008 has Status 1 and is refused as inactive, 10001 has stock only at location 20 and so
// is unknown to central supply, and exactly two supplies begin with GAU.
const char* const kFixture = R"SQL(
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D001', 'REYES', 'ANA', 'B.');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('PW-201', 'C');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age) VALUES
    ('100101', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '64');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, Age, AttendingDoctor1) VALUES
    ('512001', '100101', '2026-12-08 10:30:00', 'PW-201', '64', 'D001');
INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES
    ('OD', 'ONCE A DAY', '1'), ('BID', 'TWICE A DAY', '2'), ('TID', 'THREE TIMES A DAY', '3');
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, IsDrug, Status, Unit, SellingPriceIn, SellingPriceOut) VALUES
    ('10001', 'EPREX 4000 IU/0.4 ML PFS', 1, 0, 'SYRINGE', 185000, 195000),
    ('10002', 'VENOFER 100 MG/5 ML AMP', 1, 0, 'AMPULE', 65050, 70000),
    ('10008', 'SODIUM BICARBONATE 650 MG TAB', 1, 1, 'TABLET', 400, 450),
    ('20002', 'BLOODLINE SET (ADULT)', 0, 0, 'SET', 45000, 48000),
    ('20005', 'GAUZE PAD 4X4 (STERILE)', 0, 0, 'PACK', 1500, 1800),
    ('20006', 'GAUZE ROLL 2 IN', 0, 0, 'ROLL', 2500, 2800);
INSERT INTO INVENTORY..tbInvLocationStock (ItemID, LocationID, OnHand) VALUES
    ('20002', '21', 300), ('20005', '21', 1200), ('20006', '21', 50), ('10001', '20', 10);
INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationName) VALUES
    ('30001', 'EPOETIN ALFA', 'ANTI-ANEMIC');
)SQL";

// The log book's columns in the order of the places of one line (the reserved place 12 is not kept).
const char* const kLineSql = R"SQL(
SELECT HospNum, IDNum, PatientType, ItemID, Amount, Quantity, Dosage, SectionID, MDYTIME(RequestDate) AS RequestDate,
       RevenueID, DoctorID, RequestedBy, Remarks, Description, RequestingDept, Stat, GenericMark, SpecimenID,
       TransplantID, DialysisID, AMPickup, StudyAccount, Status
FROM STATION..tbNurseLogBook ORDER BY LogBookID)SQL";

class WardOrdersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kFixture));
        // This code is what the saved lines are expected to carry as RequestingDept.
        Session.UnitDeptCode = QStringLiteral("DI");
        components = std::make_unique<ProgramComponents>();
        // A fatal failure during SetUp makes the test framework skip the test body, so no test
        // runs without a valid admission.
        ASSERT_TRUE(PatientFinder->ValidateAdmission(QStringLiteral("512001")));
        // The skip state belongs to the class and not to one window, so it would otherwise carry
        // over from an earlier test.
        frmPHEntry::resetDescriptionSkip();
        openRecord(QStringLiteral("H"), QStringLiteral("I"));
    }
    void TearDown() override
    {
        // The entry window was built on the record, so it goes before the record windows are
        // unloaded.
        window.reset();
        frmFinal::Unload();
        frmCashFinal::Unload();
        for (QWidget* w : Forms::loaded())
            Forms::unload(w);
        // Runs pending deleteLater() deletions now, while the components and the session that
        // widgets may use are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        components.reset();
        session.reset();
    }

    // As the patient list leaves a record open: the numbers in its header, the window shown and
    // its patient taken at its first tick.
    void openRecord(const QString& status, const QString& type, const QString& hospNum = QStringLiteral("100101"))
    {
        CurrentPatient.CurrentOPDStatus = status;
        CurrentPatient.CurrentPatientType = type;
        ClinicalRecordWindow& shown = status == QLatin1String("H") ? static_cast<ClinicalRecordWindow&>(frmFinal::Get())
                                                                     : frmCashFinal::Get();
        shown.txtPno->setText(hospNum);
        shown.txtId->setText(QStringLiteral("512001"));
        Forms::showChild(&shown, ClinicalRecordWindow::frameFor(shown.kind()));
        ASSERT_TRUE(waitForItsPatient(shown));
        // Set only after the wait succeeds, since a failed ASSERT returns from this function
        // first. The ASSERT does not stop the caller.
        record = &shown;
    }

    // Builds an entry window of the given kind on the current record and keeps it as the fixture's
    // window. The new one is constructed before the assignment destroys an earlier one, so the two
    // exist together for a moment unless the caller resets first.
    template <typename Window>
    Window& open()
    {
        window = std::make_unique<Window>(*record);
        window->show();
        return static_cast<Window&>(*window);
    }

    // Types into the entry box: plain characters, {Enter}, and {Clear} (the nurse empties the box).
    void type(const QString& script)
    {
        // Group 1 is a word in braces, group 2 a run of text without an opening brace.
        // "D{Enter}{Clear}1.5{Enter}" thus gives D, Enter, Clear, 1.5, Enter.
        static const QRegularExpression token(QStringLiteral(R"(\{(\w+)\}|([^{]+))"));
        for (auto it = token.globalMatch(script); it.hasNext();) {
            const auto m = it.next();
            // Clear empties the box directly, without key events. Any other braced word falls to
            // the next branch and presses Return, so a misspelt name would act as Enter.
            if (m.captured(1) == QLatin1String("Clear"))
                window->txtEntry->clear();
            else if (m.hasCaptured(1))
                QTest::keyClick(window->txtEntry, Qt::Key_Return);
            else
                QTest::keyClicks(window->txtEntry, m.captured(2));
        }
    }

    // Row 1 is the first request. Column 0 holds the row number, then come code, description,
    // dosage, quantity and amount in columns 1 to 5.
    QString cell(int row, int col) const { return window->mshflexEntry->TextMatrix(row, col); }
    void save() { window->cmdMedOption[0]->click(); }
    int lines() { return session->db().count(QStringLiteral("STATION..tbNurseLogBook")); }
    // Returns the log book row at a zero-based index in LogBookID order. There is no range check,
    // so callers assert the row count first. A column to be tested must be in kLineSql, because
    // looking up a missing name in the map gives an empty string.
    std::map<QString, QString> line(int index)
    {
        Recordset rs = session->db().query(QString::fromLatin1(kLineSql));
        for (int i = 0; i < index; ++i)
            rs.MoveNext();
        std::map<QString, QString> out;
        // Null gets its own mark so that it can be told from an empty string: a pharmacy line
        // expects StudyAccount to be null, a supply line expects Dosage to be empty.
        for (const QString& name : rs.FieldNames())
            out[name] = rs.isNull(name) ? QStringLiteral("<null>") : rs.text(name);
        return out;
    }

    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ProgramComponents> components;
    // Held by the common base type so that type(), cell() and save() serve both entry windows.
    std::unique_ptr<WardOrderEntry> window;
    // Not owned: the record windows come from Get() and are destroyed by Unload().
    ClinicalRecordWindow* record = nullptr;
};

// Pharmacy and central supply open for typing: the first keys go into the entry box over the code.
TEST_F(WardOrdersTest, TheEntryBoxTakesTheFirstKeysTyped)
{
    auto firstKeys = [](WardOrderEntry& w) {
        // Without an active window Qt reports no focus widget. The keys then go to whatever has
        // the focus, so the test fails if the entry box did not take it by itself.
        QApplication::setActiveWindow(&w);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, w.txtEntry) << (focused ? focused->objectName().toStdString() : "no focus");
        QTest::keyClicks(focused, QStringLiteral("m00"));
        EXPECT_EQ(w.txtEntry->text(), QStringLiteral("M00"));
    };
    firstKeys(open<frmPHEntry>());
    // The pharmacy window is gone before the supply window opens, so it cannot hold on to the
    // focus.
    window.reset();
    firstKeys(open<frmCSREntry>());
}

TEST_F(WardOrdersTest, PharmacyLineCarriesEveryPlaceToTheLogBook)
{
    open<frmPHEntry>();
    EXPECT_EQ(window->windowTitle(), "Pharmacy Request Entry");
    type(QStringLiteral("10001{Enter}"));
    EXPECT_EQ(cell(1, 2), "EPREX 4000 IU/0.4 ML PFS");
    EXPECT_EQ(window->mshflexEntry->Col(), 3) << "a stock item moves the box on to Dosage";
    type(QStringLiteral("O"));
    EXPECT_EQ(window->lblMessage->text(), "Type Dosage Code or first letters of Dosage Name then Press <Enter>....");
    // The OD look-up has already written its frequency, 1, as the quantity, so the box is cleared
    // before 1.5 is typed. The last Enter takes the remark and completes the line.
    type(QStringLiteral("D{Enter}{Clear}1.5{Enter}after hd{Enter}"));
    EXPECT_EQ(cell(1, 5), "2775") << "one and a half times 1850";
    EXPECT_EQ(window->mshflexEntry->Rows(), 3) << "a complete line adds a numbered row";
    EXPECT_EQ(cell(2, 0), "2");

    save();
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join('|').toStdString();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    ASSERT_EQ(lines(), 1);
    auto l = line(0);
    // The grid's 2775 is stored in hundredths as 277500, and the remark typed in small letters
    // arrives in capitals. SectionID is expected to be a single space, not empty.
    const std::map<QString, QString> expected{
        {"HospNum", "100101"}, {"IDNum", "512001"}, {"PatientType", "I"}, {"ItemID", "10001"},
        {"Amount", "277500"}, {"Quantity", "1.5"}, {"Dosage", "OD"}, {"SectionID", " "},
        {"RevenueID", "PH"}, {"DoctorID", "D001"}, {"RequestedBy", "E-0001"}, {"Remarks", "AFTER HD"},
        {"Description", "EPREX 4000 IU/0.4 ML PFS"}, {"RequestingDept", "DI"}, {"Stat", "Y"},
        {"GenericMark", "0"}, {"SpecimenID", "0"}, {"TransplantID", "0"}, {"DialysisID", "0"},
        {"AMPickup", "0"}, {"StudyAccount", "<null>"}, {"Status", "P"}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(l[field], value) << field.toStdString();
    EXPECT_EQ(l["RequestDate"], Session.ServerDate);
}

TEST_F(WardOrdersTest, SupplyLineForACashPatient)
{
    // The record opened by SetUp is an ordinary one, so it is unloaded first; openRecord then
    // points the fixture at the cash window.
    frmFinal::Unload();
    openRecord(QStringLiteral("C"), QStringLiteral("O"), QStringLiteral("C0000004"));
    open<frmCSREntry>();
    EXPECT_EQ(window->windowTitle(), "Central Supply Request Entry");
    type(QStringLiteral("20002{Enter}"));
    EXPECT_EQ(window->mshflexEntry->Col(), 4) << "Description and Dosage are skipped";
    type(QStringLiteral("3{Enter}for av{Enter}"));
    save();
    ASSERT_EQ(lines(), 1);
    auto l = line(0);
    // The amount is 3 x 45000, the SellingPriceIn figure, even though the patient type is O;
    // SellingPriceOut would give 144000. The doctor is empty although admission 512001 has D001.
    const std::map<QString, QString> expected{
        {"HospNum", "C0000004"}, {"PatientType", "O"}, {"ItemID", "20002"}, {"Amount", "135000"},
        {"Quantity", "3"}, {"Dosage", ""}, {"RevenueID", "CS"}, {"DoctorID", ""}, {"Stat", "N"},
        {"GenericMark", "0"}, {"Remarks", "FOR AV"}, {"Description", "BLOODLINE SET (ADULT)"}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(l[field], value) << field.toStdString();
}

TEST_F(WardOrdersTest, AmountFollowsTheQuantityWhoeverWritesIt)
{
    open<frmPHEntry>();
    // The dosage look-up writes its frequency as the quantity: the amount follows at once.
    type(QStringLiteral("10002{Enter}BID{Enter}"));
    EXPECT_EQ(cell(1, 4), "2");
    EXPECT_EQ(cell(1, 5), "1301") << "2 x 650.50";
    // A new code on a line that has a quantity is priced for that quantity.
    window->mshflexEntry->setRow(1);
    // Moves back to the Code column of the finished line, so the next text typed replaces its
    // code.
    window->mshflexEntry->setCol(1);
    type(QStringLiteral("{Clear}10001{Enter}"));
    // The quantity of 2 from BID is kept, so the new price gives 2 x 1850.
    EXPECT_EQ(cell(1, 5), "3700");
    save();
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(line(0)["Amount"], "370000");
}

TEST_F(WardOrdersTest, IncompleteRowsAreNamedAndNothingIsSent)
{
    open<frmPHEntry>();
    save();
    EXPECT_EQ(session->boxes().last().text, "There is no complete request to send.");
    EXPECT_TRUE(window->isVisible());

    // The first row is completed with OD, its quantity of 1 and an empty remark. The second gets a
    // code only, so it has neither dosage nor quantity.
    type(QStringLiteral("10001{Enter}OD{Enter}{Enter}{Enter}10002{Enter}"));
    ASSERT_EQ(cell(2, 1), "10002");
    save();
    EXPECT_EQ(session->boxes().last().text,
              "Request no. 2 is not complete: enter its code, dosage and quantity, or delete it, then save again.");
    EXPECT_TRUE(window->isVisible());
    // The first row was complete, yet it is not sent either: one incomplete row holds back the
    // whole request.
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(cell(2, 1), "10002") << "the rows stay for the nurse to complete";
}

TEST_F(WardOrdersTest, AFailureAtAnyLineOfASaveLeavesNothing)
{
    // Failing on 10001 stops the save at its first line; failing on 10002 stops it after the first
    // line has gone in, which shows that the earlier line is undone too.
    for (const char* failing : {"10001", "10002"}) {
        SCOPED_TRACE(failing);
        // In SQLite, RAISE(ABORT) undoes only the failing statement and keeps earlier ones of the
        // same transaction. An empty log book therefore depends on the save rolling back its own
        // work.
        session->db().exec(QStringLiteral(R"(CREATE TRIGGER planted BEFORE INSERT ON "STATION..tbNurseLogBook" )"
                                          "WHEN NEW.ItemID = '%1' BEGIN SELECT RAISE(ABORT, 'planted failure'); END")
                               .arg(QLatin1String(failing)));
        open<frmPHEntry>();
        type(QStringLiteral("10001{Enter}OD{Enter}{Enter}{Enter}10002{Enter}TID{Enter}{Enter}{Enter}"));
        save();
        EXPECT_EQ(session->boxes().last().text, "Error While Saving Pharmacy Requests  planted failure");
        EXPECT_EQ(lines(), 0);
        EXPECT_TRUE(window->isVisible()) << "the rows wait for another try";

        // With the trigger gone, the same window saves its kept rows without retyping. The next
        // pass also creates a trigger of this name, so the old one must be dropped.
        session->db().exec(QStringLiteral(R"(DROP TRIGGER planted)"));
        save();
        EXPECT_EQ(lines(), 2);
        EXPECT_EQ(window->result(), QDialog::Accepted);
        session->db().exec(QStringLiteral(R"(DELETE FROM STATION..tbNurseLogBook)"));
    }
}

TEST_F(WardOrdersTest, CodeRefusals)
{
    // One refused code: the window to use, what is typed, the message expected, and what the Code
    // cell holds afterwards.
    struct Case
    {
        bool supply;
        const char* typed;
        const char* message;
        const char* codeCellAfter;
    };
    // The pharmacy refusals leave the Code cell empty, while the supply refusal leaves the typed
    // code in it.
    const Case cases[] = {
        {false, "10009", "Code Not Exists!", ""},
        {false, "10008", "Record is inactive...please reenter...", ""},
        {false, "20002", "Code Not Exists!", ""},   // a supply is no medicine
        {true, "10001", "Code Not Exists!", "10001"},   // not stocked at the central supply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        session->boxes().clear();
        if (c.supply)
            open<frmCSREntry>();
        else
            open<frmPHEntry>();
        type(QString::fromLatin1(c.typed) + QStringLiteral("{Enter}"));
        // Asserted because last() is read next and needs at least one box.
        ASSERT_FALSE(session->boxes().boxes().empty());
        EXPECT_EQ(session->boxes().last().text, c.message);
        EXPECT_EQ(window->txtEntry->text(), c.typed) << "the box keeps the text";
        // The grid stays on the Code column, so the nurse can correct the code in place.
        EXPECT_EQ(window->mshflexEntry->Col(), 1);
        EXPECT_EQ(cell(1, 1), c.codeCellAfter);
    }
}

TEST_F(WardOrdersTest, TheSameItemTwiceIsRefused)
{
    open<frmCSREntry>();
    // A supply line has no dosage, so code, quantity and an empty remark complete the first row.
    // The second 20005 is then refused, and here the box is emptied, unlike after an unknown code.
    type(QStringLiteral("20005{Enter}1{Enter}{Enter}20005{Enter}"));
    EXPECT_EQ(session->boxes().last().text, "Can't Request the Same Supply!");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(window->txtEntry->text(), "");
}

TEST_F(WardOrdersTest, ItemsArePickedFromTheListByTheirName)
{
    open<frmCSREntry>();
    // The handler is set before typing because the list opens while the Enter key is being
    // handled. It stands in for the nurse and picks the first entry.
    session->boxes().onDialog([](QDialog* d) {
        auto* list = static_cast<frmPickList*>(d);
        // Three rows are the heading and the two gauze items.
        EXPECT_EQ(list->mshflexList->Rows(), 3) << "two supplies begin with GAU";
        list->mshflexList->setRow(1);
        list->cmdOK->click();
        return int(QDialog::Accepted);
    });
    type(QStringLiteral("gau{Enter}"));
    EXPECT_EQ(cell(1, 1), "20005");
    // No quantity has been typed yet, so the amount shown is the price of one: 1500 hundredths.
    EXPECT_EQ(cell(1, 5), "15");
    // Letters that name one supply only take it without the list.
    window->mshflexEntry->setRow(1);
    window->mshflexEntry->setCol(1);
    type(QStringLiteral("{Clear}blood{Enter}"));
    EXPECT_EQ(cell(1, 1), "20002");
    // A list closed without a pick leaves the typed letters in an empty Code cell: the row is
    // incomplete and Save names it.
    type(QStringLiteral("1{Enter}{Enter}ban{Enter}"));
    EXPECT_EQ(cell(2, 1), "BAN");
    save();
    EXPECT_EQ(session->boxes().last().text,
              "Request no. 2 is not complete: enter its code and quantity, or delete it, then save again.");
}

TEST_F(WardOrdersTest, ALookUpFailureKeepsTheWindowAndItsRows)
{
    for (bool supply : {false, true}) {
        SCOPED_TRACE(supply ? "central supply" : "pharmacy");
        if (supply)
            open<frmCSREntry>();
        else
            open<frmPHEntry>();
        type(supply ? QStringLiteral("20002{Enter}1{Enter}{Enter}") : QStringLiteral("10001{Enter}OD{Enter}{Enter}{Enter}"));
        clsMedicine unconnected;
        // The global pointer now refers to a local object, so it must be put back before this pass
        // ends. The checks in between are EXPECT and not ASSERT, because an early return would
        // skip that.
        clsMedicine* connected = std::exchange(MedicineInfo, &unconnected);
        const QString second = supply ? QStringLiteral("20005") : QStringLiteral("10002");
        type(second + QStringLiteral("{Enter}"));
        EXPECT_EQ(session->boxes().last().text, supply ? "Error While Selecting Supply  The medicine component is not connected."
                                                       : "Error While Selecting Medicine  The medicine component is not connected.");
        EXPECT_TRUE(window->isVisible());
        // 0 is also the value of a dialog that has not finished; together with the visible window
        // it shows that the failure did not close the entry.
        EXPECT_EQ(window->result(), 0);
        EXPECT_FALSE(cell(1, 5).isEmpty()) << "the first line stays";
        EXPECT_EQ(window->txtEntry->text(), second) << "the nurse may press Enter again";

        MedicineInfo = connected;
        // The code is still in the box, so the first Enter alone repeats the look-up, now with the
        // connected component. The rest completes the second row.
        type(supply ? QStringLiteral("{Enter}2{Enter}{Enter}") : QStringLiteral("{Enter}OD{Enter}{Enter}{Enter}"));
        save();
        EXPECT_EQ(lines(), 2);
        session->db().exec(QStringLiteral(R"(DELETE FROM STATION..tbNurseLogBook)"));
    }
}

TEST_F(WardOrdersTest, GenericNamesWhenTheHospitalOrdersByGeneric)
{
    // Set before the window opens, and put back to defaults at the end because the setting is
    // global.
    HospitalInfo.ByGeneric = true;
    open<frmPHEntry>();
    // A stock item comes with dosage PRN and quantity 1, complete at once.
    type(QStringLiteral("10002{Enter}"));
    EXPECT_EQ(cell(1, 3), "PRN");
    EXPECT_EQ(cell(1, 5), "650.5");
    EXPECT_EQ(window->mshflexEntry->Rows(), 3);
    // The finished first line has already added row 2, but the test moves there itself to type the
    // generic code.
    window->mshflexEntry->setRow(2);
    window->mshflexEntry->setCol(1);
    type(QStringLiteral("30001{Enter}OD{Enter}{Enter}"));
    EXPECT_EQ(cell(2, 2), "EPOETIN ALFA(ANTI-ANEMIC)");
    // 30001 comes from tbInvGeneric, which is seeded without a price, so the line is complete with
    // an amount of 0.
    EXPECT_EQ(cell(2, 5), "0");
    save();
    ASSERT_EQ(lines(), 2);
    // An empty mark, not a null, which would read "<null>". The same kind of stock item is marked
    // 0 when the hospital does not order by generic.
    EXPECT_EQ(line(0)["GenericMark"], "");
    EXPECT_EQ(line(1)["GenericMark"], "1");
    EXPECT_EQ(line(1)["Amount"], "0");
    HospitalInfo = {};
}

} // namespace
