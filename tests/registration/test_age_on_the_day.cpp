// The age the program shows and prints is the patient's age on that day by the calendar, from the
// birth date the file holds, not the age stored when he was registered: on 1 January 2027 a patient
// born on 1 January 1960, registered at 66, is 67 in his record's header, the patient his slips are
// printed for, the registration window, the schedule sheet and the day's census; a patient without
// a birth date keeps the age stored.
#include "RegistrationFixture.h"

#include "common/frmMessage.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmNurseReport.h"
#include "registration/frmRegister.h"
#include "registration/frmSearch.h"
#include "registration/frmSearchHemoPatients.h"
#include "reports/frmReport.h"
#include "reports/frmReportViewer.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QDateTime kNewYear(QDate(2027, 1, 1), QTime(10, 0));

class AgeOnTheDay : public RunningProgramTest
{
protected:
    void SetUp() override
    {
        // The demo hospital's day is the server's: its registrations of today are of 1 January.
        ServerClock::setFixed(kNewYear);
        RunningProgramTest::SetUp();
        ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
        // Registered at 66 in December; the charge patient's master record and the cash patient's
        // record both hold the birth date.
        Db().Execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = '1960-01-01', Age = '66' WHERE HospNum = '100109'"));
        Db().Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET Age = '66' WHERE HospNum = '100109'"));
        Db().Execute(QStringLiteral(
            "UPDATE HEMODIALYSIS..tbHemoCashPatient SET BirthDate = '1960-01-01', Age = '66' WHERE HospNum = 'C0000004'"));
        // Without a birth date, the age registered is all there is.
        Db().Execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = NULL, Age = '58' WHERE HospNum = '100110'"));
    }
    void TearDown() override
    {
        RunningProgramTest::TearDown();
        ServerClock::reset();
    }
    static void settle() { settleEvents(6, 5); }
    MessageScript& boxes() { return program->boxes(); }

    // The census of the day, as the viewer shows it.
    QString printedCensus()
    {
        boxes().onDialog([](QDialog* dialog) {
            if (auto* dates = qobject_cast<frmReport*>(dialog))
                dates->cmdOption[0]->click();
            return dialog->result();
        });
        main().findChild<QAction*>(QStringLiteral("mnuCensus"))->trigger();
        settle();
        auto* window = main().findChild<QMdiArea*>()->activeSubWindow();
        auto* census = window ? qobject_cast<frmReportViewer*>(window->widget()) : nullptr;
        if (!census) {
            ADD_FAILURE() << "no census shown: " << boxes().texts().join(u'|').toStdString();
            return {};
        }
        const QString text = census->CRViewer1->ReportSource()->plainText();
        window->close();
        settle();
        return text;
    }
};

// The age printed on the census row of an admission: the number before the sex.
QString censusAge(const QString& census, const QString& idNum)
{
    const QRegularExpression row(QRegularExpression::escape(idNum) + QStringLiteral("\\D*?\\s(\\d+)\\s+[MF]\\s"),
                                 QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = row.match(census);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("(no row of %1)").arg(idNum);
}

TEST_F(AgeOnTheDay, TheRecordTheSlipsAndTheRegistrationShowTheAgeOnTheDay)
{
    const struct
    {
        const char* what;
        QString hospNum;
        QString idNum;
        bool cash;
        bool freeLaboratory;  // asked whether his free laboratory examination is taken
        const char* age;
    } cases[] = {
        {"charge out-patient born on 1 January", QStringLiteral("100109"), QStringLiteral("710001"), false, true, "67"},
        {"cash patient born on 1 January", QStringLiteral("C0000004"), QStringLiteral("00000006B"), true, true, "67"},
        {"charge out-patient without a birth date", QStringLiteral("100110"), QStringLiteral("710002"), false, false,
         "58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes().clear();
        if (c.freeLaboratory)
            boxes().answer(vbNo);
        openFromHemoList(*program, c.hospNum, c.idNum);
        ClinicalRecordWindow* record = nullptr;
        if (c.cash && frmCashFinal::Loaded())
            record = &frmCashFinal::Get();
        else if (!c.cash && frmFinal::Loaded())
            record = &frmFinal::Get();
        ASSERT_NE(record, nullptr) << boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(record->txtAge->text(), QString::fromLatin1(c.age)) << "the header";
        // A charge patient's slips print the record's own patient; a cash patient's, the header.
        if (!c.cash)
            EXPECT_EQ(record->patient().Age, QString::fromLatin1(c.age)) << "the patient the slips print";
        record->close();
        settle();
    }

    // Register Patient > Out Patient, his visit of the day picked, Edit Record: the age box.
    boxes().clear();
    main().mnuOut->trigger();
    settle();
    frmSearch& search = frmSearch::Get();
    RegistrationTest::type(search.txtSearch[1], QStringLiteral("100109"));
    QTest::mouseClick(search.Command1[0], Qt::LeftButton);
    settle();
    int row = 0;
    for (int r = 1; r < search.MSHFlexList->Rows() && !row; ++r)
        if (search.MSHFlexList->TextMatrix(r, 2) == QLatin1String("710001"))
            row = r;
    ASSERT_GT(row, 0);
    boxes().onDialog([](QDialog* d) {
        if (auto* question = qobject_cast<frmMessage*>(d))
            QTest::mouseClick(question->cmdEdit, Qt::LeftButton);
        return d->result();
    });
    QString registrationAge;
    onNextWindow<frmRegister>(boxes(), [&](frmRegister& w) {
        registrationAge = w.txtBirth[1]->text();
        w.cmdOptions->click();
    });
    GridClicks::click(search.MSHFlexList, row);
    GridClicks::doubleClick(search.MSHFlexList, row);
    settle();
    EXPECT_TRUE(boxes().dialogs().contains(QStringLiteral("frmMessage"))) << "Edit Record was offered";
    EXPECT_EQ(registrationAge, QStringLiteral("67")) << "the registration's age box";
    search.close();
    settle();
}

TEST_F(AgeOnTheDay, TheScheduleSheetAndTheCensusShowTheAgeOnTheDay)
{
    for (const QString& hospNum : {QStringLiteral("100109"), QStringLiteral("C0000004")}) {
        SCOPED_TRACE(hospNum.toStdString());
        QString age;
        onNextWindow<frmNurseReport>(boxes(), [&](frmNurseReport& sheet) {
            boxes().onDialog([&](QDialog* dialog) {
                auto* list = qobject_cast<frmSearchHemoPatients*>(dialog);
                EXPECT_NE(list, nullptr);
                if (list) {
                    list->Command1[0]->click();
                    const int row = GridClicks::rowOf(list->MSHFlexList, hospNum);
                    EXPECT_GT(row, 0);
                    if (row > 0) {
                        GridClicks::click(list->MSHFlexList, row);
                        GridClicks::doubleClick(list->MSHFlexList, row);
                    }
                }
                return dialog->result();
            });
            sheet.txtPatient->setFocus();
            QTest::keyClick(sheet.txtPatient, Qt::Key_Return);
            age = sheet.txtAge->text();
            sheet.reject();
        });
        main().mnuPatientSchedule->trigger();
        settle();
        EXPECT_EQ(age, QStringLiteral("67")) << boxes().texts().join(u'|').toStdString();
    }

    const QString census = printedCensus();
    EXPECT_EQ(censusAge(census, QStringLiteral("710001")), QStringLiteral("67")) << census.toStdString();
    EXPECT_EQ(censusAge(census, QStringLiteral("00000006B")), QStringLiteral("67")) << census.toStdString();
    EXPECT_EQ(censusAge(census, QStringLiteral("710002")), QStringLiteral("58")) << census.toStdString();
}

} // namespace
