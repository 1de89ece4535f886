/*
 * Drives the cytology request window over a test database: fills the boxes, saves, then compares
 * what the window shows with the stored row, the PDF files and the values bound to the print's
 * query. The fixture catches that query through a server trace hook, set before the window loads
 * and taken off in TearDown. Cytology requests (Kind 0) and surgical pathology requests (Kind 1)
 * are numbered in separate series, so the tests read rows back by kind.
 */
#include "platform/server/ServerTrace.h"
#include "platform/controls/DatePicker.h"
#include "requests/frmCytology.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CytologyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("CORVANTA_PRINTOUT_DIR", printouts.path().toUtf8());
        // A number the form never holds: if the print took its patient from this global instead of
        // the form, 999999 would turn up among the bound values.
        CurrentPatient.CurrentHospNum = QStringLiteral("999999");
        // Keeps the bound values of a SELECT on the request table. The first test expects exactly
        // one entry after a save and four stored() reads, so reads made through session.db() must
        // stay outside the trace.
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.text.startsWith(QLatin1String("SELECT")) && e.text.contains(QLatin1String("tbLabHistoRequest")))
                printed.push_back(e.values);
        });
        window.Form_Load();
        window.show();
    }
    void TearDown() override
    {
        // The hook captures this fixture by pointer, so it has to go before the fixture is
        // destroyed.
        ServerTrace::clearHook();
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    }
    // Descending ids put the newest request of the kind first.
    QString stored(const QString& column, int kind = 0)
    {
        return session.db().scalar(
            QStringLiteral("SELECT %1 FROM LABORATORY..tbLabHistoRequest WHERE Kind = '%2' ORDER BY HistoRequestID DESC")
                .arg(column)
                .arg(kind));
    }
    int pdfs() const { return int(QDir(printouts.path()).entryList({QStringLiteral("*.pdf")}).size()); }

    // Members are destroyed in reverse order, so the window goes before the folder and the session
    // it works with.
    ProgramSession session;
    QTemporaryDir printouts;
    frmCytology window;
    std::vector<QVariantList> printed;
};

TEST_F(CytologyTest, SavedUnderANewControlNumberAndPrintedForTheHospitalNumberOfTheForm)
{
    EXPECT_EQ(window.cboFormType->currentText(), "Cytology Examination Request");
    EXPECT_EQ(window.cboPatientType->currentText(), "Confined Patients");
    EXPECT_FALSE(window.cboPatientType->isEnabled());
    EXPECT_TRUE(window.fraCytology->isVisible());
    EXPECT_FALSE(window.fraSurgical->isVisible());

    window.txthospNum->setText(QStringLiteral("100101"));
    QTest::keyClicks(window.txtSpecimen, QStringLiteral("pleural fluid, 50 ml"));
    QTest::keyClicks(window.txtHistory, QStringLiteral("patient's effusion"));
    window.cmdSave->click();

    EXPECT_EQ(window.txtControlNum->text(), "CY000001");
    EXPECT_EQ(stored("ControlNum"), "CY000001");
    EXPECT_EQ(stored("HospNum"), "100101");
    EXPECT_EQ(stored("History"), "patient`s effusion");
    EXPECT_EQ(stored("Specimen"), "pleural fluid, 50 ml");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("100101")))
        << "the form prints the hospital number it stores, not the patient last picked in a list";
    EXPECT_FALSE(printed[0].contains(QStringLiteral("999999")));
    EXPECT_EQ(pdfs(), 1) << "printed directly (to a file where there is no printer)";

    // The boxes keep their texts: a second save stores a second request under the next number.
    window.cmdSave->click();
    EXPECT_EQ(window.txtControlNum->text(), "CY000002");
    EXPECT_EQ(session.db().count(QStringLiteral("LABORATORY..tbLabHistoRequest")), 2);
}

TEST_F(CytologyTest, TheVisibleFrameIsTheOneSaved)
{
    window.cboFormType->setCurrentIndex(1);
    EXPECT_TRUE(window.fraSurgical->isVisible());
    EXPECT_TRUE(window.fraSurgical->isEnabled());
    QTest::keyClicks(window.txtTissue, QStringLiteral("breast mass"));
    window.cmdSave->click();
    EXPECT_EQ(window.txtControlNum->text(), "SP000001") << "surgical pathology counts on its own";
    EXPECT_EQ(stored("Tissue", 1), "breast mass");

    // Switching back hides the surgical frame without clearing it, so the next save runs with
    // "breast mass" still in txtTissue.
    window.cboFormType->setCurrentIndex(0);
    window.cmdSave->click();
    EXPECT_EQ(window.txtControlNum->text(), "CY000001");
    EXPECT_EQ(stored("Tissue", 0), "") << "the hidden surgical texts are not stored with a cytology request";
    EXPECT_EQ(window.txtTissue->text(), "breast mass");
}

TEST_F(CytologyTest, PreviousCytologyTogglesItsDateAndEditModeOpensTheControlNumber)
{
    EXPECT_FALSE(window.dtpPreCytology->isEnabled());
    window.PreCytology->setChecked(true);
    EXPECT_TRUE(window.dtpPreCytology->isEnabled());
    window.PreCytology->setChecked(false);
    EXPECT_FALSE(window.dtpPreCytology->isEnabled());

    // A second window shows that edit mode belongs to the instance: the fixture's own window keeps
    // its control number read-only.
    frmCytology edit;
    edit.setEditMode(true);
    edit.Form_Load();
    EXPECT_FALSE(edit.txtControlNum->isReadOnly());
    EXPECT_FALSE(edit.fraPatient->isEnabled());
    EXPECT_TRUE(window.txtControlNum->isReadOnly());
}

} // namespace
