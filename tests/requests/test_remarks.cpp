/*
 * Drives the frmRemarks dialog through its own widgets, on a database seeded with a small SQL
 * fixture, and checks the answers it leaves behind. A test calls show(), which queues a handler
 * and then opens the dialog; the handler works the controls and presses Command1. The assertions
 * that follow read the globals ExamChecks and RemarksAnswer, the recorded message boxes and the
 * tbPatient2 row of the current admission. Those globals outlive a dialog, so a test that depends
 * on an earlier value plants it before calling show().
 */
#include "platform/controls/MSHFlexGrid.h"
#include "requests/frmRemarks.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The exams differ in what the dialog has to decide: L099 has no specimen, L001 and L040 have one,
// L012 has two and also stat Y, and only L040 allows a quantity. One study account is active and
// one is not. Only admission 512001 has a stored transplant and dialysis status.
const char* const kFixture = R"SQL(
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, stat, Common, Status, AllowQty) VALUES
    ('L001', 'COMPLETE BLOOD COUNT', 'H', 'N', 'Y', 'A', 0),
    ('L012', 'POTASSIUM', 'C', 'Y', 'Y', 'A', 0),
    ('L040', 'BLOOD CULTURE', 'B', 'N', 'N', 'A', 1),
    ('L099', 'BLEEDING TIME', 'H', 'N', 'N', 'A', 0);
INSERT INTO BUILD_FILE..tbCoLabSpecimen (SpecimenID, Description) VALUES
    ('S01', 'WHOLE BLOOD (EDTA)'), ('S02', 'SERUM'), ('S03', 'PLASMA (CITRATE)');
INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SpecimenID) VALUES
    ('L001', 'S01'), ('L012', 'S02'), ('L012', 'S03'), ('L040', 'S01');
INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, labactive) VALUES
    ('C-100', 'RENAL STUDY GROUP', 1), ('C-200', 'CLOSED STUDY', 0);
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID) VALUES ('512001', '1', '2');
)SQL";

class RemarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kFixture));
        // This admission has no row in the fixture's tbPatient2, so a status found for it
        // afterwards was stored by the dialog.
        CurrentPatient.CurrentAdmissionNum = QStringLiteral("512009");
        // These are static members of the form and would carry over from the test that ran before.
        frmRemarks::ExamID.clear();
        frmRemarks::DeptID.clear();
    }

    // Shows the dialog for an exam; `act` drives it as the user would.
    void show(const QString& exam, const QString& dept, std::function<void(frmRemarks&)> act)
    {
        // Queued before ShowFor, because the dialog is opened and answered inside that call. The
        // cast is unchecked, so the next dialog to open must be a frmRemarks.
        session->boxes().onDialog([act](QDialog* d) {
            act(*static_cast<frmRemarks*>(d));
            return d->result();
        });
        frmRemarks::ShowFor(exam, dept);
    }

    // The column name is pasted into the statement because a placeholder cannot stand for an
    // identifier; the admission is bound. It reads the admission current at the time of the call.
    QString stored(const QString& column)
    {
        return session->db().scalar(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?").arg(column),
                                    {CurrentPatient.CurrentAdmissionNum});
    }

    std::unique_ptr<ProgramSession> session;
};

TEST_F(RemarksTest, SpecimenOfALaboratoryExam)
{
    struct Case
    {
        const char* name;
        const char* exam;
        const char* shown;
        const char* code;
        bool listOpen;
    } cases[] = {{"no specimen", "L099", "None", "0", false},
                 {"one specimen", "L001", "WHOLE BLOOD (EDTA)", "S01", false},
                 {"several specimens", "L012", "", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool listOpen = false;
        QString shown;
        show(QString::fromLatin1(c.exam), QStringLiteral("LB"), [&](frmRemarks& d) {
            // isVisibleTo asks whether the control would show if the dialog were shown, so the
            // answer does not depend on the dialog being on screen.
            listOpen = d.Picture1->isVisibleTo(&d);
            shown = d.lblSpecimen->text();
            // Checked before Command1 is pressed: the code is already settled when the dialog
            // opens, as "0" for no specimen and empty while a choice among several is still open.
            EXPECT_EQ(ExamChecks.SpecimenCode, QString::fromLatin1(c.code));
            EXPECT_TRUE(d.lblStudy->isVisibleTo(&d));
            // Message boxes add up over the three cases, so the single text expected after the
            // loop also proves that the first two cases raised none.
            QTest::mouseClick(d.Command1, Qt::LeftButton);
        });
        EXPECT_EQ(listOpen, c.listOpen);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    }
    // The one with several specimens was refused and stayed open.
    EXPECT_EQ(session->boxes().texts(), QStringList{"Please Select Specimen!"});
    EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
    EXPECT_EQ(frmRemarks::DeptID, QStringLiteral("LB"));
}

TEST_F(RemarksTest, PickingASpecimenFromTheListFillsTheBox)
{
    show(QStringLiteral("L012"), QStringLiteral("LB"), [](frmRemarks& d) {
        QTest::mouseClick(d.Command1, Qt::LeftButton);   // refused, the list reopens
        EXPECT_TRUE(d.Picture1->isVisibleTo(&d));
        // A heading row plus the two specimens linked to L012, so row 2 is S03, the citrate
        // plasma.
        EXPECT_EQ(d.mshflexSpecimen->Rows(), 3);
        d.mshflexSpecimen->setRow(2);
        emit d.mshflexSpecimen->Click();
        EXPECT_FALSE(d.Picture1->isVisibleTo(&d));
        EXPECT_EQ(d.lblSpecimen->text(), QStringLiteral("PLASMA (CITRATE)"));
        // Potassium is always urgent.
        EXPECT_TRUE(d.Option1[1]->isChecked());
        // Option1[0] is routine and Option1[1] is urgent. The exam's stat value of Y checks the
        // second and locks the first, and StatFlag therefore ends as Y.
        EXPECT_FALSE(d.Option1[0]->isEnabled());
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(ExamChecks.SpecimenCode, QStringLiteral("S03"));
    EXPECT_EQ(RemarksAnswer.StatFlag, QStringLiteral("Y"));
    EXPECT_EQ(frmRemarks::ExamID, QString());
}

TEST_F(RemarksTest, AnotherDepartmentsExamAsksNoSpecimenAndKeepsTheLastOne)
{
    // Planted so that a dialog that cleared or replaced the code would be noticed.
    ExamChecks.SpecimenCode = QStringLiteral("S02");
    show(QStringLiteral("X001"), QStringLiteral("XR"), [](frmRemarks& d) {
        EXPECT_FALSE(d.lblSpecimen->isEnabled());
        EXPECT_FALSE(d.cmdSpecimen->isEnabled());
        EXPECT_FALSE(d.lblStudy->isVisibleTo(&d));
        EXPECT_FALSE(d.udQuantity->isEnabled());
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_TRUE(d.Option1[1]->isEnabled());
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(ExamChecks.SpecimenCode, QStringLiteral("S02"));
    EXPECT_EQ(RemarksAnswer.StatFlag, QStringLiteral("N"));
    // The quantity control is disabled for this department, and the answer still carries 1 rather
    // than 0 or a leftover.
    EXPECT_EQ(RemarksAnswer.RequestQuantity, 1);
    EXPECT_TRUE(session->boxes().boxes().empty());
}

TEST_F(RemarksTest, RemarksAreUpperCaseWithTheApostropheAsABackquoteAndAtMost100)
{
    show(QStringLiteral("X001"), QStringLiteral("XR"), [](frmRemarks& d) {
        QTest::keyClicks(d.txtRemarks, QStringLiteral("pt's fistula"));
        EXPECT_EQ(d.txtRemarks->toPlainText(), QStringLiteral("PT`S FISTULA"));
        d.txtRemarks->clear();
        // One character more than the limit, so exactly the last one must be dropped.
        QTest::keyClicks(d.txtRemarks, QString(101, QLatin1Char('a')));
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(RemarksAnswer.RequestRemarks, QString(100, QLatin1Char('A')));
}

TEST_F(RemarksTest, MorningPickUpForcesRoutineAndClearingItRestoresThePriorityRule)
{
    // L012 is used because its stat value forces urgent; the pick-up has to override that while it
    // is ticked.
    show(QStringLiteral("L012"), QStringLiteral("LB"), [](frmRemarks& d) {
        QTest::keyClicks(d.txtRemarks, QStringLiteral("fasting"));
        d.chkAMPickUp->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), QStringLiteral("In AM PICK UP"));
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_FALSE(d.Option1[1]->isEnabled());
        d.chkAMPickUp->click();
        // The typed "fasting" was replaced by the pick-up text and does not come back when the box
        // is cleared.
        EXPECT_EQ(d.txtRemarks->toPlainText(), QString());
        EXPECT_TRUE(d.Option1[1]->isChecked());
        d.chkAMPickUp->click();
        // With two specimens on the exam, Command1 would be refused until one is picked.
        d.mshflexSpecimen->setRow(1);
        emit d.mshflexSpecimen->Click();
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(RemarksAnswer.AMPickUp);
    EXPECT_EQ(RemarksAnswer.StatFlag, QStringLiteral("N"));
    EXPECT_EQ(RemarksAnswer.RequestRemarks, QStringLiteral("In AM PICK UP"));
}

TEST_F(RemarksTest, QuantityAndStudyAccountOfALaboratoryExam)
{
    show(QStringLiteral("L040"), QStringLiteral("LB"), [this](frmRemarks& d) {
        EXPECT_TRUE(d.udQuantity->isEnabled());
        // The quantity starts at 1 and cannot go below it, so this step changes nothing; the two
        // steps up then give 1 + 2 = 3.
        d.udQuantity->stepDown();
        EXPECT_EQ(d.txtQuantity->text(), QStringLiteral("1"));
        d.udQuantity->stepUp();
        d.udQuantity->stepUp();
        EXPECT_EQ(d.mshflexStudy->Rows(), 2);   // the active study account only
        d.cmdStudy->click();
        d.mshflexStudy->setRow(1);
        // The answer is queued first because the question is asked while DblClick is being
        // handled. No leaves the label empty, Yes fills it.
        session->boxes().answer(vbNo);
        emit d.mshflexStudy->DblClick();
        EXPECT_EQ(d.lblStudy->text(), QString());
        session->boxes().answer(vbYes);
        emit d.mshflexStudy->DblClick();
        EXPECT_EQ(d.lblStudy->text(), QStringLiteral("RENAL STUDY GROUP"));
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(RemarksAnswer.RequestQuantity, 3);
    EXPECT_EQ(RemarksAnswer.StudyCode, QStringLiteral("C-100"));
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("Are you sure that this lab exam. is covered by this Lab. Study Account?"));
}

TEST_F(RemarksTest, StatusComesFromTheCurrentAdmissionAndIsStored)
{
    struct Case
    {
        const char* name;
        const char* admission;
        const char* transplantTyped;   // empty: untouched
        const char* dialysisTyped;
        const char* shownTransplant;
        const char* shownDialysis;
        const char* storedTransplant;
        const char* storedDialysis;
    } cases[] = {
        // An earlier patient's "Transplant" and "Post-Dialysis" must not show for one with none.
        {"no status stored yet", "512009", "", "", "Non-Transplant", "None", "0", "0"},
        {"status stored", "512001", "", "", "Transplant", "Post-Dialysis", "1", "2"},
        {"a text that is no item keeps the status", "512001", "MAYBE", "Pre-Dialysis", "Transplant", "Post-Dialysis",
         "1", "1"},
    };
    // The cases share one database. The third starts from what the second stored, which equals the
    // fixture's 1 and 2; "MAYBE" then leaves transplant at 1, while "Pre-Dialysis" changes
    // dialysis from 2 to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExamChecks.TransplantText = QStringLiteral("Transplant");
        ExamChecks.DialysisText = QStringLiteral("Post-Dialysis");
        ExamChecks.TransplantID = QStringLiteral("1");
        // Set before the dialog opens, since the dialog loads its status by this number and
        // stored() reads the row back by it.
        CurrentPatient.CurrentAdmissionNum = QString::fromLatin1(c.admission);
        QString transplant, dialysis;
        show(QStringLiteral("U001"), QStringLiteral("US"), [&](frmRemarks& d) {
            // Both texts are taken before anything is typed, because setEditText changes what
            // currentText returns.
            transplant = d.cboTransplant->currentText();
            dialysis = d.cboDialysis->currentText();
            if (*c.transplantTyped)
                d.cboTransplant->setEditText(QString::fromLatin1(c.transplantTyped));
            if (*c.dialysisTyped)
                d.cboDialysis->setEditText(QString::fromLatin1(c.dialysisTyped));
            QTest::mouseClick(d.Command1, Qt::LeftButton);
        });
        EXPECT_EQ(transplant, QString::fromLatin1(c.shownTransplant));
        EXPECT_EQ(dialysis, QString::fromLatin1(c.shownDialysis));
        EXPECT_EQ(stored(QStringLiteral("transplantID")), QString::fromLatin1(c.storedTransplant));
        EXPECT_EQ(stored(QStringLiteral("dialysisID")), QString::fromLatin1(c.storedDialysis));
    }
}

} // namespace
