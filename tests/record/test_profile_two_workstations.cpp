// One patient's profile at two workstations: a save stores what this nurse changed and keeps what
// the other saved meanwhile; only a field both changed to different values is asked about, with both
// values. The allergies of a charge and of a cash patient are kept and offered again, and a save
// with no record to keep them on says so and keeps the entries. The other workstation writes through
// a connection of its own; the records opened from the hemodialysis list in the program as it starts.
#include "record/PatientProfileArea.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "support/StoredRows.h"
#include "support/TwoWorkstations.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kRamos = QStringLiteral("100109");
const QString kRamosVisit = QStringLiteral("710001");
// The demo's cash patient of the day, whom the master file does not hold.
const QString kPanganiban = QStringLiteral("C0000001");
const QString kPanganibanVisit = QStringLiteral("00000003B");
const int kPenicillin = 7;
const int kAspirin = 8;
const QString kProfileShown = QStringLiteral("this patient profile after it was shown here");

class ProfileAtTwoWorkstations : public TwoWorkstationsTest
{
protected:
    static PatientProfileArea& profileOf(ClinicalRecordWindow& record)
    {
        record.tabSSTab1->setCurrentWidget(record.patientProfile);
        settle();
        return *record.patientProfile;
    }
    PatientProfileArea& profile() { return profileOf(frmFinal::Get()); }
    // The record of this patient opened from the list again, as the nurse opens it after an exit.
    ClinicalRecordWindow& reopen(bool cash)
    {
        frmFinal::Unload();
        frmCashFinal::Unload();
        settle();
        boxes().answer(vbNo);   // no free laboratory examination
        openFromHemoList(*program, cash ? kPanganiban : kRamos, cash ? kPanganibanVisit : kRamosVisit);
        boxes().clear();
        if (cash)
            return frmCashFinal::Get();
        return frmFinal::Get();
    }
    void click(QPushButton* button)
    {
        boxes().clear();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // A statement of the other workstation's save, keyed by the patient's hospital number (and
    // admission number, where it names a second one).
    void otherWrites(const char* sql)
    {
        const QString statement = QString::fromLatin1(sql);
        other->Execute(statement, statement.count(u'?') == 2 ? QVariantList{kRamos, kRamosVisit} : QVariantList{kRamos});
    }
    QString stored(const char* columns, const QString& hospNum = kRamos, const QString& idNum = kRamosVisit)
    {
        return storedRows(QStringLiteral("SELECT %1 FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?")
                              .arg(QString::fromLatin1(columns)),
                          {hospNum, idNum})
            .join(u'\n');
    }
    QString storedAllergies()
    {
        return storedRows(QStringLiteral("SELECT Allergy1, Allergy2 FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                          {kRamos})
            .join(u'\n');
    }
};

// Both nurses on the profile; the other saves first. Her skin finding and the other's brief history
// are each kept; the allergies both changed are asked about with both. Cancel (the box's Enter)
// stores nothing and keeps her entries in Edit, and Enter by habit after it stores nothing; asked
// again, her Yes stores hers with the other's brief history. A later save of the other's, on a field
// she left, is kept and shown.
TEST_F(ProfileAtTwoWorkstations, ASaveKeepsWhatEachChangedAndAsksAboutTheAllergiesBothChanged)
{
    PatientProfileArea& p = profile();
    // Edit shows the stored profile first.
    click(p.cmdUpdate);
    ASSERT_FALSE(p.txtBriefHistory->toPlainText().isEmpty());
    p.txtSkin->moveCursor(QTextCursor::End);
    QTest::keyClicks(p.txtSkin, QStringLiteral(", WARM"));
    p.chkAllergy[kPenicillin]->click();
    otherWrites("UPDATE STATION..tbNurseProfile SET briefhistory = 'ON HD SINCE 2023' WHERE Hospnum = ? AND IDNum = ?");
    otherWrites("UPDATE PATIENT_DATA..tbMaster SET Allergy1 = 'M2' WHERE HospNum = ?");

    QSignalSpy saves(&p, &RecordArea::saved);
    p.cmdSaveprofile->setFocus();
    boxes().clear();
    boxes().answer(vbCancel);
    QTest::keyClick(p.cmdSaveprofile, Qt::Key_Return);
    settle();
    const QString asked =
        askedAbout(kProfileShown, {QStringLiteral("allergies: yours \"Penicillin\", the other workstation's \"Aspirin\"")});
    EXPECT_EQ(boxes().texts(), QStringList{asked});
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(stored("briefhistory, PEskin"), QStringLiteral("ON HD SINCE 2023|DRY, NO RASHES"));
    EXPECT_EQ(storedAllergies(), QStringLiteral("M2|"));
    // Her entries stay, in Edit.
    EXPECT_EQ(p.txtSkin->toPlainText(), QStringLiteral("DRY, NO RASHES, WARM"));
    EXPECT_TRUE(p.chkAllergy[kPenicillin]->isChecked());
    EXPECT_FALSE(p.txtSkin->isReadOnly());
    EXPECT_TRUE(p.cmdSaveprofile->isEnabled());

    // Enter by habit after the box: the keyboard has left Save.
    EXPECT_NE(keyboard(), p.cmdSaveprofile);
    boxes().clear();
    press(Qt::Key_Return);
    EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(stored("briefhistory, PEskin"), QStringLiteral("ON HD SINCE 2023|DRY, NO RASHES"));
    EXPECT_EQ(saves.count(), 0);

    // Asked again; hers kept where both changed, the other's brief history kept where she did not.
    boxes().answer(vbYes);
    click(p.cmdSaveprofile);
    EXPECT_EQ(boxes().texts(), QStringList{asked});
    EXPECT_EQ(stored("briefhistory, PEskin"), QStringLiteral("ON HD SINCE 2023|DRY, NO RASHES, WARM"));
    EXPECT_EQ(storedAllergies(), QStringLiteral("M1|"));
    EXPECT_EQ(p.txtBriefHistory->toPlainText(), QStringLiteral("ON HD SINCE 2023"));
    EXPECT_TRUE(p.txtSkin->isReadOnly());
    EXPECT_EQ(saves.count(), 1);

    // The other ticks a past illness while she edits a finding: both kept, no box, the tick shown.
    click(p.cmdUpdate);
    otherWrites("UPDATE STATION..tbNurseProfile SET PH3 = '12' WHERE Hospnum = ? AND IDNum = ?");
    p.txtNeurological->setPlainText(QStringLiteral("GCS 14"));
    click(p.cmdSaveprofile);
    EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(stored("PH1, PH2, PH3, PEskin, PEneurological"), QStringLiteral("1|5|12|DRY, NO RASHES, WARM|GCS 14"));
    EXPECT_TRUE(p.chkPH[11]->isChecked());
}

// She changes the neurological finding; the other saves its own change first. A change of a field
// she left is kept without a box; the same finding typed at both is no question; a finding typed
// differently is asked about, and her No takes the other's.
TEST_F(ProfileAtTwoWorkstations, OnlyAFieldBothChangedToDifferentValuesIsAsked)
{
    const struct
    {
        const char* name;
        std::vector<const char*> before;   // the file as this window then shows it
        std::vector<const char*> saved;    // the other workstation's save
        const char* kept;                  // the other's change as stored after her save, and its values
        QString keptValues;
        QString asked;                     // the box's line; empty: no box, hers stored
    } cases[] = {
        {"findings and a family illness",
         {},
         {"UPDATE STATION..tbNurseProfile SET PEthorax = 'RALES', PErectal = 'NORMAL', FH2 = '4' "
          "WHERE Hospnum = ? AND IDNum = ?"},
         "SELECT PEthorax, PErectal, FH2 FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?",
         QStringLiteral("RALES|NORMAL|4"), QString()},
        {"an allergy saved from another admission",
         {},
         {"UPDATE PATIENT_DATA..tbMaster SET Allergy2 = 'O2' WHERE HospNum = ?"},
         "SELECT Allergy1 || Allergy2 || Allergy3 FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", QStringLiteral("O2"),
         QString()},
        {"the same profile saved again",
         {},
         {"UPDATE STATION..tbNurseProfile SET DateStamp = '2026-12-17 09:00:00', EmployeeCode = 'E-0002' "
          "WHERE Hospnum = ? AND IDNum = ?"},
         nullptr, QString(), QString()},
        {"the first profile of an admission the file held none of",
         {"DELETE FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"},
         {"INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PEskin, briefhistory) VALUES (?, ?, 'PALE', '')"},
         "SELECT PEskin FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?", QStringLiteral("PALE"),
         QString()},
        {"the same finding typed at both",
         {},
         {"UPDATE STATION..tbNurseProfile SET PEneurological = 'GCS 14 the same finding typed at both' "
          "WHERE Hospnum = ? AND IDNum = ?"},
         nullptr, QString(), QString()},
        {"the finding typed differently",
         {},
         {"UPDATE STATION..tbNurseProfile SET PEneurological = 'GCS 13' WHERE Hospnum = ? AND IDNum = ?"},
         "SELECT PEneurological FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?", QStringLiteral("GCS 13"),
         QStringLiteral("neurological: yours \"GCS 14 the finding typed differently\", the other workstation's "
                        "\"GCS 13\"")},
    };
    PatientProfileArea& p = profile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql : c.before)
            otherWrites(sql);
        click(p.cmdProfileRefresh);
        click(p.cmdUpdate);
        p.txtNeurological->setPlainText(QStringLiteral("GCS 14 ") + QString::fromLatin1(c.name));
        for (const char* sql : c.saved)
            otherWrites(sql);
        boxes().clear();
        if (!c.asked.isEmpty())
            boxes().answer(vbNo);
        click(p.cmdSaveprofile);
        EXPECT_EQ(boxes().texts(), c.asked.isEmpty() ? QStringList() : QStringList{askedAbout(kProfileShown, {c.asked})});
        if (c.asked.isEmpty())
            EXPECT_EQ(stored("PEneurological"), QStringLiteral("GCS 14 ") + QString::fromLatin1(c.name));
        if (c.kept) {
            const QString kept = QString::fromLatin1(c.kept);
            EXPECT_EQ(storedRows(kept, kept.count(u'?') == 2 ? QVariantList{kRamos, kRamosVisit} : QVariantList{kRamos}),
                      QStringList{c.keptValues});
        }
        // Saved: the view state, showing the file's profile.
        EXPECT_TRUE(p.txtNeurological->isReadOnly());
        EXPECT_EQ(p.txtNeurological->toPlainText(), stored("PEneurological"));
    }
}

// A charge patient's allergies are kept on his master record, a cash patient's the master file does
// not hold on the unit's own record of her; each is offered again when the record is opened again.
TEST_F(ProfileAtTwoWorkstations, AllergiesOfAChargeAndACashPatientAreKeptAndOfferedAgain)
{
    const struct
    {
        const char* name;
        bool cash;
        QString hospNum, idNum;
        const char* allergies;   // where they are kept
    } cases[] = {
        {"charge patient", false, kRamos, kRamosVisit,
         "SELECT Allergy1, Allergy2, Allergy3 FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"},
        {"cash patient", true, kPanganiban, kPanganibanVisit,
         "SELECT Allergy1, Allergy2, Allergy3 FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = ?"},
    };
    const QStringList masters = storedRows(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster ORDER BY HospNum"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatientProfileArea& p = profileOf(reopen(c.cash));
        click(p.cmdProfileRefresh);
        click(p.cmdUpdate);
        for (QCheckBox* box : p.chkAllergy)
            box->setChecked(false);
        p.chkAllergy[kAspirin]->click();
        p.chkAllergy[kPenicillin]->click();
        QSignalSpy saves(&p, &RecordArea::saved);
        click(p.cmdSaveprofile);
        EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(saves.count(), 1);
        EXPECT_EQ(storedRows(QString::fromLatin1(c.allergies), {c.hospNum}), QStringList{QStringLiteral("M1|M2|")});
        EXPECT_TRUE(p.cmdUpdate->isEnabled());
        EXPECT_FALSE(p.cmdSaveprofile->isEnabled());

        PatientProfileArea& again = profileOf(reopen(c.cash));
        click(again.cmdProfileRefresh);
        EXPECT_TRUE(again.chkAllergy[kPenicillin]->isChecked());
        EXPECT_TRUE(again.chkAllergy[kAspirin]->isChecked());
    }
    EXPECT_EQ(storedRows(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster ORDER BY HospNum")), masters)
        << "a cash patient is given no master record";
}

// The cash patient's own record was taken away at another workstation while her profile was open:
// the save has nowhere to keep the allergies, says so and stores nothing, and her entries stay.
TEST_F(ProfileAtTwoWorkstations, ASaveWithNoRecordToKeepTheAllergiesOnSaysSoAndKeepsTheEntries)
{
    PatientProfileArea& p = profileOf(reopen(true));
    click(p.cmdUpdate);
    p.chkAllergy[kPenicillin]->click();
    p.txtSkin->setPlainText(QStringLiteral("PALE"));
    other->Execute(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = ?"), {kPanganiban});
    const QString profiles = stored("COUNT(*)", kPanganiban, kPanganibanVisit);
    QSignalSpy saves(&p, &RecordArea::saved);
    click(p.cmdSaveprofile);
    EXPECT_EQ(boxes().texts(),
              QStringList{QStringLiteral("Error While Saving Patient Profile  No patient record of hospital number "
                                         "C0000001 was found to keep the allergies on. Nothing was saved, and your "
                                         "entries are kept.")});
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(stored("COUNT(*)", kPanganiban, kPanganibanVisit), profiles);
    EXPECT_TRUE(p.cmdSaveprofile->isEnabled());
    EXPECT_FALSE(p.txtSkin->isReadOnly());
    EXPECT_EQ(p.txtSkin->toPlainText(), QStringLiteral("PALE"));
    EXPECT_TRUE(p.chkAllergy[kPenicillin]->isChecked());
}

} // namespace
