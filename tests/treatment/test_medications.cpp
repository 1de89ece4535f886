/*
 * Drives the tab of dialysis medications and orders with mouse and keys, then compares the message
 * boxes, the controls and the stored rows. Index 0 of cmdMedication and of cmdOrders opens an
 * entry and index 1 saves it. Medications and orders are saved separately but share the tab, so
 * saving a medication must not cost the orders their unsaved text. Picks in the look-up dialogs
 * are answered by a handler set before the click that opens them.
 */
#include "TreatmentFixture.h"

#include "base/DateText.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "treatment/MedicationsArea.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The user who signs on (E-0001) and a drug and a dosage to pick.
const char* const kMedicationRows = R"SQL(
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, GenericName, IsDrug, Status) VALUES
    ('PH002', 'EPREX 4000IU', 'ERYTHROPOIETIN', 1, 0), ('PH001', 'BIOGESIC 500MG', 'PARACETAMOL', 1, 0);
INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES ('01', '4000 IU', 'TIW'), ('02', '1 TAB', 'PRN');
)SQL";

// The medications are entered out of time order, so the list has to sort them, 08:15 before 09:30.
// The row of 00000013 must stay out of this patient's list. The orders hold a backquote, the form
// in which a save stores an apostrophe.
const char* const kStoredMedications = R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoMedication (HemoNum, DateGiven, Description, Dosage, Route, EmployeeCode) VALUES
    ('00000011', '2026-12-14 09:30:00', 'HEPARIN', '2000 IU', 'IV', 'E-0001'),
    ('00000011', '2026-12-14 08:15:00', 'IRON SUCROSE', NULL, 'IV', 'E-7777'),
    ('00000013', '2026-12-14 08:00:00', 'OTHER PATIENT', '1', 'PO', 'E-0001');
INSERT INTO HEMODIALYSIS..tbHemoPrescription (HemoNum, Prescription, EmployeeCode) VALUES
    ('00000011', 'CONTINUE EPO`S DOSE', 'E-0001');
)SQL";

class MedicationsTest : public TreatmentTest
{
protected:
    MedicationsArea& select(ClinicalRecordWindow& w)
    {
        selectTab(w, 6);
        return *w.medications;
    }
    // The dialog picks the row whose first cell is `code`.
    void pickInList(const QString& code)
    {
        // This only registers the answer, so it has to run before the click that opens the dialog.
        // The code is captured by value because the handler runs after this function has returned.
        // A code not found would leave the current row, and OK would take that one.
        session->boxes().onDialog([code](QDialog* d) {
            auto* pick = qobject_cast<frmPickList*>(d);
            for (int r = 1; r < pick->mshflexList->Rows(); ++r)
                if (pick->mshflexList->TextMatrix(r, 0) == code)
                    pick->mshflexList->setRow(r);
            pick->cmdOK->click();
            return d->result();
        });
    }
    // Reads the table and not the box, since the two can differ after a save.
    QString storedOrders()
    {
        return session->db().scalar(
            QStringLiteral("SELECT Prescription FROM HEMODIALYSIS..tbHemoPrescription WHERE HemoNum = '00000011'"));
    }
};

TEST_F(MedicationsTest, TheTabListsTheDialysisMedicationsAndOrders)
{
    struct Case
    {
        const char* name;
        bool stored;
        QStringList firstRow;   // columns 1 to 5 of row 1
        // Counts the header too. With nothing stored one empty row remains, hence 2; two
        // medications give 3.
        int rows;
        QString orders;
    };
    const Case cases[] = {
        {"nothing stored yet", false, {"", "", "", "", ""}, 2, ""},
        // In the order given; a null dosage is an empty cell; a user unknown shows the employee code.
        {"two medications and orders", true, {"12/14/2026 08:15:00 AM", "IRON SUCROSE", "", "IV", "E-7777"}, 3,
         "CONTINUE EPO`S DOSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.stored ? QString::fromUtf8(kStoredMedications) : QString());
        ClinicalRecordWindow& w = open(false);
        MedicationsArea& m = select(w);
        ASSERT_EQ(m.mshflexMedication->Rows(), c.rows);
        EXPECT_EQ(m.mshflexMedication->Cols(), 6);
        EXPECT_EQ(m.mshflexMedication->TextMatrix(0, MedicationCol::Description).trimmed(), QStringLiteral("Description/s"));
        EXPECT_EQ(m.mshflexMedication->ColWidth(MedicationCol::Description), 2550);   // room for the whole time beside it
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(m.mshflexMedication->TextMatrix(1, col), c.firstRow[col - 1]) << col;
        if (c.stored)
            EXPECT_EQ(m.mshflexMedication->TextMatrix(2, MedicationCol::Initial), QStringLiteral("MD"));
        EXPECT_EQ(m.txtPrescription->toPlainText(), c.orders);
        // The date offers the server's day and the day before only.
        const QDate day = DateText::parse(Session.ServerDate).date();
        DatePicker* date = m.dtpMedication[0];
        EXPECT_EQ(date->date(), day);
        EXPECT_EQ(date->minimumDate(), day.addDays(-1));
        EXPECT_EQ(date->maximumDate(), day);
        // Each case needs a session of its own, and start() would build the new one before the
        // assignment destroys the old, so the fixture is torn down by hand first. The framework's
        // own TearDown() after the last case then finds both pointers empty. The references w and
        // m must not be used after this.
        TearDown();
    }
}

TEST_F(MedicationsTest, AMedicationPickedAndTypedIsSavedAndTheEntryCloses)
{
    start(QString::fromUtf8(kMedicationRows));
    ClinicalRecordWindow& w = open(false);
    MedicationsArea& m = select(w);
    EXPECT_FALSE(m.txtMedication[0]->isEnabled());
    EXPECT_FALSE(m.cmdMedication[1]->isEnabled());

    QTest::mouseClick(m.cmdMedication[0], Qt::LeftButton);
    EXPECT_TRUE(m.cmdSearch[0]->isEnabled());
    EXPECT_TRUE(m.cmdMedication[1]->isEnabled());
    pickInList(QStringLiteral("PH002"));
    QTest::mouseClick(m.cmdSearch[0], Qt::LeftButton);
    EXPECT_EQ(m.txtMedication[0]->text(), QStringLiteral("EPREX 4000IU")) << "the name, not the code";
    pickInList(QStringLiteral("01"));
    QTest::mouseClick(m.cmdSearch[1], Qt::LeftButton);
    EXPECT_EQ(m.txtMedication[1]->text(), QStringLiteral("4000 IU"));
    // A search closed without a pick leaves the box as it was.
    QTest::mouseClick(m.cmdSearch[1], Qt::LeftButton);
    EXPECT_EQ(m.txtMedication[1]->text(), QStringLiteral("4000 IU"));

    // The route is typed; with it empty the save is refused and nothing is sent.
    QTest::mouseClick(m.cmdMedication[1], Qt::LeftButton);
    // The refusal leaves the entry open with what was picked, so only the route is still to be
    // added. The recorded box is not cleared, which is why the count is still 1 after the
    // successful save.
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Save Incomplete Data!"));
    EXPECT_EQ(session->db().count(QStringLiteral("HEMODIALYSIS..tbHemoMedication")), 0);
    EXPECT_TRUE(m.txtMedication[0]->isEnabled());

    // The apostrophe must reach the table unchanged, unlike in the orders, where it becomes a
    // backquote.
    QTest::keyClicks(m.txtMedication[2], QStringLiteral("SC'"));
    m.dtpMedication[1]->setTime(QTime(9, 15, 0));
    QTest::mouseClick(m.cmdMedication[1], Qt::LeftButton);
    ASSERT_EQ(session->boxes().boxes().size(), 1u) << session->boxes().texts().join(u'\n').toStdString();
    const QString day = DateText::parse(Session.ServerDate).date().toString(QStringLiteral("yyyy-MM-dd"));
    // One comparison covers the row: joining with || gives null if any part is null, so a missing
    // value would fail too. The day of one box and the 09:15:00 of the other arrive as a single
    // DateGiven.
    EXPECT_EQ(session->db().scalar(R"sql(SELECT HemoNum || '|' || DateGiven || '|' || Description || '|' || Dosage || '|' ||
                                            Route || '|' || EmployeeCode FROM HEMODIALYSIS..tbHemoMedication)sql"),
              QStringLiteral("00000011|%1 09:15:00|EPREX 4000IU|4000 IU|SC'|E-0001").arg(day));
    // The entry is closed and empty; the list shows the new line.
    for (QLineEdit* box : m.txtMedication) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->text(), QString());
    }
    EXPECT_FALSE(m.cmdMedication[1]->isEnabled());
    EXPECT_FALSE(m.cmdSearch[0]->isEnabled());
    EXPECT_EQ(m.mshflexMedication->TextMatrix(1, MedicationCol::Description), QStringLiteral("EPREX 4000IU"));
    EXPECT_EQ(m.mshflexMedication->TextMatrix(1, MedicationCol::Initial), QStringLiteral("MD"));
}

// The date and the time given, typed wrong: each refusal names its box, which keeps the keyboard;
// what is typed over it is saved, and the other box keeps what it held.
TEST_F(MedicationsTest, ADateOrTimeGivenRefusedIsCorrectedByTypingOverIt)
{
    start(QString::fromUtf8(kMedicationRows));
    ClinicalRecordWindow& w = open(false);
    MedicationsArea& m = select(w);
    QTest::mouseClick(m.cmdMedication[0], Qt::LeftButton);
    // The three texts are filled so that the save below is not refused as incomplete.
    for (int i = 0; i < 3; ++i)
        m.txtMedication[size_t(i)]->setText(QStringLiteral("X%1").arg(i));
    const QDate day = DateText::parse(Session.ServerDate).date();
    // The refusal of the time must name this value as the one kept, and it must also survive the
    // correction of the date.
    m.dtpMedication[1]->setTime(QTime(8, 5, 0));
    session->boxes().clear();

    m.dtpMedication[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m.dtpMedication[0], DateText::shortDate(day.addDays(1)));
    // Leaving the box sets off the check. The typed day is one past the latest allowed, so the
    // focus must not move on to the next control.
    QTest::keyClick(m.dtpMedication[0], Qt::Key_Tab);
    EXPECT_EQ(session->boxes().texts(),
              QStringList{QStringLiteral("The medication date \"%1\" is after %2, the latest day it takes: the box keeps %2.")
                              .arg(DateText::shortDate(day.addDays(1)), DateText::shortDate(day))});
    ASSERT_EQ(QApplication::focusWidget(), m.dtpMedication[0]);
    session->boxes().clear();
    // Nothing is selected or deleted first, so the typing itself has to replace the refused text.
    // The day before the server's day is the earliest one accepted.
    QTest::keyClicks(m.dtpMedication[0], DateText::shortDate(day.addDays(-1)));
    m.dtpMedication[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m.dtpMedication[1]->time(), QTime(8, 5, 0));

    QTest::keyClicks(m.dtpMedication[1], QStringLiteral("13:00:00 AM"));
    QTest::keyClick(m.dtpMedication[1], Qt::Key_Return);
    EXPECT_EQ(session->boxes().texts(),
              QStringList{QStringLiteral("The medication time \"13:00:00 AM\" is no time: the box keeps 08:05:00 AM.")});
    ASSERT_EQ(QApplication::focusWidget(), m.dtpMedication[1]);
    session->boxes().clear();
    // Digits without separators are read in pairs and the letter as AM, so 091500a becomes
    // 09:15:00. No Tab or Return follows: the click on Save must itself take over the typed time.
    QTest::keyClicks(m.dtpMedication[1], QStringLiteral("091500a"));
    QTest::mouseClick(m.cmdMedication[1], Qt::LeftButton);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT DateGiven FROM HEMODIALYSIS..tbHemoMedication")),
              day.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:15:00"));
}

TEST_F(MedicationsTest, OrdersAreStoredWithBackquotesAndAMedicationSaveOrALookElsewhereKeepsTheirUnsavedChanges)
{
    start(QString::fromUtf8(kMedicationRows) + QString::fromUtf8(kStoredMedications));
    ClinicalRecordWindow& w = open(false);
    MedicationsArea& m = select(w);
    EXPECT_FALSE(m.cmdOrders[1]->isEnabled());

    // An empty text is refused and Save stays offered.
    QTest::mouseClick(m.cmdOrders[0], Qt::LeftButton);
    m.txtPrescription->clear();
    QTest::mouseClick(m.cmdOrders[1], Qt::LeftButton);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Save Incomplete Data!"));
    EXPECT_TRUE(m.cmdOrders[1]->isEnabled());
    EXPECT_EQ(storedOrders(), QStringLiteral("CONTINUE EPO`S DOSE"));

    const QString typed = QStringLiteral("KEEP PATIENT'S DRY WEIGHT\nRECHECK 'HCT'");
    m.txtPrescription->setPlainText(typed);
    QTest::mouseClick(m.cmdOrders[1], Qt::LeftButton);
    // Each apostrophe is stored as a backquote, and the line break is kept.
    EXPECT_EQ(storedOrders(), QStringLiteral("KEEP PATIENT`S DRY WEIGHT\nRECHECK `HCT`"));
    EXPECT_EQ(m.txtPrescription->toPlainText(), typed) << "the box keeps the text as typed";
    EXPECT_FALSE(m.cmdOrders[1]->isEnabled());

    // Orders changed and not saved survive a medication save.
    const QString unsaved = typed + QStringLiteral("\nADD IRON");
    m.txtPrescription->setPlainText(unsaved);
    QTest::mouseClick(m.cmdMedication[0], Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        m.txtMedication[size_t(i)]->setText(QStringLiteral("X%1").arg(i));
    QTest::mouseClick(m.cmdMedication[1], Qt::LeftButton);
    // This patient's two stored rows and the new one make 3; the condition leaves out the row of
    // 00000013.
    EXPECT_EQ(session->db().count(QStringLiteral("HEMODIALYSIS..tbHemoMedication"), QStringLiteral("HemoNum = '00000011'")), 3);
    EXPECT_EQ(m.txtPrescription->toPlainText(), unsaved);

    // So do they a look at another tab; orders holding only what was saved are read again there.
    for (const QString& shown : {unsaved, typed}) {
        // The unsaved text goes first and must survive the change of tab. The second pass puts
        // back the text last saved: it differs from the stored one only in the apostrophes but
        // counts as saved, so the orders are read again and come back with backquotes.
        m.txtPrescription->setPlainText(shown);
        w.tabSSTab1->setCurrentIndex(5);
        settle();
        select(w);
        EXPECT_EQ(m.txtPrescription->toPlainText(),
                  shown == unsaved ? unsaved : QStringLiteral("KEEP PATIENT`S DRY WEIGHT\nRECHECK `HCT`"));
    }
}

}  // namespace
