/*
 * Gives a test a seeded database, the program's components and an opened patient record, with
 * helpers that work its lists and dialogs. SetUp builds the session and the components, open()
 * selects a patient and returns the send-requests area, and the test then ticks lines by the start
 * of their text. A details dialog is answered by a handler that has to be in place before the step
 * that shows it. TearDown takes everything down in the reverse order.
 */
#pragma once
// A charge patient's record window over a small hospital with an exam of every department: the
// nurse's keys on the catalogue lists, the details dialog answered, the grid's cells read back.
#include "orders/ExamCatalogues.h"
#include "orders/ExamPicker.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmFinal.h"
#include "requests/frmRemarks.h"
#include "base/Forms.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"
#include "support/WindowTeardown.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Some rows are there for their edge cases. Code L001 is both a laboratory and an X-ray
// examination, so a code means nothing without its department. L002 has neither rate. Profile P01
// holds L001 and L003 and has a RateC of its own, 45000, where its two examinations add up to
// 15000 + 8000 = 23000.
inline const char* const kOrderingFixture = R"SQL(
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('PW-201', 'C');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age) VALUES
    ('100101', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '64'), ('100201', 'GARCIA', 'ROSA', 'MENDOZA', 'F', '54');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, Age) VALUES
    ('512001', '100101', '2026-12-08 10:30:00', 'PW-201', '64');
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, ChiefComplaint, HowAdmitted) VALUES
    ('710001', '100201', '2026-12-14 08:15:00', 'FOR MAINTENANCE HD', 'WALK-IN');
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, Common, Status, RateA, RateC) VALUES
    ('L001', 'CREATININE', 'C', 'Y', 'A', 9000, 15000),
    ('L002', 'POTASSIUM', 'C', 'Y', 'A', NULL, NULL),
    ('L003', 'BUN', 'C', 'Y', 'A', 8000, 8000),
    ('P01', 'RENAL PROFILE', 'C', 'Y', 'A', 40000, 45000);
INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ExamID) VALUES ('P01', 'L001'), ('P01', 'L003');
INSERT INTO BUILD_FILE..tbCoLabSpecimen (SpecimenID, Description) VALUES ('S1', 'BLOOD');
INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SpecimenID) VALUES ('L001', 'S1');
INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, labactive) VALUES ('ST01', 'RENAL STUDY', 1);
INSERT INTO BUILD_FILE..tbCoExam (RevenueID, ExamID, Description, Status, Common, RateC) VALUES
    ('XR', 'X001', 'CHEST PA', 'A', 'Y', 50000),
    ('XR', 'L001', 'SKULL APL', 'A', 'Y', 60000),
    ('US', 'U001', 'KIDNEYS AND URINARY BLADDER', 'A', 'Y', 120000),
    ('CT', 'C001', 'CT BRAIN PLAIN', 'A', 'N', 300000),
    ('PT', 'T001', 'ULTRASOUND THERAPY', 'A', 'N', 20000),
    ('PA', 'R001', 'SPIROMETRY', 'A', 'N', 30000),
    ('AU', 'A001', 'PURE TONE AUDIOMETRY', 'A', 'N', 70000),
    ('NU', 'N001', 'RENAL SCAN', 'A', 'N', 250000),
    ('HS', 'H001', 'ECG 12 LEADS', 'A', 'N', 35000),
    ('HS', 'H002', 'TREADMILL', 'A', 'N', 90000),
    ('NE', 'E001', 'ELECTROENCEPHALOGRAM', 'A', 'N', 80000);
INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES
    ('CT', 'CT-SCAN'), ('PT', 'REHABILITATION MEDICINE'), ('PA', 'PULMONARY'), ('AU', 'AUDIOMETRY'),
    ('NU', 'NUCLEAR MEDICINE'), ('HS', 'HEART STATION'), ('NE', 'NEUROLOGY');
)SQL";


class OrderingFixture : public ::testing::Test
{
protected:
    // SQL a test adds to the shared fixture.
    virtual QString extraFixture() const { return {}; }

    // The virtual extraFixture() is called here and not in a constructor, where a test's override
    // would not be reached yet. Its SQL runs after the shared rows, so it can refer to them.
    void SetUp() override
    {
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kOrderingFixture) + extraFixture());
        components = std::make_unique<ProgramComponents>();
    }
    // Windows go first, while the components and the database session still exist, then the
    // components, then the session they were built on.
    void TearDown() override
    {
        unloadAllWindows();
        components.reset();
        session.reset();
    }

    static void settle() { settleEvents(4, 2); }

    // As the hemodialysis patient list opens a charge patient's record; the send-requests tab shown.
    SendRequestsArea& open(const QString& hospNum = QStringLiteral("100101"),
                           const QString& idNum = QStringLiteral("512001"), const QString& type = QStringLiteral("I"))
    {
        // The globals name the patient before the window is asked for, so that whatever it reads
        // while opening is already his. The defaults are the in-patient of the SQL; for the
        // out-patient give all three arguments, as nothing here checks that they belong together.
        CurrentPatient.CurrentHospNum = hospNum;
        CurrentPatient.CurrentAdmissionNum = idNum;
        CurrentPatient.CurrentPatientType = type;
        CurrentPatient.CurrentOPDStatus = QStringLiteral("H");
        frmFinal& w = frmFinal::Get();
        w.txtPno->setText(hospNum);
        w.txtId->setText(idNum);
        Forms::showChild(&w, {.maximised = true, .fixed = true, .closeBox = false});
        settle();
        w.tabSSTab1->setCurrentIndex(0);
        // Boxes from the opening are dropped, so that a test finds only those of its own steps.
        session->boxes().clear();
        return *w.sendRequests;
    }

    // The first line that begins with `start` wins, so give enough of the text to tell two lines
    // apart. Where none does, the test is marked failed but runs on, and the caller gets -1.
    static int rowOf(const QListWidget& list, const QString& start)
    {
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->text().startsWith(start))
                return i;
        ADD_FAILURE() << "no line " << start.toStdString();
        return -1;
    }
    static bool ticked(const QListWidget& list, const QString& start)
    {
        // A missing line reads as not ticked, besides the failure rowOf has recorded; the row is
        // tested first because item(-1) would give a null pointer.
        const int row = rowOf(list, start);
        return row >= 0 && list.item(row)->checkState() == Qt::Checked;
    }

    // The nurse ticks or unticks a line with the space bar.
    static void toggle(QListWidget& list, const QString& start)
    {
        list.setCurrentRow(rowOf(list, start));
        QTest::keyClick(&list, Qt::Key_Space);
        settle();
    }

    // The details dialog's next showing is answered with Enter (after `fill`, when given).
    void enterDetails(std::function<void(frmRemarks&)> fill = {})
    {
        // The handler runs after this method has returned, so `fill` is captured by value;
        // anything `fill` itself refers to must live until the dialog is shown.
        session->boxes().onDialog([fill](QDialog* d) {
            auto* remarks = qobject_cast<frmRemarks*>(d);
            EXPECT_TRUE(remarks) << d->objectName().toStdString();
            // EXPECT_TRUE does not leave the handler, so another kind of dialog is turned away
            // here before the null pointer is used.
            if (!remarks)
                return int(QDialog::Rejected);
            if (fill)
                fill(*remarks);
            QTest::mouseClick(remarks->Command1, Qt::LeftButton);
            return remarks->result();
        });
    }

    // Column 0 is left out, so cells[0] is grid column 1. The texts keep their blanks, unlike
    // those of column().
    static QStringList rowCells(const MSHFlexGrid& g, int row)
    {
        QStringList cells;
        for (int c = 1; c < g.Cols(); ++c)
            cells << g.TextMatrix(row, c);
        return cells;
    }
    // Row 0 is left out: cells[0] is grid row 1, and a grid with no further row gives an empty
    // list.
    static QStringList column(const MSHFlexGrid& g, int col)
    {
        QStringList cells;
        for (int r = 1; r < g.Rows(); ++r)
            cells << g.TextMatrix(r, col).trimmed();
        return cells;
    }

    void exec(const QString& sql) { session->db().exec(sql); }

    // Declared before the components, so that it also outlives them when the members are destroyed
    // without a TearDown.
    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ProgramComponents> components;
};
