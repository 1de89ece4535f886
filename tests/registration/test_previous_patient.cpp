#include "registration/GridClicks.h"

#include "charging/frmInquireCharges.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/DatePicker.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "support/ProcedureStandIn.h"
#include "registration/frmPreviousPatient.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Yesterday's registrations of a charge out-patient, a charge in-patient and a cash patient, and
// one of today that the list of previous patients does not reach.
const char* kFixture = R"sql(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, RoomRate) VALUES ('PW-201', 'B', 150000);
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age, ZipCode, AccountNum) VALUES
    ('H100', 'SANTOS', 'ROGELIO', 'MAGBANUA', 'M', '65', '3100', 'H100'),
    ('H200', 'REYES', 'LUZ', 'CORPUZ', 'F', '68', '3100', 'H200');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, PatientClass) VALUES
    ('I100', 'H100', '2026-12-10 10:30:00', 'PW-201', 'H100', 'S');
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum) VALUES
    ('O200', 'H200', '2026-12-13 07:10:00', 'H200');
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, ZipCode, Age, Sex, AdmDate) VALUES
    ('C001', 'PANGANIBAN', 'LORENZO', 'DAVID', '3100', '64', 'M', '2026-06-01 07:30:00');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType, Classification) VALUES
    ('00000001', 'H100', 'I100', '2026-12-13 09:00:00', 'H', 'I', 'S'),
    ('00000002', 'H200', 'O200', '2026-12-13 08:50:00', 'H', 'O', 'P  '),
    ('00000003', 'C001', '00000001B', '2026-12-13 08:30:00', 'C', 'O', ''),
    ('00000004', 'H200', 'O201', '2026-12-14 08:00:00', 'H', 'O', 'P');
)sql";

struct PreviousPatientTest : ::testing::Test
{
    ProgramSession session{QString::fromLatin1(kFixture)};
    std::optional<ProgramComponents> components;
    std::vector<QVariantList> searches;
    // The charges of a registration, as the charging procedures will list them.
    ProcedureStandIn charges{"HEMODIALYSIS..List_All_HemoCharges", {"@HospNum", "@IDNum", "@DeptCode"},
                             [](Connection&, const QVariantList& v) {
                                 return Recordset::fromRows(
                                     {"DeptID", "ItemID", "Description", "Qty", "Amount", "Reference#", "TransDate"},
                                     {{"DI", "HD1", "HEMODIALYSIS", "1", "2600.00", "A" + v[1].toString(), ""}});
                             },
                             false};

    PreviousPatientTest()
    {
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        components.emplace();
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind == TraceEntry::Kind::Procedure && e.text.contains(QStringLiteral("sp_ListPrevious_HemoPatient")))
                searches.push_back(e.values);
        });
    }
    ~PreviousPatientTest() override
    {
        frmInquireCharges::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServerTrace::clearHook();
        ServerClock::reset();
    }

    // "Search Hemo Patient" on the inquiry, with `inList` run in the previous patients list.
    void searchFromInquiry(std::function<void(frmPreviousPatient&)> inList)
    {
        session.boxes().onDialog([inList](QDialog* dialog) {
            auto* list = qobject_cast<frmPreviousPatient*>(dialog);
            EXPECT_NE(list, nullptr);
            if (list) {
                list->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
                inList(*list);
            }
            return dialog->result();
        });
        QTest::mouseClick(frmInquireCharges::Get().cmdOption[0], Qt::LeftButton);
    }
    static QStringList nameLabels()
    {
        QStringList texts;
        for (int i = 6; i <= 11; ++i)
            texts << frmInquireCharges::Get().lblName[i]->text();
        return texts;
    }
};

TEST_F(PreviousPatientTest, OpensAtTheDayBeforeTheServersDateAndSearchesWhenAsked)
{
    searchFromInquiry([this](frmPreviousPatient& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Hemodialysis Patient (Previous)"));
        EXPECT_EQ(list.dtpDateRegistered->date(), QDate(2026, 12, 13));
        EXPECT_EQ(list.dtpDateRegistered->maximumDate(), QDate(2026, 12, 13));
        EXPECT_FALSE(list.MSHFlexList->isEnabled());
        EXPECT_EQ(list.MSHFlexList->Cols(), 11);
        EXPECT_TRUE(searches.empty());
        list.Command1[0]->click();
        ASSERT_EQ(searches.size(), 1u);
        EXPECT_EQ(searches[0], (QVariantList{QString(), QString(), QString(), QStringLiteral("12/13/2026")}));
        EXPECT_EQ(list.MSHFlexList->Rows(), 4) << "yesterday's three registrations";
        EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("1  out of  3"));
    });
    EXPECT_TRUE(frmInquireCharges::Get().lblName[12]->text().isEmpty()) << "closed without a pick";
}

// A program started before midnight: the previous patients end at the day before the server's day
// as its clock reads when the nurse searches, and so reach the registrations of the evening before.
TEST_F(PreviousPatientTest, PastMidnightTheListEndsTheDayBeforeTheNewDay)
{
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 50)));
    Get_ServerDate();
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(0, 10)));
    searchFromInquiry([this](frmPreviousPatient& list) {
        EXPECT_EQ(list.dtpDateRegistered->date(), QDate(2026, 12, 14));
        EXPECT_EQ(list.dtpDateRegistered->maximumDate(), QDate(2026, 12, 14));
        list.Command1[0]->click();
        ASSERT_EQ(searches.size(), 1u);
        EXPECT_EQ(searches[0].value(3), QStringLiteral("12/14/2026"));
        EXPECT_EQ(list.MSHFlexList->Rows(), 2) << "the one registration of the evening before";
        EXPECT_EQ(GridClicks::rowOf(list.MSHFlexList, QStringLiteral("H200")), 1);
    });
}

// The list by name finds a registration by its patient's name as it stands: the master file's, else
// the unit's cash record's, whichever program wrote or changed them after the registration.
TEST_F(PreviousPatientTest, ByNameARegistrationFollowsItsPatientsNameAsTheRecordsChange)
{
    const struct
    {
        const char* change;  // what another program writes first
        const char* name;    // typed into the last name box
        QStringList listed;  // the hospital numbers listed, in the list's order
    } steps[] = {
        {"", "SANT", {"H100"}},
        {"", "pang", {"C001"}},
        {"UPDATE PATIENT_DATA..tbMaster SET LastName = 'PANGILINAN' WHERE HospNum = 'H100'", "SANT", {}},
        {"", "PANG", {"H100", "C001"}},
        {"INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
         "VALUES ('C001', 'REYNOSO', 'LORENZO', 'DAVID')", "PANG", {"H100"}},
        {"", "REY", {"H200", "C001"}},
        {"DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'C001'", "REY", {"H200"}},
        {"UPDATE HEMODIALYSIS..tbHemoCashPatient SET LastName = 'SANTIAGO' WHERE HospNum = 'C001'", "SANT", {"C001"}},
        {"UPDATE HEMODIALYSIS..tbHemoMaster SET HospNum = 'H200' WHERE HemoNum = '00000003'", "SANT", {}},
        {"", "REYES", {"H200", "H200"}},
        {"UPDATE HEMODIALYSIS..tbHemoMaster SET AdmDate = '2026-12-14 07:00:00' WHERE HemoNum = '00000002'", "REYES",
         {"H200"}},
        {"DELETE FROM HEMODIALYSIS..tbHemoMaster WHERE HemoNum = '00000003'", "REYES", {}},
    };
    searchFromInquiry([&](frmPreviousPatient& list) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.change) + " / " + step.name);
            if (*step.change)
                Db().exec(QString::fromLatin1(step.change));
            list.txtSearch[0]->setText(QString::fromLatin1(step.name));
            list.Command1[0]->click();
            QStringList listed;
            for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
                if (!list.MSHFlexList->TextMatrix(r, 1).isEmpty())
                    listed << list.MSHFlexList->TextMatrix(r, 1);
            EXPECT_EQ(listed, step.listed);
        }
    });
}

// Each click starts the inquiry's patient labels afresh, whatever kind of patient came before.
TEST_F(PreviousPatientTest, TheInquirysLabelsShowOnlyTheLastClickedPatient)
{
    const QStringList cash{"PANGANIBAN", "LORENZO", "DAVID", "", "", "CASH"};
    const QStringList outPatient{"REYES", "LUZ", "CORPUZ", "OPD", "HEMODIALYSIS/OPD", "H200"};
    const QStringList inPatient{"SANTOS", "ROGELIO", "MAGBANUA", "PW-201", "", "H100"};
    struct Case { const char* name; const char* first; const char* second; QStringList labels; };
    const Case cases[] = {
        {"a cash click, then a charge out-patient", "C001", "H200", outPatient},
        {"a cash click, then a charge in-patient", "C001", "H100", inPatient},
        {"a charge out-patient, then a cash click", "H200", "C001", cash},
    };
    for (const Case& c : cases) {
        searchFromInquiry([&](frmPreviousPatient& list) {
            list.Command1[0]->click();
            GridClicks::click(list.MSHFlexList, GridClicks::rowOf(list.MSHFlexList, QString::fromLatin1(c.first)));
            GridClicks::click(list.MSHFlexList, GridClicks::rowOf(list.MSHFlexList, QString::fromLatin1(c.second)));
            EXPECT_EQ(nameLabels(), c.labels) << c.name;
        });
    }
    EXPECT_EQ(CurrentPatient.CurrentAge, QStringLiteral("64")) << "the cash branch takes age and sex";
    EXPECT_EQ(CurrentPatient.CurrentSex, QStringLiteral("M"));
}

TEST_F(PreviousPatientTest, ADoubleClickCompletesTheInquiryWhichThenLoadsTheCharges)
{
    searchFromInquiry([](frmPreviousPatient& list) {
        list.Command1[0]->click();
        const int row = GridClicks::rowOf(list.MSHFlexList, QStringLiteral("H200"));
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
    });
    frmInquireCharges& inquiry = frmInquireCharges::Get();
    EXPECT_EQ(inquiry.lblName[12]->text(), QStringLiteral("H200"));
    EXPECT_EQ(inquiry.lblName[13]->text(), QStringLiteral("O200"));
    EXPECT_EQ(inquiry.lblName[14]->text(), QStringLiteral("00000002"));
    EXPECT_EQ(inquiry.dtpChargeDate[0]->date(), QDate(2026, 12, 13));
    EXPECT_EQ(inquiry.dtpChargeDate[1]->time(), QTime(7, 10));
    EXPECT_TRUE(inquiry.optType[0]->isChecked()) << "\"P\" followed by blanks is Pay";
    EXPECT_EQ(CurrentPatient.CurrentOPDStatus, QStringLiteral("H"));
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Neurology]);
    EXPECT_TRUE(CurrentPatient.ReloadResults[ResultTab::Pulmonary]);
    EXPECT_EQ(inquiry.mshflexList->TextMatrix(1, 6), QStringLiteral("AO200")) << "charges of the picked admission";
    EXPECT_TRUE(session.boxes().boxes().empty());
}

// The pick asks every result list but neurology's to load again; neurology's flag keeps what the
// list that opened the record left, raised or not.
TEST_F(PreviousPatientTest, ADoubleClickRaisesEveryReloadFlagButLeavesNeurologysAsItWas)
{
    for (const bool neurology : {true, false}) {
        CurrentPatient.ReloadResults.fill(false);
        CurrentPatient.ReloadResults[ResultTab::Neurology] = neurology;
        searchFromInquiry([](frmPreviousPatient& list) {
            list.Command1[0]->click();
            const int row = GridClicks::rowOf(list.MSHFlexList, QStringLiteral("H100"));
            GridClicks::click(list.MSHFlexList, row);
            GridClicks::doubleClick(list.MSHFlexList, row);
        });
        EXPECT_EQ(frmInquireCharges::Get().lblName[12]->text(), QStringLiteral("H100"));
        for (int tab = 0; tab < ResultTab::Count; ++tab)
            EXPECT_EQ(CurrentPatient.ReloadResults[tab], tab == ResultTab::Neurology ? neurology : true)
                << "tab " << tab << ", neurology flag " << neurology << " before";
    }
}

// What the list by each kind of search returns, row for row, against the plain reading of what it
// lists: at most 500 registrations up to the end of the day, newest first and, at the same moment,
// the higher registration number first. The names share their start, each has a long past, and
// registrations fall at the same moment within a name and across names, so the 500th row falls
// among them.
TEST_F(PreviousPatientTest, EachSearchListsTheNewestFiveHundredRegistrationsUpToTheDayInOrder)
{
    Db().exec(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
        "('H301', 'SANTOS', 'ADELA', 'CRUZ'), ('H302', 'SANTOS', 'BENITO', 'CRUZ'), "
        "('H303', 'SANTIAGO', 'CARLO', 'DIZON'), ('H304', 'SANCHEZ', 'DELIA', 'RAMOS'), "
        "('H305', 'SAMSON', 'ELENA', 'REYES'), ('H306', 'Santos', 'FLOR', 'LIM')"));
    Db().exec(QStringLiteral(
        "INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, AdmDate) "
        "VALUES ('C309', 'SANDOVAL', 'FELIX', 'TAN', '2026-01-01 07:00:00')"));
    // Day i of the year: the first SANTOS every day, the second on even days at the same moment,
    // SANTIAGO at that moment every third day and two hours later otherwise, SANDOVAL (cash) every
    // fifth day, SANCHEZ the first fifty days of an earlier year, SAMSON (another start) every day,
    // and Santos, the first one's name in other letters, every seventh day at the same moment.
    Db().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300), "
        "d(i, at) AS (SELECT i, datetime('2026-01-01 08:00:00', '+' || i || ' days') FROM n) "
        "INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType, Classification) "
        "SELECT printf('S%04d', i), 'H301', printf('OS%04d', i), at, 'H', 'O', 'P' FROM d "
        "UNION ALL SELECT printf('T%04d', i), 'H302', printf('OT%04d', i), at, 'H', 'O', 'S' FROM d WHERE i % 2 = 0 "
        "UNION ALL SELECT printf('G%04d', i), 'H303', printf('OG%04d', i), "
        "  CASE WHEN i % 3 = 0 THEN at ELSE datetime(at, '+2 hours') END, 'H', 'O', 'P' FROM d "
        "UNION ALL SELECT printf('D%04d', i), 'C309', printf('%08dB', i), at, 'C', 'O', '' FROM d WHERE i % 5 = 0 "
        "UNION ALL SELECT printf('Z%04d', i), 'H304', printf('OZ%04d', i), datetime(at, '-3 years'), 'H', 'O', 'P' "
        "  FROM d WHERE i <= 50 "
        "UNION ALL SELECT printf('M%04d', i), 'H305', printf('OM%04d', i), at, 'H', 'O', 'P' FROM d "
        "UNION ALL SELECT printf('L%04d', i), 'H306', printf('OL%04d', i), at, 'H', 'O', 'P' FROM d WHERE i % 7 = 0"));

    // The fixture's confinement and visit ended and billed, so every date column shows something.
    Db().exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-14 09:00:00', "
                             "BillingDate = '2026-12-14 10:00:00' WHERE IDNum = 'I100'"));
    Db().exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatient SET DcrDate = '2026-12-13 12:00:00', "
                             "BillingDate = '2026-12-13 12:30:00' WHERE IDNum = 'O200'"));
    // The registrations as the hemodialysis list's view shows them, read plainly.
    const QString plainly = QStringLiteral(
        "SELECT HospNum, IDNum, PatientName, AdmissionDate, DischargedDate, BillingDate, PatientType, HemoNum, "
        "OPDStatus, Classification FROM HEMODIALYSIS..vwHemoRegistration WHERE %1 AND RegisteredAt < '%2' "
        "ORDER BY RegisteredAt DESC, HemoNum DESC LIMIT 500");
    const struct
    {
        const char* lastName;
        const char* hospNum;
        const char* idNum;
        const char* day;
        const char* where;  // which registrations of the view the search lists
        int rows;
    } searches[] = {
        {"SAN", "", "", "09/30/2026", "LastName LIKE 'SAN%'", 500},
        {"SANT", "", "", "09/30/2026", "LastName LIKE 'SANT%'", 500},
        {"SANC", "", "", "09/30/2026", "LastName LIKE 'SANC%'", 50},
        {"SANDOVAL", "", "", "09/30/2026", "LastName LIKE 'SANDOVAL%'", 54},
        {"SANTOSA", "", "", "09/30/2026", "LastName LIKE 'SANTOSA%'", 0},
        {"S", "", "", "12/13/2026", "LastName LIKE 'S%'", 500},
        {"PAN", "", "", "12/13/2026", "LastName LIKE 'PAN%'", 1},
        {"", "H302", "", "09/30/2026", "HospNum = 'H302'", 136},
        {"", "H301", "", "09/30/2026", "HospNum = 'H301'", 272},
        {"", "H200", "", "12/13/2026", "HospNum = 'H200'", 1},
        {"", "", "OG0012", "09/30/2026", "IDNum = 'OG0012'", 1},
        {"", "", "I100", "12/13/2026", "IDNum = 'I100'", 1},
        {"", "", "", "09/30/2026", "RegisteredAt >= '2026-09-30'", 4},
        {"", "", "", "12/13/2026", "RegisteredAt >= '2026-12-13'", 3},
    };
    auto rowsOf = [](Recordset rs) {
        QStringList rows;
        for (; !rs.eof(); rs.MoveNext()) {
            QStringList fields;
            for (int f = 0; f < rs.FieldCount(); ++f)
                fields << rs.text(f);
            rows << fields.join(u'|');
        }
        return rows;
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(std::string(s.lastName) + "/" + s.hospNum + "/" + s.idNum + " up to " + s.day);
        const QDate day = QDate::fromString(QString::fromLatin1(s.day), QStringLiteral("MM/dd/yyyy"));
        const QStringList expected = rowsOf(Db().query(
            plainly.arg(QString::fromLatin1(s.where), day.addDays(1).toString(Qt::ISODate))));
        const QStringList listed = rowsOf(Db().CallProcedure(
            QStringLiteral("HEMODIALYSIS..sp_ListPrevious_HemoPatient"),
            {QString::fromLatin1(s.lastName), QString::fromLatin1(s.hospNum), QString::fromLatin1(s.idNum),
             QString::fromLatin1(s.day)}));
        EXPECT_EQ(listed.size(), s.rows);
        EXPECT_EQ(listed, expected);
    }
}

} // namespace
