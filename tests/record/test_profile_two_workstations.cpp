// One patient's profile at two workstations: what another workstation saved after this window
// showed the profile is never replaced without a word. The other workstation writes through a
// connection of its own; RAMOS (the patient at work, with a stored profile) opened from the list.
#include "record/PatientProfileArea.h"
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
const int kPenicillin = 7;

class ProfileAtTwoWorkstations : public TwoWorkstationsTest
{
protected:
    PatientProfileArea& profile()
    {
        frmFinal& f = frmFinal::Get();
        f.tabSSTab1->setCurrentWidget(f.patientProfile);
        settle();
        return *f.patientProfile;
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
    QString stored(const char* columns)
    {
        return storedRows(QStringLiteral("SELECT %1 FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?")
                              .arg(QString::fromLatin1(columns)),
                          {kRamos, kRamosVisit})
            .join(u'\n');
    }
    QString storedAllergies()
    {
        return storedRows(QStringLiteral("SELECT Allergy1, Allergy2 FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                          {kRamos})
            .join(u'\n');
    }
    static QString told(const QString& changed)
    {
        return QStringLiteral("Another workstation saved this patient profile after it was shown here: ") + changed +
               QStringLiteral(" changed there.\n\nNothing was saved, and your entries are kept. Save again to store "
                              "them over the other workstation's profile, or Refresh to see its profile (your entries "
                              "are then dropped).");
    }
};

// Both nurses on the profile; the other saves first. This one's Save stores nothing, names what
// changed there and keeps her typing and ticks in Edit; Enter by habit after the box stores nothing;
// told once, her next Save stores hers.
TEST_F(ProfileAtTwoWorkstations, ASaveOverAnotherWorkstationsSaveSaysWhatChangedThereAndKeepsTheEntries)
{
    PatientProfileArea& p = profile();
    // Edit shows the stored profile first.
    click(p.cmdUpdate);
    const QString history = p.txtBriefHistory->toPlainText();
    ASSERT_FALSE(history.isEmpty());
    p.txtSkin->moveCursor(QTextCursor::End);
    QTest::keyClicks(p.txtSkin, QStringLiteral(", WARM"));
    p.chkAllergy[kPenicillin]->click();
    otherWrites("UPDATE STATION..tbNurseProfile SET briefhistory = 'ON HD SINCE 2023' WHERE Hospnum = ? AND IDNum = ?");
    otherWrites("UPDATE PATIENT_DATA..tbMaster SET Allergy1 = 'M2' WHERE HospNum = ?");

    QSignalSpy saves(&p, &RecordArea::saved);
    p.cmdSaveprofile->setFocus();
    boxes().clear();
    QTest::keyClick(p.cmdSaveprofile, Qt::Key_Return);
    settle();
    EXPECT_EQ(boxes().texts(), QStringList{told(QStringLiteral("brief history and allergies"))});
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

    // Saved again, she has seen it: hers is stored, whole.
    click(p.cmdSaveprofile);
    EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(stored("briefhistory, PEskin"), history + QStringLiteral("|DRY, NO RASHES, WARM"));
    EXPECT_EQ(storedAllergies(), QStringLiteral("M1|"));
    EXPECT_TRUE(p.txtSkin->isReadOnly());
    EXPECT_EQ(saves.count(), 1);

    // Saved again after another save since: told again; Refresh then shows the other's profile,
    // which her next Save keeps where she left it.
    click(p.cmdUpdate);
    otherWrites("UPDATE STATION..tbNurseProfile SET PH3 = '12' WHERE Hospnum = ? AND IDNum = ?");
    click(p.cmdSaveprofile);
    EXPECT_EQ(boxes().texts(), QStringList{told(QStringLiteral("past history"))});
    EXPECT_EQ(stored("PH1, PH2, PH3"), QStringLiteral("1|5|12"));
    click(p.cmdProfileRefresh);
    EXPECT_TRUE(p.chkPH[11]->isChecked());
    click(p.cmdSaveprofile);
    EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(stored("PH1, PH2, PH3, PEskin"), QStringLiteral("1|5|12|DRY, NO RASHES, WARM"));
}

// The box names what the other workstation changed, and a save that changed nothing this window
// did not show (the same profile saved again) is no change: hers is stored without a box.
TEST_F(ProfileAtTwoWorkstations, TheBoxNamesOnlyWhatTheOtherChanged)
{
    const struct
    {
        const char* name;
        std::vector<const char*> before;   // the file as this window then shows it
        std::vector<const char*> saved;    // the other workstation's save
        QString named;                     // empty: no box, hers stored
    } cases[] = {
        {"findings and a family illness",
         {},
         {"UPDATE STATION..tbNurseProfile SET PEthorax = 'RALES', PErectal = 'NORMAL', FH2 = '4' "
          "WHERE Hospnum = ? AND IDNum = ?"},
         QStringLiteral("thorax, rectal and family history")},
        {"an allergy saved from another admission",
         {},
         {"UPDATE PATIENT_DATA..tbMaster SET Allergy2 = 'O2' WHERE HospNum = ?"},
         QStringLiteral("allergies")},
        {"the same profile saved again",
         {},
         {"UPDATE STATION..tbNurseProfile SET DateStamp = '2026-12-17 09:00:00', EmployeeCode = 'E-0002' "
          "WHERE Hospnum = ? AND IDNum = ?"},
         QString()},
        {"the first profile of an admission the file held none of",
         {"DELETE FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"},
         {"INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PEskin, briefhistory) VALUES (?, ?, 'PALE', '')"},
         QStringLiteral("skin")},
        {"an empty first profile",
         {"DELETE FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"},
         {"INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PEskin, briefhistory) VALUES (?, ?, NULL, '')"},
         QString()},
    };
    PatientProfileArea& p = profile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql : c.before)
            otherWrites(sql);
        click(p.cmdProfileRefresh);
        click(p.cmdUpdate);
        const QString neurological = stored("PEneurological");
        p.txtNeurological->setPlainText(QStringLiteral("GCS 14 ") + QString::fromLatin1(c.name));
        for (const char* sql : c.saved)
            otherWrites(sql);
        click(p.cmdSaveprofile);
        if (c.named.isEmpty()) {
            EXPECT_TRUE(boxes().texts().isEmpty()) << boxes().texts().join(u'|').toStdString();
            EXPECT_EQ(stored("PEneurological"), p.txtNeurological->toPlainText());
            EXPECT_TRUE(p.txtNeurological->isReadOnly());
        } else {
            EXPECT_EQ(boxes().texts(), QStringList{told(c.named)});
            EXPECT_EQ(stored("PEneurological"), neurological);
            EXPECT_FALSE(p.txtNeurological->isReadOnly());
        }
    }
}

} // namespace
