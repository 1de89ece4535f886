// One patient's treatment sheet and physician orders at two workstations: a save stores what this
// nurse changed and keeps what the other saved meanwhile; only a field both changed to different
// values is asked about, and no answer undoes the other's work unasked. The sheet of a patient
// opened again from the list is the file's. The other workstation writes through a connection of its
// own; on the demo hospital, in the program as it starts, RAMOS (the patient at work) opened from the
// hemodialysis list.
#include "record/frmFinal.h"
#include "shared/Database.h"
#include "support/StoredRows.h"
#include "support/TwoWorkstations.h"
#include "support/WindowTeardown.h"
#include "base/DateText.h"
#include "shared/modGlobals.h"
#include "treatment/MedicationsArea.h"
#include "treatment/TreatmentSheetArea.h"

#include <QApplication>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kRamos = QStringLiteral("100109");
const QString kRamosVisit = QStringLiteral("710001");
const QString kRamosHemo = QStringLiteral("00000010");

class SheetAtTwoWorkstations : public TwoWorkstationsTest
{
protected:
    TreatmentSheetArea& sheet() { return *frmFinal::Get().treatmentSheet; }

    // The other workstation's save of the sheet, as its statements leave the stored rows.
    void otherSaves(const QString& complaint, const QString& bloodFlow)
    {
        other->Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoTreatment SET Pre1 = ? WHERE HemoNum = ?"),
                       {complaint, kRamosHemo});
        other->Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoOtherData SET BF = ? WHERE HemoNum = ?"),
                       {bloodFlow, kRamosHemo});
    }
    QString stored()
    {
        return storedRows(QStringLiteral("SELECT t.Pre1, t.Pre8, o.BF FROM HEMODIALYSIS..tbHemoTreatment t "
                                         "JOIN HEMODIALYSIS..tbHemoOtherData o ON o.HemoNum = t.HemoNum "
                                         "WHERE t.HemoNum = ?"),
                          {kRamosHemo})
            .join(u'\n');
    }
    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // Edit, and what the nurse types: the complaint and the blood flow (a null one left as shown)
    // and the weights after the run.
    void edit(const QString& complaint, const QString& bloodFlow)
    {
        TreatmentSheetArea& s = sheet();
        QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
        if (!complaint.isNull()) {
            s.txtAssessent[0]->selectAll();
            QTest::keyClicks(s.txtAssessent[0], complaint);
        }
        if (!bloodFlow.isNull())
            retype(s.txtBF, bloodFlow);
        retype(s.txtTreatment[13], QStringLiteral("59.5"));
        retype(s.txtTreatment[15], QStringLiteral("1.9"));
        retype(s.txtTreatment[17], QStringLiteral("1.9"));
    }
    void save()
    {
        boxes().clear();
        QTest::mouseClick(sheet().cmdAssess[1], Qt::LeftButton);
        settle();
    }

    // The other workstation's first save of a sheet the file held no row of: what its nurse typed,
    // everything else as its window showed it before anything was stored, as its save sends it (no
    // dialyzer status picked goes as a re-use).
    void otherSavesFirst(const QString& complaint, const QString& bloodFlow)
    {
        const QString today = DateText::shortDate(DateText::parse(Session.ServerDate).date());
        QVariantList treatment = {kRamosHemo, kRamosVisit};
        for (int column = 0; column < 26; ++column) {
            const bool number = column % 13 >= 7 && column % 13 < 10;
            treatment << (column == 0 ? QVariant(complaint) : number ? QVariant() : QVariant(QString()));
        }
        other->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_Treatment"), treatment);
        other->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_OtherData"),
                                {kRamosHemo, kRamosVisit, 0, QStringLiteral("0"), QString(), 1, QString(), 0, 0, 0, 0,
                                 QString(), QString(), QString(), QString(), QString(), QString(), 0, QStringLiteral("0"),
                                 bloodFlow, QString(), QString(), QString(), QString(), today, QString(), today, 0, 0});
    }
    // Today's sheet as every dialysis day's starts: no row stored, the record opened on it.
    void noSheetStored()
    {
        frmFinal::Unload();
        settle();
        other->Execute(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoTreatment WHERE HemoNum = ?"), {kRamosHemo});
        other->Execute(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoOtherData WHERE HemoNum = ?"), {kRamosHemo});
        openPatientAtWork(*program);
        ASSERT_TRUE(frmFinal::Loaded());
        ASSERT_TRUE(sheet().txtAssessent[0]->toPlainText().isEmpty());
    }
    // On a sheet the file held no row of: Edit, what the nurse types, and the weights before the run.
    void editFirst(const QString& complaint, const QString& bloodFlow)
    {
        edit(complaint, bloodFlow);
        retype(sheet().txtTreatment[12], QStringLiteral("61.4"));
        retype(sheet().txtTreatment[14], QStringLiteral("2.0"));
        retype(sheet().txtTreatment[16], QStringLiteral("2.0"));
    }
};

// The line of the box asking about the blood flow.
QString bloodFlowAsked(const QString& mine, const QString& theirs)
{
    return QStringLiteral("blood flow: yours \"") + mine + QStringLiteral("\", the other workstation's \"") + theirs +
           QLatin1Char('"');
}

// The nurse edits RAMOS's sheet (complaint "MILD HEADACHE", blood flow 300 as shown); the other
// workstation saves its own changes before her Save. What each changed alone is stored; a field both
// changed to different values is asked about with both values, and each answer keeps the rest.
TEST_F(SheetAtTwoWorkstations, ASaveKeepsWhatEachWorkstationChangedAndAsksOnlyAboutFieldsBothChanged)
{
    const QString shownComplaint = QStringLiteral("MILD HEADACHE");
    const struct
    {
        const char* name;
        QString complaint, bloodFlow;             // hers; null: left as shown
        QString otherComplaint, otherBloodFlow;   // the other's save
        int answer;                               // to the box asking, where one comes
        QString asked;                            // the box's line; empty: no box
        QString stored;                           // complaint|pre-dialysis weight|blood flow
        bool saved;
    } cases[] = {
        {"different fields: both kept, no box", QStringLiteral("DIZZY"), QString(), shownComplaint,
         QStringLiteral("320"), vbOK, QString(), QStringLiteral("DIZZY|61.4|320"), true},
        {"the same value at both: no box", QString(), QStringLiteral("320"), shownComplaint, QStringLiteral("320"),
         vbOK, QString(), QStringLiteral("MILD HEADACHE|61.4|320"), true},
        {"the same field, hers kept", QString(), QStringLiteral("350"), QStringLiteral("CHEST PAIN"),
         QStringLiteral("320"), vbYes, bloodFlowAsked(QStringLiteral("350"), QStringLiteral("320")),
         QStringLiteral("CHEST PAIN|61.4|350"), true},
        {"the same field, the other's taken", QString(), QStringLiteral("350"), QStringLiteral("CHEST PAIN"),
         QStringLiteral("320"), vbNo, bloodFlowAsked(QStringLiteral("350"), QStringLiteral("320")),
         QStringLiteral("CHEST PAIN|61.4|320"), true},
        {"the same field, cancelled", QStringLiteral("DIZZY"), QStringLiteral("350"), shownComplaint,
         QStringLiteral("320"), vbCancel, bloodFlowAsked(QStringLiteral("350"), QStringLiteral("320")),
         QStringLiteral("MILD HEADACHE|61.4|320"), false},
    };
    TreatmentSheetArea& s = sheet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        otherSaves(shownComplaint, QStringLiteral("300"));
        QTest::mouseClick(s.cmdAssess[3], Qt::LeftButton);
        settle();
        QSignalSpy saves(&s, &RecordArea::saved);
        edit(c.complaint, c.bloodFlow);
        otherSaves(c.otherComplaint, c.otherBloodFlow);
        boxes().clear();
        if (!c.asked.isEmpty())
            boxes().answer(c.answer);
        QTest::mouseClick(s.cmdAssess[1], Qt::LeftButton);
        settle();

        QStringList told;
        if (!c.asked.isEmpty())
            told << askedAbout(QStringLiteral("this treatment sheet after it was shown here"), {c.asked});
        if (c.saved)
            told << QStringLiteral("Data Successfully Saved !");
        EXPECT_EQ(boxes().texts(), told);
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(saves.count(), c.saved ? 1 : 0);
        if (c.saved) {
            // The sheet shows the file's, the other's changes with hers, back in the view state.
            EXPECT_EQ(s.txtAssessent[0]->toPlainText() + QStringLiteral("|61.4|") + s.txtBF->text(), c.stored);
            EXPECT_FALSE(s.cmdAssess[1]->isEnabled());
        } else {
            // Nothing stored: her entries stay, in Edit.
            EXPECT_EQ(s.txtAssessent[0]->toPlainText(), c.complaint);
            EXPECT_EQ(s.txtBF->text(), c.bloodFlow);
            EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
        }
    }
}

// The other workstation saves again while the box is up: her answer was to what the box showed, so
// the save asks again about what the file holds now.
TEST_F(SheetAtTwoWorkstations, ARecordSavedElsewhereWhileTheBoxIsUpIsAskedAboutAgain)
{
    edit(QString(), QStringLiteral("350"));
    otherSaves(QStringLiteral("MILD HEADACHE"), QStringLiteral("320"));
    boxes().clear();
    // Her Yes, after the other's second save; then her No.
    boxes().answer(vbYes, [this] { otherSaves(QStringLiteral("MILD HEADACHE"), QStringLiteral("330")); });
    boxes().answer(vbNo);
    QTest::mouseClick(sheet().cmdAssess[1], Qt::LeftButton);
    settle();
    const QString record = QStringLiteral("this treatment sheet after it was shown here");
    EXPECT_EQ(boxes().texts(), (QStringList{askedAbout(record, {bloodFlowAsked(QStringLiteral("350"), QStringLiteral("320"))}),
                                  askedAbout(record, {bloodFlowAsked(QStringLiteral("350"), QStringLiteral("330"))}),
                                  QStringLiteral("Data Successfully Saved !")}));
    EXPECT_EQ(stored(), QStringLiteral("MILD HEADACHE|61.4|330"));
}

TEST_F(SheetAtTwoWorkstations, APatientOpenedAgainShowsTheFilesSheetUnlessItIsBeingEdited)
{
    TreatmentSheetArea& s = sheet();
    ASSERT_EQ(s.txtAssessent[0]->toPlainText(), QStringLiteral("MILD HEADACHE"));
    // Opened again from the list, the treatment tab still selected: the file's sheet.
    otherSaves(QStringLiteral("CHEST PAIN"), QStringLiteral("320"));
    openFromHemoList(*program, kRamos, kRamosVisit);
    ASSERT_EQ(&sheet(), &s);
    EXPECT_EQ(s.txtAssessent[0]->toPlainText(), QStringLiteral("CHEST PAIN"));
    EXPECT_EQ(s.txtBF->text(), QStringLiteral("320"));

    // In Edit, what the nurse typed stays over what the file holds.
    edit(QStringLiteral("DIZZY"), QStringLiteral("350"));
    otherSaves(QStringLiteral("NAUSEA"), QStringLiteral("330"));
    openFromHemoList(*program, kRamos, kRamosVisit);
    EXPECT_EQ(s.txtAssessent[0]->toPlainText(), QStringLiteral("DIZZY"));
    EXPECT_EQ(s.txtBF->text(), QStringLiteral("350"));
    EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
}

// A key pressed by habit on the heels of the box (Enter again, as the one that closed it, or Space)
// never stores over what the box has just named: the keyboard has left Save.
TEST_F(SheetAtTwoWorkstations, AKeyPressedByHabitAfterTheBoxStoresNothing)
{
    const struct
    {
        const char* name;
        Qt::Key key;
        QString complaint, bloodFlow;
    } cases[] = {{"Enter", Qt::Key_Return, QStringLiteral("CHEST PAIN"), QStringLiteral("320")},
                 {"Space", Qt::Key_Space, QStringLiteral("NAUSEA"), QStringLiteral("330")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TreatmentSheetArea& s = sheet();
        QTest::mouseClick(s.cmdAssess[3], Qt::LeftButton);
        settle();
        edit(QStringLiteral("DIZZY"), QStringLiteral("350"));
        otherSaves(c.complaint, c.bloodFlow);
        // The nurse on Save by the keyboard, as Tab leaves her there, and Enter; Enter again answers
        // the box with its default, Cancel.
        s.cmdAssess[1]->setFocus();
        boxes().clear();
        boxes().answer(vbCancel);
        QTest::keyClick(s.cmdAssess[1], Qt::Key_Return);
        settle();
        ASSERT_EQ(boxes().texts().size(), 1);
        ASSERT_TRUE(boxes().texts().first().startsWith(QStringLiteral("Another workstation saved")));
        EXPECT_EQ(boxes().last().style, vbYesNoCancel | vbExclamation | vbDefaultButton3);
        EXPECT_NE(keyboard(), s.cmdAssess[1]);
        boxes().clear();
        press(c.key);
        EXPECT_EQ(stored(), c.complaint + QStringLiteral("|61.4|") + c.bloodFlow);
        EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(s.txtBF->text(), QStringLiteral("350"));
        EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
    }
}

// The file held no row of today's sheet when it was shown here; another workstation then saved a
// complaint and a blood flow, its save storing every other field as its window showed it, as this one
// does. The box names the fields both typed differently, never what both windows showed alike or
// what both typed the same.
TEST_F(SheetAtTwoWorkstations, OnASheetTheFileHeldNoRowOfOnlyFieldsTypedDifferentlyAreAsked)
{
    noSheetStored();
    editFirst(QStringLiteral("DIZZY"), QStringLiteral("350"));
    otherSavesFirst(QStringLiteral("CHEST PAIN"), QStringLiteral("320"));
    boxes().answer(vbNo);
    save();
    EXPECT_EQ(boxes().texts(),
              (QStringList{askedAbout(QStringLiteral("this treatment sheet after it was shown here"),
                                      {QStringLiteral("pre-dialysis complaints: yours \"DIZZY\", the other "
                                                      "workstation's \"CHEST PAIN\""),
                                       bloodFlowAsked(QStringLiteral("350"), QStringLiteral("320"))}),
                           QStringLiteral("Data Successfully Saved !")}));
    // Hers where the other stored nothing of its own: the weights.
    EXPECT_EQ(stored(), QStringLiteral("CHEST PAIN|61.4|320"));

    // Both typed the same: no box, one sheet.
    noSheetStored();
    editFirst(QStringLiteral("DIZZY"), QStringLiteral("350"));
    otherSavesFirst(QStringLiteral("DIZZY"), QStringLiteral("350"));
    save();
    EXPECT_EQ(boxes().texts(), QStringList{QStringLiteral("Data Successfully Saved !")});
    EXPECT_EQ(stored(), QStringLiteral("DIZZY|61.4|350"));
}

class OrdersAtTwoWorkstations : public SheetAtTwoWorkstations
{
protected:
    MedicationsArea& orders()
    {
        frmFinal& f = frmFinal::Get();
        f.tabSSTab1->setCurrentWidget(f.medications);
        settle();
        return *f.medications;
    }
    // Edit, and the order typed at the end of what the box holds.
    void type(const QString& order)
    {
        MedicationsArea& m = orders();
        QTest::mouseClick(m.cmdOrders[0], Qt::LeftButton);
        m.txtPrescription->moveCursor(QTextCursor::End);
        QTest::keyClicks(m.txtPrescription, order);
    }
    void saveOrders()
    {
        boxes().clear();
        QTest::mouseClick(orders().cmdOrders[1], Qt::LeftButton);
        settle();
    }
    QString storedOrders()
    {
        return storedRows(QStringLiteral("SELECT Prescription FROM HEMODIALYSIS..tbHemoPrescription WHERE HemoNum = ?"),
                          {kRamosHemo})
            .join(u'\n');
    }
    void otherSavesOrders(const QString& text)
    {
        other->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_Prescription"),
                                {kRamosHemo, text, QStringLiteral("E-0002")});
    }
};

// Both nurses in Edit, each types an order; the other saves first. This one's Save asks, showing
// both orders whole; Enter on the box (Cancel) stores nothing and keeps hers, and a key pressed by
// habit after it stores nothing; asked again, her Yes stores hers.
TEST_F(OrdersAtTwoWorkstations, ASaveOverOrdersAnotherWorkstationSavedAsksWithBothAndKeepsTheTyping)
{
    MedicationsArea& m = orders();
    const QString shown = m.txtPrescription->toPlainText();
    type(QStringLiteral(" EPO 4000 IU"));
    otherSavesOrders(shown + QStringLiteral(" IRON SUCROSE 100 MG"));
    QSignalSpy saves(&m, &RecordArea::saved);
    m.cmdOrders[1]->setFocus();
    boxes().clear();
    boxes().answer(vbCancel);
    QTest::keyClick(m.cmdOrders[1], Qt::Key_Return);
    settle();
    const QString asked =
        askedAbout(QStringLiteral("the physician orders after they were shown here"),
                   {QStringLiteral("the physician orders: yours \"") + shown +
                    QStringLiteral(" EPO 4000 IU\", the other workstation's \"") + shown +
                    QStringLiteral(" IRON SUCROSE 100 MG\"")});
    EXPECT_EQ(boxes().texts(), QStringList{asked});
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(storedOrders(), shown + QStringLiteral(" IRON SUCROSE 100 MG"));
    EXPECT_EQ(m.txtPrescription->toPlainText(), shown + QStringLiteral(" EPO 4000 IU"));
    EXPECT_TRUE(m.cmdOrders[1]->isEnabled());

    // Enter by habit after the box: the keyboard has left Save.
    EXPECT_NE(keyboard(), m.cmdOrders[1]);
    boxes().clear();
    press(Qt::Key_Return);
    EXPECT_EQ(storedOrders(), shown + QStringLiteral(" IRON SUCROSE 100 MG"));
    EXPECT_EQ(saves.count(), 0);

    // The tab shown again keeps her typing.
    frmFinal::Get().tabSSTab1->setCurrentWidget(frmFinal::Get().treatmentSheet);
    settle();
    EXPECT_EQ(orders().txtPrescription->toPlainText(), shown + QStringLiteral(" EPO 4000 IU"));

    boxes().answer(vbYes);
    saveOrders();
    EXPECT_EQ(boxes().texts(), QStringList{asked});
    EXPECT_EQ(storedOrders(), shown + QStringLiteral(" EPO 4000 IU"));
    EXPECT_EQ(saves.count(), 1);

    // Orders she saved again untouched, which another workstation changed since: the other's stay,
    // in its name, and show in the box.
    QTest::mouseClick(m.cmdOrders[0], Qt::LeftButton);
    otherSavesOrders(QStringLiteral("HOLD EPO"));
    saveOrders();
    EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(storedOrders(), QStringLiteral("HOLD EPO"));
    EXPECT_EQ(storedRows(QStringLiteral("SELECT EmployeeCode FROM HEMODIALYSIS..tbHemoPrescription WHERE HemoNum = ?"),
                         {kRamosHemo}),
              QStringList{QStringLiteral("E-0002")});
    EXPECT_EQ(m.txtPrescription->toPlainText(), QStringLiteral("HOLD EPO"));
    EXPECT_EQ(saves.count(), 2);
}

// Orders saved here and not touched elsewhere are saved again without a word, an apostrophe's
// backquote included.
TEST_F(OrdersAtTwoWorkstations, OrdersSavedHereAreSavedAgainWithoutABox)
{
    type(QStringLiteral(" PATIENT'S OWN EPO"));
    saveOrders();
    type(QStringLiteral(" TIW"));
    saveOrders();
    EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_TRUE(storedOrders().endsWith(QStringLiteral(" PATIENT`S OWN EPO TIW"))) << storedOrders().toStdString();
}

} // namespace
