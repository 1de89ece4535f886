// One patient's treatment sheet at two workstations: the sheet another workstation saved after this
// window showed it is never replaced without a word, and the sheet of a patient opened again from the
// list is the file's. The other workstation writes through a connection of its own; on the demo
// hospital, in the program as it starts, RAMOS (the patient at work) opened from the hemodialysis list.
#include "platform/server/Connection.h"
#include "record/frmFinal.h"
#include "shared/Database.h"
#include "support/RunningProgram.h"
#include "support/StoredRows.h"
#include "support/WindowTeardown.h"
#include "treatment/TreatmentSheetArea.h"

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

class SheetAtTwoWorkstations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        openPatientAtWork(*program);
        ASSERT_TRUE(frmFinal::Loaded());
        other = Connection::open(Db().DataSource());
    }
    void TearDown() override
    {
        other.reset();
        program.reset();
    }

    static void settle() { settleEvents(6, 5); }
    TreatmentSheetArea& sheet() { return *frmFinal::Get().treatmentSheet; }
    MessageScript& boxes() { return program->boxes(); }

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
    // Edit, and what the nurse types: the complaint, the blood flow and the weights after the run.
    void edit(const QString& complaint, const QString& bloodFlow)
    {
        TreatmentSheetArea& s = sheet();
        QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
        s.txtAssessent[0]->selectAll();
        QTest::keyClicks(s.txtAssessent[0], complaint);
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

    std::unique_ptr<RunningProgram> program;
    std::unique_ptr<Connection> other;
};

TEST_F(SheetAtTwoWorkstations, ASaveOverAnotherWorkstationsSaveSaysWhatChangedThereAndKeepsTheTyping)
{
    QSignalSpy saves(&sheet(), &RecordArea::saved);
    edit(QStringLiteral("DIZZY"), QStringLiteral("350"));
    otherSaves(QStringLiteral("CHEST PAIN"), QStringLiteral("320"));
    save();
    EXPECT_EQ(saves.count(), 0);

    // Told, field by field; the other workstation's sheet stands whole.
    ASSERT_EQ(boxes().texts().size(), 1) << boxes().texts().join(u'|').toStdString();
    const QString told = boxes().texts().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Another workstation saved this treatment sheet after it was shown "
                                                "here: pre-dialysis complaints and blood flow changed there.")))
        << told.toStdString();
    EXPECT_EQ(stored(), QStringLiteral("CHEST PAIN|61.4|320"));
    // The sheet stays in Edit with what the nurse typed.
    TreatmentSheetArea& s = sheet();
    EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
    EXPECT_FALSE(s.txtAssessent[0]->isReadOnly());
    EXPECT_EQ(s.txtAssessent[0]->toPlainText(), QStringLiteral("DIZZY"));
    EXPECT_EQ(s.txtBF->text(), QStringLiteral("350"));

    // Saved again, she has seen it: hers is stored.
    save();
    EXPECT_EQ(boxes().texts(), QStringList{QStringLiteral("Data Successfully Saved !")});
    EXPECT_EQ(stored(), QStringLiteral("DIZZY|61.4|350"));
    EXPECT_FALSE(s.cmdAssess[1]->isEnabled());
    EXPECT_EQ(saves.count(), 1);

    // A third save over a sheet saved elsewhere since the last load is told again.
    QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
    otherSaves(QStringLiteral("DIZZY"), QStringLiteral("310"));
    save();
    ASSERT_EQ(boxes().texts().size(), 1);
    EXPECT_TRUE(boxes().texts().first().contains(QStringLiteral(": blood flow changed there."))) << boxes().texts().first().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("DIZZY|61.4|310"));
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

} // namespace
