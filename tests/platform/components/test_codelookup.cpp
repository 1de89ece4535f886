/*
 * Runs clsCodeLookup against a small seeded database and checks which record each search fills.
 * SearchListing takes a text and a kind, answers whether something was taken, and leaves the
 * result in the record belonging to that kind, where the tests read it. A full code or a single
 * match is taken straight away, while several matches open a frmPickList. The tests act on that
 * dialog through a handler given to the session beforehand, because the handler runs while
 * SearchListing is still waiting for its answer. The session also lists the dialogs shown, which
 * is how the tests prove that none appeared.
 */
#include "platform/components/clsCodeLookup.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "support/ProgramSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Rates are whole hundredths of a peso, so 35000 reads back as 350.00, and the NULL RateE of L001
// reads back as empty text. Several rows are near twins on purpose: X001 is both an x-ray and an
// ultrasound exam, two towns contain CITY, and two services begin with NEB in different sections.
// Adding a row that shares a beginning with a searched text can turn a single match into a list.
const char* kCodes = R"(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES
    ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA'), ('3105', 'GAPAN CITY', 'NUEVA ECIJA'), ('3119', 'TALAVERA', 'NUEVA ECIJA');
INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Nationality) VALUES ('01', 'FILIPINO'), ('02', 'AMERICAN');
INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('S', 'SINGLE'), ('M', 'MARRIED');
INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('A00101', 'PHILHEALTH'), ('A_1', 'ACME 100%');
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, Status) VALUES
    ('D001', 'REYES', 'ANA', 'A'), ('D002', 'REYNALDO', 'JOSE', 'I'), ('D003', 'OCAMPO', 'LUIS', 'A');
INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES ('01', '500 MG', 'TID'), ('02', '1 AMP', 'OD');
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, Status, RateA, RateB, RateC, RateD, RateE) VALUES
    ('L001', 'COMPLETE BLOOD COUNT', 'H', 'A', 35000, 30000, 25000, 20000, NULL),
    ('L009', 'RETIRED TEST', 'H', 'I', 1, 1, 1, 1, 1);
INSERT INTO BUILD_FILE..tbCoExam (RevenueID, ExamID, Description, Status, RateA, RateB, RateC, RateD, RateE) VALUES
    ('XR', 'X001', 'CHEST PA', 'A', 45000, 40000, 35000, 30000, 25000),
    ('US', 'X001', 'PELVIC ULTRASOUND', 'A', 150000, 140000, 130000, 120000, 110000);
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, Status, RateA, RateB, RateC, RateD, RateE) VALUES
    ('RS01', 'NEBULIZATION', 'RS', 'A', 30000, 25000, 20000, 15000, 10000),
    ('DI01', 'NEBULIZER RENTAL', 'DI', 'A', 5000, 5000, 5000, 5000, 5000);
)";

// Gives each test its own seeded session and a lookup already in search mode and connected, so no
// record is carried over from another test.
struct CodeLookUp : ::testing::Test
{
    // Must stay above the lookup: members are built in this order and destroyed in reverse, so the
    // database is there before the constructor passes its address on and outlasts the object that
    // was given it.
    ProgramSession session{QString::fromLatin1(kCodes)};
    clsCodeLookup lookup;
    CodeLookUp()
    {
        lookup.setSearchMode(true);
        lookup.Initialize_Classes();
        lookup.setConnection(&Db());
    }
};

TEST_F(CodeLookUp, AFullCodeOrASingleMatchIsTakenWithoutTheList)
{
    struct Case
    {
        const char* name;
        QString text;
        int kind;
        // Reads back the record that this kind fills, joined with bars so that one comparison
        // covers the code and its names together.
        std::function<QString(const clsCodeLookup&)> read;
    };
    const Case cases[] = {
        {"town code", "3105", clsCodeLookup::Address, [](const clsCodeLookup& l) { return l.AddressRecord.ResultCode + u'|' + l.AddressRecord.Town + u'|' + l.AddressRecord.Province; }},
        {"town name start", "tala", clsCodeLookup::Address, [](const clsCodeLookup& l) { return l.AddressRecord.ResultCode + u'|' + l.AddressRecord.Town + u'|' + l.AddressRecord.Province; }},
        {"nationality name", "FIL", clsCodeLookup::Nationality, [](const clsCodeLookup& l) { return l.NationalityRecord.ResultCode + u'|' + l.NationalityRecord.Nationality; }},
        {"civil status code", "m", clsCodeLookup::CivilStatus, [](const clsCodeLookup& l) { return l.CivilStatusRecord.ResultCode + u'|' + l.CivilStatusRecord.CivilStatus; }},
        {"company's wildcards as themselves", "ACME 100%", clsCodeLookup::Company, [](const clsCodeLookup& l) { return l.CompanyRecord.AccountNumber + u'|' + l.CompanyRecord.CompanyName; }},
        // "REY" would match two doctors, but the retired one is never offered.
        {"doctor in practice by last name", "rey", clsCodeLookup::Doctor, [](const clsCodeLookup& l) { return l.DoctorRecord.ResultCode + u'|' + l.DoctorRecord.LastName + u'|' + l.DoctorRecord.FirstName; }},
        {"dosage by its text", "1 A", clsCodeLookup::Dosage, [](const clsCodeLookup& l) { return l.DosageRecord.ResultCode + u'|' + l.DosageRecord.Dosage + u'|' + l.DosageRecord.Frequency; }},
    };
    // Paired with the cases by index only, so a case added, removed or moved above needs the same
    // change here.
    const QStringList expected = {"3105|GAPAN CITY|NUEVA ECIJA", "3119|TALAVERA|NUEVA ECIJA", "01|FILIPINO", "M|MARRIED",
                                  "A_1|ACME 100%", "D001|REYES|ANA", "02|1 AMP|OD"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(lookup.SearchListing(cases[i].text, cases[i].kind));
        EXPECT_EQ(cases[i].read(lookup), expected[int(i)]);
    }
    // Checked before the failing searches below, so it speaks for the seven single matches alone.
    EXPECT_TRUE(session.boxes().dialogs().isEmpty());
    // A text without a match, a kind that does not exist and the code of an inactive doctor all
    // answer false; even a full code does not get round the status.
    EXPECT_FALSE(lookup.SearchListing(QStringLiteral("ZZ"), clsCodeLookup::Nationality));
    EXPECT_FALSE(lookup.SearchListing(QStringLiteral("3100"), 99));
    EXPECT_FALSE(lookup.SearchListing(QStringLiteral("D002"), clsCodeLookup::Doctor)) << "a retired doctor's code";
}

TEST_F(CodeLookUp, SeveralMatchesAreOfferedInTheListAndACancelTakesNothing)
{
    // Has to be set before SearchListing, which returns only after this handler has closed the
    // dialog. Row 0 is the heading, so the two cities make three rows, and row 2 is the second of
    // them, GAPAN CITY with code 3105.
    session.boxes().onDialog([](QDialog* d) {
        auto* pick = qobject_cast<frmPickList*>(d);
        EXPECT_EQ(pick->txtSearch->text(), QStringLiteral("CITY"));
        EXPECT_EQ(pick->mshflexList->Rows(), 3);  // the two cities, by a later word of their names
        pick->mshflexList->setRow(2);
        pick->cmdOK->click();
        return d->result();
    });
    ASSERT_TRUE(lookup.SearchListing(QStringLiteral("CITY"), clsCodeLookup::Address));
    EXPECT_EQ(lookup.AddressRecord.ResultCode, QStringLiteral("3105"));

    // An empty text matches both nationalities and so opens the list; rejecting it makes the
    // search answer false. That is the second dialog of this test, after the one for CITY.
    session.boxes().onDialog([](QDialog*) { return int(QDialog::Rejected); });
    EXPECT_FALSE(lookup.SearchListing(QString(), clsCodeLookup::Nationality));
    EXPECT_EQ(session.boxes().dialogs().size(), 2);
    // Outside search mode the same empty text answers false without a dialog, so the count stays
    // at two.
    lookup.setSearchMode(false);
    EXPECT_FALSE(lookup.SearchListing(QString(), clsCodeLookup::Nationality));
    EXPECT_EQ(session.boxes().dialogs().size(), 2);
}

// The nurse types the start of a name, sees the rows, and moves to hers with the arrow keys from
// the search box before Enter: the row she moved to is the one taken.
TEST_F(CodeLookUp, TheArrowKeysFromTheSearchBoxChooseTheRowEnterTakes)
{
    // The list holds 3100 and then 3105, with the first already current, so Enter alone takes
    // 3100. Three Downs stop at 3105 instead of wrapping round or leaving the list, and Page Down
    // ends on the last row too.
    const struct
    {
        const char* name;
        std::vector<Qt::Key> keys;  // before Enter
        const char* code;
    } cases[] = {
        {"Enter alone", {}, "3100"},
        {"Down", {Qt::Key_Down}, "3105"},
        {"Down past the last row", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "3105"},
        {"Down then Up", {Qt::Key_Down, Qt::Key_Up}, "3100"},
        {"Page Down", {Qt::Key_PageDown}, "3105"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.boxes().onDialog([&c](QDialog* d) {
            auto* pick = qobject_cast<frmPickList*>(d);
            // Keys are sent to whichever widget has the focus, and there is none until the window
            // is shown and active and its events have been processed.
            d->show();
            d->activateWindow();
            pick->txtSearch->setFocus();
            QApplication::processEvents();
            // The focus widget is asked for again at each key, so the keys follow the focus if it
            // moves from the search box.
            for (Qt::Key key : c.keys)
                QTest::keyClick(QApplication::focusWidget(), key);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return d->result();
        });
        // The lookup is shared by all the cases; without clearing, a 3105 left by an earlier case
        // could pass for this one's result.
        lookup.AddressRecord.ResultCode.clear();
        ASSERT_TRUE(lookup.SearchListing(QStringLiteral("CITY"), clsCodeLookup::Address));
        EXPECT_EQ(lookup.AddressRecord.ResultCode, QString::fromLatin1(c.code));
    }
}

TEST_F(CodeLookUp, ExamKindsFindActiveExamsOfTheirOwnCatalogueWithTheirRates)
{
    // Lists the rates of one exam for seven room classes. The lower-case b and the empty class
    // stand for unknown ones and must give empty text, so a full set of five rates ends in two
    // bare commas. L001 has no rate for E either and ends in three.
    auto rates = [](const clsRoomClassRates& r) {
        QStringList out;
        for (const char* roomClass : {"A", "B", "C", "D", "E", "b", ""})
            out << pesoText(r.forRoomClass(QString::fromLatin1(roomClass)), PesoForm::Plain);
        return out.join(u',');
    };
    struct Case
    {
        const char* name;
        QString text;
        int kind;
        QString section;
        QString found;   // empty: nothing found
    };
    // NEB begins both NEBULIZATION and NEBULIZER RENTAL, so only the section RS narrows it to one
    // service. The section binds a full code as well: RS01 is not found when DI is asked for.
    const Case cases[] = {
        {"laboratory code", "L001", clsCodeLookup::LabExam, {}, "L001|COMPLETE BLOOD COUNT|H|350.00,300.00,250.00,200.00,,,"},
        {"an inactive exam is not offered", "L009", clsCodeLookup::LabExam, {}, {}},
        {"x-ray by name", "chest", clsCodeLookup::XRayExam, {}, "X001|CHEST PA|450.00,400.00,350.00,300.00,250.00,,"},
        {"the same code in the ultrasound catalogue", "X001", clsCodeLookup::UltrasoundExam, {},
         "X001|PELVIC ULTRASOUND|1500.00,1400.00,1300.00,1200.00,1100.00,,"},
        {"not an ultrasound exam", "CHEST", clsCodeLookup::UltrasoundExam, {}, {}},
        {"a service of the department asked", "NEB", clsCodeLookup::OtherService, "RS",
         "RS01|RS01|NEBULIZATION|300.00,250.00,200.00,150.00,100.00,,"},
        {"another department's service is not found", "RS01", clsCodeLookup::OtherService, "DI", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, also when empty, so that the section of an earlier case does not
        // linger in the shared lookup.
        lookup.setOtherSectionID(c.section);
        const bool found = lookup.SearchListing(c.text, c.kind);
        EXPECT_EQ(found, !c.found.isEmpty());
        if (!found)
            continue;
        QString read;
        switch (c.kind) {
        case clsCodeLookup::LabExam:
            read = lookup.LabExamRecord.ResultCode + u'|' + lookup.LabExamRecord.LabExam + u'|' +
                   lookup.LabExamRecord.LabSectionID + u'|' + rates(lookup.LabExamRecord);
            break;
        case clsCodeLookup::XRayExam:
            read = lookup.XRayExamRecord.ResultCode + u'|' + lookup.XRayExamRecord.XrayExam + u'|' + rates(lookup.XRayExamRecord);
            break;
        case clsCodeLookup::UltrasoundExam:
            read = lookup.UltrasoundRecord.ResultCode + u'|' + lookup.UltrasoundRecord.UltraExam + u'|' +
                   rates(lookup.UltrasoundRecord);
            break;
        default:
            // Other services leave their code in two records, OtherRevenueRecord and OtherRevenue.
            // Both are read, which is why the expected text begins with RS01 twice.
            read = lookup.OtherRevenueRecord.ResultCode + u'|' + lookup.OtherRevenue.ResultCode + u'|' +
                   lookup.OtherRevenue.OtherRevenue + u'|' + rates(lookup.OtherRevenue);
        }
        EXPECT_EQ(read, c.found);
    }
    // Covers the searches that found nothing as well: they answer false without showing an empty
    // list.
    EXPECT_TRUE(session.boxes().dialogs().isEmpty());
}

} // namespace
