/*
 * Checks the fixed-width text lines in which exams are offered for picking, and the lists filled
 * with them. The first tests use ExamListLine alone: a line is built from a description, a
 * department or section and a code, then read back into those parts. The fixture tests open the
 * record windows over a small catalogue, so the fill done by SendRequestsArea decides which rows
 * appear, in which order and in which window. Each fixture test has a session of its own, and its
 * windows are unloaded before that session ends.
 */
#include "orders/ExamCatalogues.h"
#include "orders/ExamListLine.h"
#include "orders/ExamPicker.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "base/Forms.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"
#include "support/WindowTeardown.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// One line tested in both directions: built from the first strings, then read back. When
// laboratory is true, deptOrSection holds a section, because the department is then LB for every
// line; otherwise it holds the department itself.
struct LineCase
{
    const char* name;
    bool laboratory;
    QString description;
    QString deptOrSection;
    QString code;
    QString line;
    // What reading gives back is not the description put in: the line has already changed its
    // case, trimmed it and perhaps cut it.
    QString readDescription;
    QString readCode;
};

TEST(ExamListLine, BuildsAndReadsEveryForm)
{
    const QString longDescription = QStringLiteral("TWO DIMENSIONAL ECHOCARDIOGRAPHY WITH DOPPLER STUDY");  // 51
    // The description fills 50 columns. After it comes the department padded to three, or LB and
    // the section padded to three, and last the code, right-aligned in four. COMPLETE BLOOD COUNT
    // has 20 characters, so 30 blanks follow, and code 12 gets two blanks in front. The long
    // description is cut to 45 characters and still padded to 50, so at least five blanks precede
    // the department.
    const LineCase cases[] = {
        {"laboratory, section of two, code of two", true, "COMPLETE BLOOD COUNT", "HE", "12",
         "Complete blood count" + blanks(30) + "LBHE " + "  12", "Complete blood count", "12"},
        {"x-ray, code of three", false, "CHEST PA", "XR", "123", "Chest pa" + blanks(42) + "XR " + " 123", "Chest pa", "123"},
        {"description of 46 and more is cut to 45", false, longDescription, "HS", "H002",
         "Two dimensional echocardiography with doppler" + blanks(5) + "HS H002",
         "Two dimensional echocardiography with doppler", "H002"},
        {"a leading blank leaves it all lower case", false, " ULTRASOUND KUB", "US", "U1",
         "ultrasound kub" + blanks(36) + "US " + "  U1", "ultrasound kub", "U1"},
        {"no laboratory description", true, " ", "C", "L010", blanks(50) + "LBC  L010", "", "L010"},
        {"a code of five is written whole", false, "RENAL SCAN", "NU", "N1001",
         "Renal scan" + blanks(40) + "NU N1001", "Renal scan", "N1001"},
        {"accented letters keep their accents", true, "ÁCIDO ÚRICO", "C", "L018",
         QStringLiteral("Ácido úrico") + blanks(39) + "LBC  L018", QStringLiteral("Ácido úrico"), "L018"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = c.laboratory ? ExamListLine::laboratory(c.description, c.deptOrSection, c.code)
                                          : ExamListLine::department(c.description, c.deptOrSection, c.code);
        EXPECT_EQ(line, c.line);
        const ExamListLine::Fields read =
            c.laboratory ? ExamListLine::readLaboratory(line) : ExamListLine::readDepartment(line);
        // A laboratory line must give LB back although no department was passed in when it was
        // built.
        EXPECT_EQ(read.dept, c.laboratory ? QStringLiteral("LB") : c.deptOrSection);
        if (c.laboratory)
            EXPECT_EQ(read.section, c.deptOrSection);
        EXPECT_EQ(read.code, c.readCode);
        EXPECT_EQ(read.description, c.readDescription);
    }

    // Lines of other departments have no fixed columns: the trimmed name, always 30 blanks here,
    // then the trimmed code. The name also keeps its capitals, unlike an exam's description.
    const QString other = ExamListLine::otherDepartment(QStringLiteral("  HEART STATION "), QStringLiteral(" HS"));
    EXPECT_EQ(other, "HEART STATION" + blanks(30) + "HS");
    EXPECT_EQ(ExamListLine::readOtherDepartment(other).dept, QStringLiteral("HS"));
    EXPECT_EQ(ExamListLine::readOtherDepartment(other).description, QStringLiteral("HEART STATION"));
}

TEST(ExamListLine, QuietUntickKeepsTheCodeAndRaisesNoClick)
{
    QListWidget list;
    list.setSortingEnabled(true);
    ExamListLine::add(list, ExamListLine::department(QStringLiteral("RENAL SCAN"), QStringLiteral("NU"),
                                                      QStringLiteral("N1001")),
                      QStringLiteral("N1001"));
    ExamListLine::add(list, ExamListLine::department(QStringLiteral("BONE SCAN"), QStringLiteral("NU"),
                                                      QStringLiteral("N2")),
                      QStringLiteral("N2"));
    // Sorting puts Bone scan at row 0 and Renal scan at row 1, the reverse of the order they were
    // added in. The tick is set before the spies exist, so its own itemChanged is not counted.
    list.item(1)->setCheckState(Qt::Checked);
    QSignalSpy changed(&list, &QListWidget::itemChanged);
    QSignalSpy clicked(&list, &QListWidget::itemClicked);
    // From here on the test uses the returned item, not a pointer taken earlier, so it holds even
    // if untick puts another item in the row.
    QListWidgetItem* back = ExamListLine::untick(list, 1);
    EXPECT_EQ(changed.count() + clicked.count(), 0);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(back->checkState(), Qt::Unchecked);
    EXPECT_EQ(ExamListLine::code(*back), QStringLiteral("N1001"));
    EXPECT_EQ(list.row(back), 1);  // back at its sorted place
}

const char* const kCatalogues = R"SQL(
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, Common, Status) VALUES
    ('12', 'COMPLETE BLOOD COUNT', 'HE', 'Y', 'A'),
    ('L011', 'CREATININE', 'C', 'Y', 'A'),
    ('L014', 'CALCIUM', 'C', 'N', 'A'),
    ('L015', 'PHOSPHORUS', 'C', 'y', 'A'),
    ('L016', 'LIPASE', 'C', 'Y', 'I');
INSERT INTO BUILD_FILE..tbCoExam (RevenueID, ExamID, Description, Status, Common) VALUES
    ('XR', '123', 'CHEST PA', 'A', 'Y'),
    ('XR', 'X003', 'KUB', 'A', 'N'),
    ('XR', 'X005', 'SKULL', 'I', 'Y'),
    ('US', 'U001', 'KIDNEYS AND URINARY BLADDER', 'A', 'Y'),
    ('HS', 'H0001', 'TWO DIMENSIONAL ECHOCARDIOGRAPHY WITH DOPPLER STUDY', 'A', 'N'),
    ('HS', 'H003', 'TREADMILL', 'I', 'N'),
    ('NE', 'E001', 'ELECTROENCEPHALOGRAM', 'A', 'N');
INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES
    ('HS', 'HEART STATION'), ('NE', 'NEUROLOGY'), ('CT', ' CT-SCAN '), ('LB', 'LABORATORY');
)SQL";

// The lines in the order the list shows them, so that a comparison covers sorting as well as
// content.
QStringList texts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

class ExamListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kCatalogues));
    }
    void TearDown() override
    {
        // Windows go first, while the session they were opened under still exists.
        unloadAllWindows();
        session.reset();
    }

    // A record's picker list of a department, as its Initialize left it.
    static QListWidget& pickerList(SendRequestsArea& area, Catalogue catalogue) { return *area.picker(catalogue).list; }

    std::unique_ptr<ProgramSession> session;
};

TEST_F(ExamListsTest, InitializeFillsEveryListWithTheQualifyingLinesOnce)
{
    // The lists are already filled when the window is first fetched, which is why item(0) can be
    // ticked at once.
    SendRequestsArea& area = *frmFinal::Get().sendRequests;
    area.lstListXray->item(0)->setCheckState(Qt::Checked);
    area.Initialize();  // a second run: one line for each row still, none ticked

    // Two of the five laboratory rows qualify: CALCIUM is not common, PHOSPHORUS has a small y,
    // which does not count as Y, and LIPASE is inactive.
    EXPECT_EQ(texts(*area.lstListLaboratory),
              (QStringList{"Complete blood count" + blanks(30) + "LBHE   12", "Creatinine" + blanks(40) + "LBC  L011"}));
    EXPECT_EQ(texts(*area.lstListXray), (QStringList{"Chest pa" + blanks(42) + "XR  123"}));
    EXPECT_EQ(area.lstListXray->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(texts(*area.lstListUltra).size(), 1);
    // Every row of the other departments, trimmed and sorted.
    EXPECT_EQ(texts(*area.lstListOthers), (QStringList{"CT-SCAN" + blanks(30) + "CT", "HEART STATION" + blanks(30) + "HS",
                                                       "NEUROLOGY" + blanks(30) + "NE"}));
    // A picker takes active rows whether common or not: H0001 is marked N and still appears, while
    // the inactive H003 does not. Its five-character code is read from the item whole.
    const QListWidget& heart = pickerList(area, Catalogue::HS);
    ASSERT_EQ(heart.count(), 1);
    EXPECT_EQ(heart.item(0)->text(), "Two dimensional echocardiography with doppler" + blanks(5) + "HS H0001");
    EXPECT_EQ(ExamListLine::code(*heart.item(0)), QStringLiteral("H0001"));
    EXPECT_EQ(pickerList(area, Catalogue::Neuro).count(), 1);
    EXPECT_EQ(area.lstListLaboratory->item(0)->flags() & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);
}

TEST_F(ExamListsTest, TheCashWindowFillsPickersOfItsOwnWithoutNeurologyAndLeavesTheChargeWindowsAlone)
{
    SendRequestsArea& charge = *frmFinal::Get().sendRequests;
    QListWidget& chargeHeart = pickerList(charge, Catalogue::HS);
    const QStringList heartLines = texts(chargeHeart);
    // A marker line. If the cash window filled or cleared this same list, the marker or the count
    // would show it.
    chargeHeart.addItem(QStringLiteral("left by the charge window"));
    SendRequestsArea& cash = *frmCashFinal::Get().sendRequests;
    EXPECT_EQ(cash.lstListLaboratory->count(), 2);
    EXPECT_EQ(cash.loadedPicker(Catalogue::Neuro), nullptr);
    // Two different picker objects for one catalogue; were they the same, the comparison of their
    // lines below would prove nothing.
    ASSERT_NE(cash.loadedPicker(Catalogue::HS), charge.loadedPicker(Catalogue::HS));
    EXPECT_EQ(texts(pickerList(cash, Catalogue::HS)), heartLines);
    // The one heart exam and the marker: the cash window's fill neither emptied this list nor
    // added to it.
    EXPECT_EQ(chargeHeart.count(), 2);

    // Gone, the cash window takes its own pickers only.
    frmCashFinal::Unload();
    // Lets the events left by the unload run before the charge window's pickers are looked at.
    settleEvents();
    ASSERT_EQ(charge.loadedPicker(Catalogue::HS), &ExamPicker::Get(Catalogue::HS));
    EXPECT_EQ(texts(chargeHeart), heartLines + QStringList{"left by the charge window"});
    EXPECT_EQ(pickerList(charge, Catalogue::Neuro).count(), 1);
}

TEST_F(ExamListsTest, ACatalogueThatCannotBeReadStopsTheFillWithTheServersWords)
{
    // The table must go before the window is fetched, since fetching it runs the fill.
    session->db().exec(QStringLiteral("DROP TABLE BUILD_FILE..tbCoRevenueCode"));
    SendRequestsArea& area = *frmFinal::Get().sendRequests;
    // One box only: the first failure ends the fill, so the catalogues after it raise no messages
    // of their own.
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_TRUE(session->boxes().last().text.contains(QStringLiteral("tbCoRevenueCode"), Qt::CaseInsensitive))
        << session->boxes().last().text.toStdString();
    EXPECT_EQ(area.lstListUltra->count(), 1);   // read before the failure
    EXPECT_EQ(area.lstListOthers->count(), 0);
    EXPECT_EQ(pickerList(area, Catalogue::HS).count(), 0);   // after it
    EXPECT_EQ(area.mshflexOrders->Rows(), 2);
}

} // namespace
