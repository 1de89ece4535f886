// The registration windows in the program as it starts, on the demo hospital, reached from the main
// window's Register Patient > Out Patient as the clerk reaches them: a registration edited keeps the day and time it
// was made, a birth date after today is refused, and the age is the patient's age by the calendar.
#include "RegistrationFixture.h"

#include "base/DateText.h"
#include "common/frmMessage.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "registration/GridClicks.h"
#include "registration/frmCashPatient.h"
#include "registration/frmCashRegister.h"
#include "registration/frmRegister.h"
#include "registration/frmSearch.h"
#include "record/frmFinal.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const char* const kCountRegistrationRows =
    "SELECT (SELECT COUNT(*) FROM PATIENT_DATA..tbMaster) || '/' || (SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoCashPatient)"
    " || '/' || (SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster)";

class RegistrationInProgram : public RunningProgramTest
{
protected:
    void TearDown() override
    {
        ServerClock::reset();
        RunningProgramTest::TearDown();
    }

    static void settle() { settleEvents(6, 5); }
    MessageScript& boxes() { return program->boxes(); }
    static QString scalar(const QString& sql, const QVariantList& values = {})
    {
        Recordset rs = Db().OpenRecordset(sql, values);
        return rs.eof() ? QString() : rs.text(0);
    }

    // Register Patient > Out Patient, then the registration search's link to the charge window (0)
    // or the cash window (1); `act` works in the window while it is up.
    template <typename W>
    void register_(int link, std::function<void(W&)> act)
    {
        main().mnuOut->trigger();
        settle();
        onNextWindow<W>(boxes(), std::move(act));
        frmSearch::Get().lblProcedures[size_t(link)]->click();
        settle();
    }
    // Edit Record in the registered patient's question.
    void editRecord() { answerQuestion(&frmMessage::cmdEdit); }
    // The registered patient's question answered with one of its buttons.
    void answerQuestion(QPushButton* frmMessage::*button)
    {
        boxes().onDialog([button](QDialog* d) {
            auto* question = qobject_cast<frmMessage*>(d);
            EXPECT_NE(question, nullptr);
            if (question)
                QTest::mouseClick(question->*button, Qt::LeftButton);
            return d->result();
        });
    }
    // A new patient typed into the empty window as the clerk types one, then saved.
    static void typeNewPatientAndSave(RegistrationWindow& w, const QString& firstName)
    {
        auto typeIn = [](QWidget* box, const QString& text, bool enter) {
            RegistrationTest::type(box, text);
            if (enter)
                RegistrationTest::enter(box);
        };
        typeIn(w.txtName[0], QStringLiteral("MAGSAYSAY"), false);
        typeIn(w.txtName[1], firstName, false);
        typeIn(w.txtName[2], QStringLiteral("DEL ROSARIO"), false);
        typeIn(w.mskBirthDate, QStringLiteral("04121961"), true);
        typeIn(w.txtTown, QStringLiteral("3100"), true);
        typeIn(w.txtNationality, QStringLiteral("01"), true);
        typeIn(w.txtCivil, QStringLiteral("M"), true);
        typeIn(w.txtChief, QStringLiteral("FOR INITIAL HD"), false);
        QTest::mouseClick(w.optClass[0], Qt::LeftButton);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    }
    // The registration row of a first name, its fields a slash apart.
    static QString registrationOf(const QString& firstName, const QString& fields)
    {
        return scalar(QStringLiteral("SELECT ") + fields +
                          QStringLiteral(" FROM HEMODIALYSIS..tbHemoMaster h JOIN PATIENT_DATA..tbMaster m"
                                         " ON m.HospNum = h.HospNum WHERE m.FirstName = ?"),
                      {firstName});
    }
};

// A registration made two days ago, edited and saved with nothing changed: the pickers showed the
// day and time it was made, to the second, and the file keeps them; the census of that day keeps
// the patient.
TEST_F(RegistrationInProgram, EditRecordWithNothingChangedKeepsTheStoredDateAndTime)
{
    const QDate today = ServerClock::now().date();
    const QDateTime made(today.addDays(-2), QTime(9, 15, 27));
    const struct
    {
        const char* window;
        QString hospNum;
        QString idNum;
    } cases[] = {
        // A confined charge patient found by name in the master file.
        {"charge", QStringLiteral("100103"), QStringLiteral("512003")},
        // A cash patient picked from the cash patients.
        {"cash", QStringLiteral("C0000003"), QStringLiteral("00000005B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        Db().Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoMaster SET AdmDate = ? WHERE HospNum = ? AND IDNum = ?"),
                     {made.toString(DateText::kStorageFormat), c.hospNum, c.idNum});
        QDateTime shown;
        auto editAndSave = [&](RegistrationWindow& w) {
            EXPECT_EQ(w.txtHospital[2]->text(), c.idNum);
            shown = QDateTime(w.dtpDateRegister[0]->date(), w.dtpDateRegister[1]->time());
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            EXPECT_TRUE(w.Unloaded()) << boxes().texts().join(u'|').toStdString();
        };
        if (std::string(c.window) == "charge") {
            register_<frmRegister>(0, [&](frmRegister& w) {
                w.txtName[0]->setText(QStringLiteral("GARCIA"));
                w.txtName[1]->setText(QStringLiteral("EDUARDO"));
                w.txtName[2]->setText(QStringLiteral("PANGILINAN"));
                boxes().onDialog(RegistrationTest::pickFromIndex(c.hospNum));
                editRecord();
                QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
                editAndSave(w);
            });
        } else {
            register_<frmCashRegister>(1, [&](frmCashRegister& w) {
                boxes().onDialog([&c](QDialog* d) {
                    auto* picker = qobject_cast<frmCashPatient*>(d);
                    EXPECT_NE(picker, nullptr);
                    if (picker) {
                        picker->show();
                        GridClicks::doubleClick(picker->MSHFlexList, GridClicks::rowOf(picker->MSHFlexList, c.hospNum));
                    }
                    return d->result();
                });
                editRecord();
                QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
                editAndSave(w);
            });
        }
        EXPECT_TRUE(boxes().dialogs().contains(QStringLiteral("frmMessage"))) << "Edit Record was offered";
        EXPECT_EQ(shown, made) << "the pickers show the registration's own moment";
        EXPECT_EQ(scalar(QStringLiteral("SELECT AdmDate FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = ? AND IDNum = ?"),
                         {c.hospNum, c.idNum}),
                  made.toString(DateText::kStorageFormat));
        boxes().clear();
        frmSearch::Get().close();
        settle();
    }
}

// A birth date after the server's day: the save says so, stores nothing in any of the three
// tables, and the window keeps the entries for the clerk to mend; the date mended, the save goes.
TEST_F(RegistrationInProgram, ABirthDateAfterTodayStoresNothingAndShowsTheBox)
{
    const QString before = scalar(QString::fromLatin1(kCountRegistrationRows));
    for (const int link : {0, 1}) {
        SCOPED_TRACE(link == 0 ? "charge window" : "cash window");
        auto fillAndSave = [&](RegistrationWindow& w) {
            auto typeIn = [](QWidget* box, const QString& text, bool enter) {
                RegistrationTest::type(box, text);
                if (enter)
                    RegistrationTest::enter(box);
            };
            typeIn(w.txtName[0], QStringLiteral("SALAZAR"), false);
            typeIn(w.txtName[1], QStringLiteral("NENITA"), false);
            typeIn(w.txtName[2], QStringLiteral("LOPEZ"), false);
            typeIn(w.mskBirthDate, DateText::shortDate(ServerClock::now().date().addYears(3)), true);
            EXPECT_TRUE(w.txtBirth[1]->text().isEmpty()) << "no age for a birth to come";
            typeIn(w.txtTown, QStringLiteral("3100"), true);
            typeIn(w.txtNationality, QStringLiteral("01"), true);
            typeIn(w.txtCivil, QStringLiteral("S"), true);
            typeIn(w.txtChief, QStringLiteral("FOR MAINTENANCE HD"), false);
            boxes().clear();
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            ASSERT_EQ(boxes().boxes().size(), 1u) << boxes().texts().join(u'|').toStdString();
            EXPECT_EQ(boxes().last().text, QStringLiteral("Birth Date can't be after today!"));
            EXPECT_EQ(boxes().last().title, QStringLiteral("Message"));
            EXPECT_EQ(boxes().last().buttons(), int(vbOKOnly));
            EXPECT_FALSE(w.Unloaded());
            EXPECT_TRUE(w.mskBirthDate->hasFocus()) << "the keyboard on the date to mend";
            EXPECT_EQ(scalar(QString::fromLatin1(kCountRegistrationRows)), before) << "nothing stored";
            w.cmdOptions->click();
        };
        if (link == 0)
            register_<frmRegister>(link, [&](frmRegister& w) { fillAndSave(w); });
        else
            register_<frmCashRegister>(link, [&](frmCashRegister& w) { fillAndSave(w); });
        frmSearch::Get().close();
        settle();
    }
}

// The age Enter gives in the birth-date box: whole years by the calendar on the server's day, one
// more on the birthday itself; one born on 29 February has his birthday on 1 March of a year
// without one.
TEST_F(RegistrationInProgram, TheAgeIsTheAgeByTheCalendarOnTheServersDay)
{
    const struct
    {
        const char* what;
        QDate born;
        QDate serverDay;
        const char* age;
    } cases[] = {
        {"the day before the birthday", QDate(1960, 1, 1), QDate(2026, 12, 31), "66"},
        {"on the birthday", QDate(1960, 1, 1), QDate(2027, 1, 1), "67"},
        {"a week before the birthday", QDate(1950, 12, 21), QDate(2026, 12, 14), "75"},
        {"29 February, on 28 February of a common year", QDate(1960, 2, 29), QDate(2027, 2, 28), "66"},
        {"29 February, on 1 March of a common year", QDate(1960, 2, 29), QDate(2027, 3, 1), "67"},
        {"29 February, on 28 February of a leap year", QDate(1960, 2, 29), QDate(2028, 2, 28), "67"},
        {"29 February, on 29 February", QDate(1960, 2, 29), QDate(2028, 2, 29), "68"},
        {"born today", QDate(2026, 12, 14), QDate(2026, 12, 14), "0"},
    };
    register_<frmRegister>(0, [&](frmRegister& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ServerClock::setFixed(QDateTime(c.serverDay, QTime(10, 0)));
            w.txtBirth[1]->clear();
            w.mskBirthDate->clear();
            w.mskBirthDate->setFocus();
            QTest::keyClicks(w.mskBirthDate, DateText::shortDate(c.born));
            QTest::keyClick(w.mskBirthDate, Qt::Key_Return);
            EXPECT_EQ(w.txtBirth[1]->text(), QString::fromLatin1(c.age));
        }
        w.cmdOptions->click();
    });
    EXPECT_TRUE(boxes().boxes().empty()) << boxes().texts().join(u'|').toStdString();
}

// Register Patient > In Patient, a confined patient picked, Edit Record, Save; then New Patient
// reloads him and asks, the clerk answers Exit and types a new patient: she is registered as the
// out-patient of the unit's own admission the window registers, not as the in-patient picked
// before, with the class she was given, and her record opens from the Hemo Patient List.
TEST_F(RegistrationInProgram, ANewPatientAfterAnInPatientsPickIsRegisteredAsAnOutPatient)
{
    main().mnuIn->trigger();
    settle();
    frmSearch& search = frmSearch::Get();
    RegistrationTest::type(search.txtSearch[1], QStringLiteral("100103"));
    QTest::mouseClick(search.Command1[0], Qt::LeftButton);
    settle();
    const int row = GridClicks::rowOf(search.MSHFlexList, QStringLiteral("100103"));
    ASSERT_GT(row, 0);
    editRecord();
    onNextWindow<frmRegister>(boxes(), [&](frmRegister& w) {
        EXPECT_EQ(w.txtHospital[2]->text(), QStringLiteral("512003"));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        EXPECT_TRUE(w.Unloaded()) << boxes().texts().join(u'|').toStdString();
    });
    GridClicks::click(search.MSHFlexList, row);
    GridClicks::doubleClick(search.MSHFlexList, row);
    settle();
    EXPECT_EQ(registrationOf(QStringLiteral("EDUARDO"), QStringLiteral("h.PatientType")), QStringLiteral("I"));
    search.close();
    settle();
    boxes().clear();

    answerQuestion(&frmMessage::cmdCancel);
    onNextWindow<frmRegister>(boxes(), [&](frmRegister& w) {
        EXPECT_TRUE(w.txtName[0]->text().isEmpty()) << "Exit emptied the window";
        EXPECT_TRUE(w.pctClass->isVisibleTo(&w)) << "a new patient's class is chosen here";
        typeNewPatientAndSave(w, QStringLiteral("CORAZON"));
        EXPECT_TRUE(w.Unloaded()) << boxes().texts().join(u'|').toStdString();
    });
    main().mnuNew->trigger();
    settle();
    EXPECT_TRUE(boxes().dialogs().contains(QStringLiteral("frmMessage"))) << "the in-patient was reloaded and asked about";
    const QString stored = registrationOf(QStringLiteral("CORAZON"),
                                          QStringLiteral("h.HospNum || '/' || h.IDNum || '/' || h.PatientType || '/' || "
                                                         "h.Classification || '/' || h.TypeOfPatient"));
    const QStringList fields = stored.split(u'/');
    ASSERT_EQ(fields.size(), 5) << stored.toStdString();
    EXPECT_TRUE(fields[1].endsWith(u'B')) << "the unit's own admission";
    EXPECT_EQ(fields.mid(2).join(u'/'), QStringLiteral("O/P/N"));

    boxes().clear();
    openFromHemoList(*program, fields[0], fields[1]);
    EXPECT_FALSE(boxes().texts().contains(QStringLiteral("No Records Found!")));
    ASSERT_TRUE(frmFinal::Loaded()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(frmFinal::Get().txtId->text(), fields[1]);
}

// A patient registered through New Patient as a new pay patient, edited the next day: Edit Record
// shows his class and his New/Old as the file holds them, and a save with only the street changed
// keeps them; a class the clerk changes is stored as changed. A new cash patient's edit keeps them
// as well.
TEST_F(RegistrationInProgram, EditRecordKeepsTheStoredClassAndNewOld)
{
    onNextWindow<frmRegister>(boxes(), [&](frmRegister& w) {
        typeNewPatientAndSave(w, QStringLiteral("TERESITA"));
        EXPECT_TRUE(w.Unloaded()) << boxes().texts().join(u'|').toStdString();
    });
    main().mnuNew->trigger();
    settle();
    const QString fields = QStringLiteral("h.Classification || '/' || h.TypeOfPatient || '/' || h.AccountType");
    ASSERT_EQ(registrationOf(QStringLiteral("TERESITA"), fields), QStringLiteral("P/N/P"));
    // The next day, by a search of her name in the master file.
    ServerClock::setFixed(ServerClock::now().addDays(1));
    const struct
    {
        const char* what;
        int classClicked;  // -1 none
        const char* stored;
    } cases[] = {
        {"the street changed", -1, "P/N/P"},
        {"the class changed to Service", 1, "S/N/P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes().clear();
        register_<frmRegister>(0, [&](frmRegister& w) {
            w.txtName[0]->setText(QStringLiteral("MAGSAYSAY"));
            w.txtName[1]->setText(QStringLiteral("TERESITA"));
            w.txtName[2]->setText(QStringLiteral("DEL ROSARIO"));
            const QString hospNum = scalar(
                QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE FirstName = 'TERESITA'"));
            boxes().onDialog(RegistrationTest::pickFromIndex(hospNum));
            editRecord();
            QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
            EXPECT_TRUE(w.optClass[0]->isChecked()) << "the stored class shown: Pay";
            EXPECT_TRUE(w.optType[1]->isChecked()) << "New, as stored";
            w.txtStreet->setText(QStringLiteral("7 Mabini St."));
            if (c.classClicked >= 0)
                w.optClass[size_t(c.classClicked)]->click();
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            EXPECT_TRUE(w.Unloaded()) << boxes().texts().join(u'|').toStdString();
        });
        EXPECT_TRUE(boxes().dialogs().contains(QStringLiteral("frmMessage"))) << "Edit Record was offered";
        EXPECT_EQ(registrationOf(QStringLiteral("TERESITA"), fields), QString::fromLatin1(c.stored));
        frmSearch::Get().close();
        settle();
    }

    // A cash patient registered as a new pay patient under the unit's admission, edited so.
    const QString cashFields = QStringLiteral(
        "SELECT Classification || '/' || TypeOfPatient FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = 'C0000003' "
        "AND IDNum = '00000005B'");
    ASSERT_EQ(scalar(cashFields), QStringLiteral("P/N"));
    boxes().clear();
    register_<frmCashRegister>(1, [&](frmCashRegister& w) {
        boxes().onDialog([](QDialog* d) {
            auto* picker = qobject_cast<frmCashPatient*>(d);
            EXPECT_NE(picker, nullptr);
            if (picker) {
                picker->show();
                GridClicks::doubleClick(picker->MSHFlexList,
                                        GridClicks::rowOf(picker->MSHFlexList, QStringLiteral("C0000003")));
            }
            return d->result();
        });
        editRecord();
        QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
        EXPECT_TRUE(w.optClass[0]->isChecked()) << "Pay, as stored";
        EXPECT_TRUE(w.optType[1]->isChecked()) << "New, as stored";
        w.txtStreet->setText(QStringLiteral("7 Mabini St."));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        EXPECT_TRUE(w.Unloaded()) << boxes().texts().join(u'|').toStdString();
    });
    EXPECT_TRUE(boxes().dialogs().contains(QStringLiteral("frmMessage"))) << "Edit Record was offered";
    EXPECT_EQ(scalar(cashFields), QStringLiteral("P/N"));
}

} // namespace
