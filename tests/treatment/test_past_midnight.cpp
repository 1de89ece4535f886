// A record opened before midnight and worked on after it: every "today" of the treatment record
// is the server's day when the nurse shows the tab, not the day read at the record's opening.
#include "TreatmentFixture.h"

#include "platform/controls/DatePicker.h"
#include "platform/server/ServerClock.h"
#include "treatment/MedicationsArea.h"
#include "treatment/TreatmentProcedures.h"
#include "treatment/VitalSignsArea.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QDateTime kBeforeMidnight(QDate(2026, 12, 14), QTime(23, 50));
const QDateTime kAfterMidnight(QDate(2026, 12, 15), QTime(0, 10));

class PastMidnightTest : public TreatmentTest
{
protected:
    void SetUp() override { ServerClock::setFixed(kBeforeMidnight); }
    void TearDown() override
    {
        TreatmentTest::TearDown();
        ServerClock::reset();
    }
    // The days a list of consultations was asked for.
    QStringList consultationDays;
    void traceConsultations()
    {
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind == TraceEntry::Kind::Procedure && e.text == TreatmentProcedures::Consultations)
                consultationDays << e.values.value(1).toString();
        });
    }
};

TEST_F(PastMidnightTest, PickersListsAndTheLastTreatmentTakeTheNewDay)
{
    start();
    ClinicalRecordWindow& w = open(false);
    traceConsultations();
    ServerClock::setFixed(kAfterMidnight);

    // The medication and vital-sign pickers offer the new day and the one before.
    selectTab(w, 6);
    DatePicker* medicationDay = w.medications->dtpMedication[0];
    EXPECT_EQ(medicationDay->date(), kAfterMidnight.date());
    EXPECT_EQ(medicationDay->maximumDate(), kAfterMidnight.date());
    EXPECT_EQ(medicationDay->minimumDate(), kBeforeMidnight.date());
    EXPECT_EQ(w.medications->dtpMedication[1]->time(), kAfterMidnight.time());
    selectTab(w, 7);
    VitalSignsArea& v = *w.vitalSigns;
    DatePicker* vitalDay = v.dtpVital[0];
    EXPECT_EQ(vitalDay->date(), kAfterMidnight.date());
    EXPECT_EQ(vitalDay->maximumDate(), kAfterMidnight.date());

    // A reading saved as the picker offers it is the new day's.
    QTest::mouseClick(v.cmdVital[0], Qt::LeftButton);
    v.dtpVital[1]->setTime(QTime(0, 10));
    for (QLineEdit* box : v.txtVital)
        QTest::keyClicks(box, QStringLiteral("1"));
    v.txtRemarks->insertPlainText(QStringLiteral("START"));
    QTest::mouseClick(v.cmdVital[1], Qt::LeftButton);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT DateTaken FROM HEMODIALYSIS..tbHemoVitalSigns")),
              QStringLiteral("2026-12-15 00:10:00"));

    // The consultations list and the treatment sheet's last treatment ask for the new day.
    selectTab(w, 3);
    selectTab(w, 5);
    EXPECT_EQ(consultationDays, (QStringList{"12/15/2026", "12/15/2026"}));
}

TEST_F(PastMidnightTest, ASheetWithNothingStoredOffersTheNewDayForItsLaboratoryDates)
{
    start();
    Get_ServerDate();
    ServerClock::setFixed(kAfterMidnight);
    ClinicalRecordWindow& w = open(false);
    for (DatePicker* picker : w.treatmentSheet->dtpBath)
        EXPECT_EQ(picker->date(), kAfterMidnight.date()) << picker->objectName().toStdString();
}

} // namespace
