/*
 * Drives the order entry area the way a user would, by ticking list lines and clicking buttons,
 * and checks the three results that have to agree: the message boxes shown, the rows of the orders
 * grid and the ticks left in the lists. The usual path is to prepare the database with exec, open
 * a record, arm an answer for the coming dialog with enterDetails or onDialog, and then toggle a
 * line. The answer has to be armed first because the dialog comes up while toggle is running. The
 * session's record of boxes builds up over a test, so tests clear it before they count.
 */
#include "OrderingFixture.h"
#include "orders/ExamCatalogues.h"
#include "orders/ExamPicker.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "orders/ExamListLine.h"
#include "base/Forms.h"
#include "requests/OrderRow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"
#include "support/WindowTeardown.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// List lines are compared with their exact padding. An exam's name is filled up to 50 characters
// before the codes, so Creatinine (10) takes 40 blanks and Chest pa (8) takes 42, while a
// department line has a fixed run of 30 blanks between name and code.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Adds nothing to the fixture; it gives these tests their own suite name.
class OrderingTest : public OrderingFixture
{
};

// The start of the list line, which is what toggle, ticked and rowOf are given to find it; the
// full line goes on with blanks and codes.
const QString kCreatinine = QStringLiteral("Creatinine");
// Closing sentence shared by the discharge notice, closed account, discharged and clearance
// messages. The cash basis message ends differently.
const QString kNotify = QStringLiteral("If you have charges/requests to make, notify the Billing staff"
                                       " immediately for further instructions.....");

// --- the gates -------------------------------------------------------------------------------------

struct GateCase
{
    // Appears in the failure trace. The clearance and cash basis cases of a department share its
    // code as name, so the trace prints the expected text as well.
    const char* name;
    const char* list;       // lstListLaboratory, lstListXray, lstListUltra, lstListOthers
    const char* line;       // the start of the line ticked
    // A borrowed pointer, either to a literal or into a string held by the test's sql vector, so
    // that vector has to outlive the loop over the cases.
    const char* setUp;      // SQL that makes the gate refuse
    QString text;
    // Clearance is announced with vbInformation, the other refusals with vbExclamation.
    int style;
    // AppTitle for the refusals that come from the billing and discharge dates, the plain word
    // Message for the rest.
    QString title;
};

// The name is the wording the message uses, which is not always the department code: LB gives
// "cleared by (Laboratory Department)" but HS gives "cleared by (HS Department)".
QString clearance(const char* name)
{
    return QStringLiteral("Patient is already cleared by (") + QLatin1String(name) + QStringLiteral(" Department). ") +
           kNotify;
}

// The office goes in twice, as officer and as department. For audiometry the text reads "(
// Audiometry Charges ) by the Credit & Collection Officer. Please refer to Credit & Collection
// Department". The blanks inside the brackets are part of the compared text.
QString cashBasis(const char* charge, const char* office)
{
    return QStringLiteral("The patient's account has been placed under cash basis for ( ") + QLatin1String(charge) +
           QStringLiteral(" Charges ) by the ") + QLatin1String(office) + QStringLiteral(" Officer. Please refer to ") +
           QLatin1String(office) + QStringLiteral(" Department for further instructions.");
}

// Runs 23 refusals, five written out and two for each of nine departments, against one open area.
// The database changes after the area is opened, so the gates have to read the patient's state at
// the moment of the tick.
TEST_F(OrderingTest, EachGateRefusesEachDepartmentWithItsOwnWords)
{
    const QString notice = QStringLiteral("A discharge order has already been sent to Billing Department. ") + kNotify;
    const QString closed = QStringLiteral("The patient's account has already been closed. ") + kNotify;
    const QString discharged = QStringLiteral("The patient's has already been discharged. ") + kNotify;
    // Two of these cases set two obstacles at once to fix the order of the gates: the discharge
    // notice speaks before a clearance, and a billing date speaks before a discharge date. The
    // neurology case shows that the discharge date stops that line too, although it skips the
    // department gates.
    const std::vector<GateCase> cases = {
        {"discharge notice, laboratory", "lstListLaboratory", "Creatinine",
         "INSERT INTO STATION..tbNurseDischargeNotice (IDnum) VALUES ('512001')", notice, vbExclamation, "Message"},
        {"discharge notice before a clearance too, heart station", "lstListOthers", "HEART STATION",
         "INSERT INTO STATION..tbNurseDischargeNotice (IDnum) VALUES ('512001');"
         "INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES ('512001', 'HS', '2026-12-13')",
         notice, vbExclamation, "Message"},
        {"billing and discharge dates, x-ray", "lstListXray", "Chest pa",
         "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-13 10:00:00', DcrDate = '2026-12-13 09:00:00'",
         closed, vbExclamation, AppTitle},
        {"discharge date alone, ultrasound", "lstListUltra", "Kidneys",
         "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-13 09:00:00'", discharged, vbExclamation, AppTitle},
        {"discharge date alone, neurology", "lstListOthers", "NEUROLOGY",
         "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-13 09:00:00'", discharged, vbExclamation, AppTitle},
    };
    std::vector<GateCase> all = cases;
    struct Dept
    {
        const char* code;
        const char* list;
        const char* line;
        // Clearance name, charge name and flag cannot be derived from the code or from each other.
        // PA is "PA" in the clearance message, "Pulmo" in the cash basis message and OkeyRTS in
        // the patient table.
        const char* clearanceName;
        const char* charge;
        const char* office;
        // Column of tbPatient; setting it to 0 puts the department's charges on cash basis, and 1
        // lifts that.
        const char* flag;
    };
    const Dept depts[] = {
        {"LB", "lstListLaboratory", "Creatinine", "Laboratory", "Laboratory", "Billing", "OkeyLab"},
        {"XR", "lstListXray", "Chest pa", "Xray", "Xray", "Billing", "OkeyXray"},
        {"US", "lstListUltra", "Kidneys", "Ultrasound", "Ultrasound", "Billing", "OkeyUltra"},
        {"CT", "lstListOthers", "CT-SCAN", "CT", "CT", "Billing", "OkeyCT"},
        {"PT", "lstListOthers", "REHABILITATION", "PT", "PT", "Billing", "OkeyPT"},
        {"PA", "lstListOthers", "PULMONARY", "PA", "Pulmo", "Billing", "OkeyRTS"},
        {"AU", "lstListOthers", "AUDIOMETRY", "AU", "Audiometry", "Credit & Collection", "OkeyAU"},
        {"NU", "lstListOthers", "NUCLEAR", "Nuclear", "Nuclear", "Billing", "OkeyNU"},
        {"HS", "lstListOthers", "HEART STATION", "HS", "Heart", "Billing", "OkeyHS"},
    };
    std::vector<std::string> sql;   // kept alive for the cases' pointers
    // Two strings for each of the nine departments, so 18 in all. Without the reserve a push_back
    // could reallocate the vector, and the c_str() pointers already stored in the cases would no
    // longer be valid.
    sql.reserve(2 * std::size(depts));
    for (const Dept& d : depts) {
        // Cleared and on cash basis at once: clearance comes first.
        sql.push_back(std::string("INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES ('512001', '") +
                      d.code + "', '2026-12-13'); UPDATE PATIENT_DATA..tbPatient SET " + d.flag + " = 0");
        all.push_back({d.code, d.list, d.line, sql.back().c_str(), clearance(d.clearanceName), vbInformation, "Message"});
        // The same flag without the clearance, so the cash basis message, hidden behind the
        // clearance in the case before, now has to appear.
        sql.push_back(std::string("UPDATE PATIENT_DATA..tbPatient SET ") + d.flag + " = 0");
        all.push_back({d.code, d.list, d.line, sql.back().c_str(), cashBasis(d.charge, d.office), vbExclamation,
                       "Message"});
    }
    // Puts back every table and column that a case may have changed. The cases share one database,
    // and a gate left closed would answer in place of the one the next case is about.
    const char* const undo = "DELETE FROM STATION..tbNurseDischargeNotice; DELETE FROM STATION..tbNurseClearance;"
                             "UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL, DcrDate = NULL, OkeyLab = 1,"
                             " OkeyXray = 1, OkeyUltra = 1, OkeyCT = 1, OkeyPT = 1, OkeyRTS = 1, OkeyAU = 1, OkeyNU = 1,"
                             " OkeyHS = 1";

    SendRequestsArea& area = open();
    for (const GateCase& c : all) {
        SCOPED_TRACE(c.name + std::string(": ") + c.text.toStdString());
        exec(QString::fromUtf8(c.setUp));
        session->boxes().clear();
        auto* list = area.findChild<QListWidget*>(QString::fromLatin1(c.list));
        ASSERT_TRUE(list);
        // Taken before the tick, because a refused line has to return to this very row and not
        // merely lose its tick.
        const int before = rowOf(*list, QString::fromLatin1(c.line));
        toggle(*list, QString::fromLatin1(c.line));
        // Exactly one box means that the first closed gate ended the pick and no later gate spoke
        // as well. It is an ASSERT because the next lines read the last box.
        ASSERT_EQ(session->boxes().boxes().size(), 1u) << session->boxes().texts().join(" | ").toStdString();
        EXPECT_EQ(session->boxes().last().text, c.text);
        EXPECT_EQ(session->boxes().last().style, c.style);
        EXPECT_EQ(session->boxes().last().title, c.title);
        EXPECT_TRUE(session->boxes().dialogs().isEmpty()) << "no details dialog and no picker";
        EXPECT_FALSE(ticked(*list, QString::fromLatin1(c.line)));
        EXPECT_EQ(rowOf(*list, QString::fromLatin1(c.line)), before) << "back at its sorted place";
        EXPECT_TRUE(area.mshflexOrders->isEmptyGrid());
        exec(QString::fromUtf8(undo));
    }
}

// Two exceptions to the gates, each on its own record: an out-patient orders an x-ray, and an
// in-patient reaches the neurology picker in spite of a clearance.
TEST_F(OrderingTest, AnOutPatientPassesCashBasisAndNeurologySkipsTheDepartmentGates)
{
    // An out-patient has no admission whose flags could put the account on cash basis.
    SendRequestsArea& area = open(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    enterDetails();
    toggle(*area.lstListXray, QStringLiteral("Chest pa"));
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(" | ").toStdString();
    EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Code), QStringList{QStringLiteral("X001")});
    // The out-patient's record and its X001 order have to be gone before the in-patient's record
    // is opened for the second half.
    frmFinal::Unload();
    settle();

    // An in-patient cleared by every department and on cash basis for all still reaches neurology.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET OkeyCT = 0, OkeyHS = 0;"
                        "INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES "
                        "('512001', 'NE', '2026-12-13'), ('512001', 'CT', '2026-12-13')"));
    // The clearance stored for NE itself is the telling one: a department line that went through
    // the clearance gate would be refused here.
    SendRequestsArea& record = open();
    toggle(*record.lstListOthers, QStringLiteral("NEUROLOGY"));
    EXPECT_TRUE(session->boxes().boxes().empty());
    EXPECT_EQ(session->boxes().dialogs(), QStringList{QStringLiteral("frmNeuRoExams")});
    // The picker is handed the whole department line, name, 30 blanks and code, and not just the
    // name.
    EXPECT_EQ(ExamPicker::Get(Catalogue::Neuro).deptBox->text(), "NEUROLOGY" + blanks(30) + "NE");
}

// Each search button is clicked twice, first with the department on cash basis, which has to give
// one message and no dialog, then with the flag restored, which has to open request entry for that
// department.
TEST_F(OrderingTest, TheSearchButtonsAndOtherServicesOpenRequestEntryAfterTheirGates)
{
    SendRequestsArea& area = open();
    struct Search
    {
        QPushButton* button;
        const char* buttonCaption;
        const char* dept;
        const char* caption;
        const char* flag;
        const char* charge;
    };
    const Search searches[] = {
        {area.cmdLabMore, "Search Laboratory Exams", "LB", "Laboratory Request Entry", "OkeyLab", "Laboratory"},
        {area.cmdXrayMore, "Search Xray Exams", "XR", "Xray Request Entry", "OkeyXray", "Xray"},
        {area.cmdUltraMore, "Search Ultrasound Exams", "US", "Ultrasound Request Entry", "OkeyUltra", "Ultrasound"},
    };
    // What request entry was opened with, answered by closing it.
    QStringList opened;
    // Arms the answer for one opening of request entry, so it is called again before each click or
    // tick that should open it. The title and department are read while the dialog is up, and
    // Rejected closes it without an order.
    auto expectEntry = [&] {
        session->boxes().onDialog([&](QDialog* d) {
            auto* entry = qobject_cast<frmRequest*>(d);
            // EXPECT and a null test instead of ASSERT, because a failing ASSERT returns without a
            // value and this handler has to return an int.
            EXPECT_TRUE(entry);
            if (entry)
                opened << entry->windowTitle() << entry->txtDept->text();
            return int(QDialog::Rejected);
        });
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.dept);
        EXPECT_EQ(s.button->text(), QString::fromLatin1(s.buttonCaption));
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET %1 = 0").arg(QLatin1String(s.flag)));
        session->boxes().clear();
        QTest::mouseClick(s.button, Qt::LeftButton);
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_EQ(session->boxes().last().text, cashBasis(s.charge, "Billing"));
        EXPECT_TRUE(session->boxes().dialogs().isEmpty());

        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET %1 = 1").arg(QLatin1String(s.flag)));
        opened.clear();
        expectEntry();
        QTest::mouseClick(s.button, Qt::LeftButton);
        // Title and department of a single opening. No dialog would leave the list empty and a
        // second one would make it longer, so this also counts the openings.
        EXPECT_EQ(opened, (QStringList{QString::fromLatin1(s.caption), QString::fromLatin1(s.dept)}));
    }

    // A service of the other departments without a picker of its own: request entry under its name
    // and the blanks before its code, with no department gate; the line stays ticked.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES "
                        "('512001', 'DC', '2026-12-13')"));
    // The line is added to the list of an area that is already open, built by the same helper that
    // puts the department code at its end.
    ExamListLine::add(*area.lstListOthers, ExamListLine::otherDepartment(QStringLiteral("DIET COUNSELLING"),
                                                                        QStringLiteral("DC")),
                      QString());
    session->boxes().clear();
    opened.clear();
    expectEntry();
    toggle(*area.lstListOthers, QStringLiteral("DIET COUNSELLING"));
    EXPECT_TRUE(session->boxes().boxes().empty());
    // The line is split just before its code: the title keeps the 30 blanks that follow DIET
    // COUNSELLING, and DC goes to the department box.
    EXPECT_EQ(opened, (QStringList{"DIET COUNSELLING" + blanks(30), QStringLiteral("DC")}));
    EXPECT_TRUE(ticked(*area.lstListOthers, QStringLiteral("DIET COUNSELLING")));

    // The cash record orders and sends nothing: its search buttons and Save never enable.
    SendRequestsArea& cash = *frmCashFinal::Get().sendRequests;
    EXPECT_FALSE(cash.cmdSave->isEnabled());
    // The counter-check: Save is enabled on the ordinary record at the same moment, so the
    // disabled buttons belong to the cash record and not to the state of the session.
    EXPECT_TRUE(area.cmdSave->isEnabled());
    EXPECT_FALSE(cash.cmdLabMore->isEnabled());
    EXPECT_FALSE(cash.cmdXrayMore->isEnabled());
    EXPECT_FALSE(cash.cmdUltraMore->isEnabled());
}

// --- the laboratory list ------------------------------------------------------------------------------

TEST_F(OrderingTest, LaboratoryPickWritesItsRowAndUntickWithdrawsOnlyItsOwn)
{
    // Follows the laboratory list through a full round: pick, second pick, withdrawal of the
    // first, withdrawal of the last. Ticking a line orders it after the details dialog, and
    // unticking it withdraws the order without one, so enterDetails is armed for the picks alone.
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    QListWidget& lab = *area.lstListLaboratory;
    const QString creatinineLine = "Creatinine" + blanks(40) + "LBC  L001";
    enterDetails([](frmRemarks& r) {
        r.Option1[1]->setChecked(true);
        r.txtRemarks->setPlainText(QStringLiteral("FASTING"));
    });
    toggle(lab, kCreatinine);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(" | ").toStdString();
    // Row 0 is the header and the grid keeps at least one row below it. Two rows can therefore
    // mean one order or none, and isEmptyGrid tells them apart.
    ASSERT_EQ(g.Rows(), 2);
    // The row carries its source as well as the exam: list name, full line text and the line's
    // position after the tick. These tie an order to its line when either one is removed. The
    // price is text with a leading blank, " 150", and the chosen option and remark arrive as Y and
    // FASTING.
    EXPECT_EQ(rowCells(g, 1),
              (QStringList{"LB", "L001", "Creatinine", "1", " 150", "C", "Y", "FASTING", "lstListLaboratory",
                           creatinineLine, QString::number(rowOf(lab, kCreatinine)), "S1", "0", "0", "0", ""}));
    EXPECT_TRUE(ticked(lab, kCreatinine));

    // A second pick appends; an exam without a rate has no price.
    enterDetails();
    toggle(lab, QStringLiteral("Potassium"));
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, OrderCol::Amount), QString());

    // A second toggle of a ticked line is the withdrawal. Creatinine was row 1, so Potassium has
    // to survive it and keep its tick.
    toggle(lab, kCreatinine);
    EXPECT_EQ(column(g, OrderCol::Code), QStringList{QStringLiteral("L002")});
    EXPECT_FALSE(ticked(lab, kCreatinine));
    EXPECT_TRUE(ticked(lab, QStringLiteral("Potassium")));

    // Withdrawing the only order leaves one blank row that still shows the old price.
    toggle(lab, QStringLiteral("Potassium"));
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_TRUE(g.isEmptyGrid());
    EXPECT_TRUE(session->boxes().boxes().empty());
}

// Covers the checks against earlier requests and against the grid itself: a pending request
// refuses, one processed today asks, and an exam already in the orders is a duplicate.
TEST_F(OrderingTest, PendingProcessedAndDuplicateExamsAreRefused)
{
    // Potassium and the chest x-ray are pending, Bun is processed. Its ProcessDate is the current
    // time, so it counts as processed today on whatever day the test runs.
    exec(QStringLiteral(
        "INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, RequestDate, RevenueID, Status) VALUES "
        "('100101', '512001', 'L002', '2026-12-14 08:00:00', 'LB', 'P'),"
        "('100101', '512001', 'X001', '2026-12-14 07:00:00', 'XR', 'P');"
        "INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, RequestDate, RevenueID, Status, ProcessDate) "
        "VALUES ('100101', '512001', 'L003', datetime(GETDATE(), '-2 hours'), 'LB', 'X', GETDATE())"));
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    QListWidget& lab = *area.lstListLaboratory;

    toggle(lab, QStringLiteral("Potassium"));
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    // The stored request time 2026-12-14 08:00:00 is shown month first and on a twelve-hour clock.
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("The same exam had been requested at...12/14/2026 08:00:00 AM   and it is Pending..."));
    EXPECT_FALSE(ticked(lab, QStringLiteral("Potassium")));

    // Processed today: No refuses, Yes orders it again.
    session->boxes().answer(vbNo);
    toggle(lab, QStringLiteral("Bun"));
    // Just the start is compared, since the rest depends on the time of the run. The spelling has
    // to match the message letter by letter.
    EXPECT_TRUE(session->boxes().last().text.startsWith(QStringLiteral("This Request has been PROCCESSED TODAY AT ")));
    EXPECT_FALSE(ticked(lab, QStringLiteral("Bun")));
    EXPECT_TRUE(g.isEmptyGrid());
    // Two answers are needed this time: Yes to the question, and then the details dialog that a
    // refused pick does not reach.
    session->boxes().answer(vbYes);
    enterDetails();
    toggle(lab, QStringLiteral("Bun"));
    EXPECT_TRUE(ticked(lab, QStringLiteral("Bun")));
    EXPECT_EQ(column(g, OrderCol::Code), QStringList{QStringLiteral("L003")});

    // An order of the same laboratory exam that came another way (request entry) is a duplicate.
    g.setRows(3);
    g.setTextMatrix(2, OrderCol::Dept, QStringLiteral("LB"));
    g.setTextMatrix(2, OrderCol::Code, QStringLiteral("L001"));
    session->boxes().clear();
    toggle(lab, kCreatinine);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Examination is already in the Orders List!"));
    EXPECT_EQ(session->boxes().last().style, vbExclamation);
    EXPECT_FALSE(ticked(lab, kCreatinine));
    EXPECT_EQ(g.Rows(), 3);

    // A pending x-ray is refused by the pending check alone.
    session->boxes().clear();
    toggle(*area.lstListXray, QStringLiteral("Chest pa"));
    EXPECT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_FALSE(ticked(*area.lstListXray, QStringLiteral("Chest pa")));
}

// Renal profile P01 contains Creatinine L001 and Bun L003 but not Potassium L002. Ordering it
// removes the single order for a member, leaves other orders alone and blocks its members until
// the profile is withdrawn.
TEST_F(OrderingTest, AProfileTakesItsOrderedMembersOverAndRefusesThemLater)
{
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    MSHFlexGrid& profiles = *area.mshflexProfileList;
    QListWidget& lab = *area.lstListLaboratory;
    enterDetails();
    toggle(lab, kCreatinine);
    enterDetails();
    toggle(lab, QStringLiteral("Potassium"));
    session->boxes().clear();

    enterDetails();
    toggle(lab, QStringLiteral("Renal profile"));
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("The Exam CREATININE in the ORDER LIST is included in this Profile(RENAL PROFILE)"));
    // The orders were L001 and L002. The profile drops L001, which it covers, and is appended
    // after L002.
    EXPECT_EQ(column(g, OrderCol::Code), (QStringList{QStringLiteral("L002"), QStringLiteral("P01")}));
    EXPECT_FALSE(ticked(lab, kCreatinine));
    EXPECT_TRUE(ticked(lab, QStringLiteral("Renal profile")));
    EXPECT_EQ(column(profiles, 1), (QStringList{QStringLiteral("L001"), QStringLiteral("L003")}));
    // Each row still names its own line.
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(lab.item(g.TextMatrix(r, OrderCol::Index).toInt())->text(), g.TextMatrix(r, OrderCol::String));

    session->boxes().clear();
    toggle(lab, QStringLiteral("Bun"));
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("This Exam BUN is included in this Profile(RENAL PROFILE)"));
    EXPECT_FALSE(ticked(lab, QStringLiteral("Bun")));

    // Withdrawing the profile also empties its member list, without which Bun would stay refused.
    // Creatinine does not come back as an order.
    toggle(lab, QStringLiteral("Renal profile"));
    EXPECT_EQ(column(g, OrderCol::Code), QStringList{QStringLiteral("L002")});
    EXPECT_TRUE(profiles.isEmptyGrid());
}

// A profile's members are loaded before its price is read. When the price query fails, the pick
// has to undo both the tick and the member rows, or those exams would be refused on account of a
// profile that was not ordered.
TEST_F(OrderingTest, AFailingPriceAbandonsThePickWithTheProfileRowsItLoaded)
{
    SendRequestsArea& area = open();
    // Dropped after the record is open, so that the failure falls on the pick and not on loading
    // the area.
    exec(QStringLiteral("DROP TABLE BUILD_FILE..tbCoExam"));
    enterDetails();
    toggle(*area.lstListLaboratory, QStringLiteral("Renal profile"));
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    // The rest of the text is the database's own error wording, so the table name is looked for
    // without regard to case.
    EXPECT_TRUE(session->boxes().last().text.contains(QStringLiteral("tbCoExam"), Qt::CaseInsensitive))
        << session->boxes().last().text.toStdString();
    EXPECT_TRUE(area.mshflexOrders->isEmptyGrid());
    EXPECT_TRUE(area.mshflexProfileList->isEmptyGrid());
    EXPECT_FALSE(ticked(*area.lstListLaboratory, QStringLiteral("Renal profile")));
}

// --- x-ray and ultrasound --------------------------------------------------------------------------------

TEST_F(OrderingTest, XrayAndUltrasoundRowsTakeTheirCellsAndNoLaboratorySpecimen)
{
    // The laboratory order comes first on purpose: its specimen S1 is what the x-ray and
    // ultrasound rows must not inherit.
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    enterDetails();
    toggle(*area.lstListLaboratory, kCreatinine);
    ASSERT_EQ(g.TextMatrix(1, OrderCol::Specimen), QStringLiteral("S1"));

    enterDetails([](frmRemarks& r) {
        // Runs inside the details dialog of the x-ray, where no specimen can be chosen. The click
        // on the AM pick-up box is what puts "In AM PICK UP" into the remarks cell.
        EXPECT_FALSE(r.cmdSpecimen->isEnabled());
        r.chkAMPickUp->click();
    });
    toggle(*area.lstListXray, QStringLiteral("Chest pa"));
    const QString chest = "Chest pa" + blanks(42) + "XR X001";
    // The x-ray description is kept with its padding, 8 characters and 37 blanks making 45,
    // whereas the laboratory and ultrasound descriptions come without trailing blanks.
    EXPECT_EQ(rowCells(g, 2), (QStringList{"XR", "X001", "Chest pa" + blanks(37), "1", " 500", "", "N", "In AM PICK UP",
                                           "lstListXray", chest, QString::number(rowOf(*area.lstListXray, "Chest pa")),
                                           "0", "0", "0", "1", ""}));
    enterDetails();
    toggle(*area.lstListUltra, QStringLiteral("Kidneys"));
    EXPECT_EQ(rowCells(g, 3).mid(0, 5), (QStringList{"US", "U001", "Kidneys and urinary bladder", "1", " 1200"}));
    EXPECT_EQ(g.TextMatrix(3, OrderCol::Specimen), QStringLiteral("0"));
}

// An exam is identified by department and code together. The checks read the department column,
// because the code would not tell these two orders apart.
TEST_F(OrderingTest, TheSameCodeInTwoDepartmentsIsTwoExams)
{
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    enterDetails();
    toggle(*area.lstListLaboratory, kCreatinine);
    enterDetails();
    toggle(*area.lstListXray, QStringLiteral("Skull"));
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(" | ").toStdString();
    EXPECT_EQ(column(g, OrderCol::Dept), (QStringList{QStringLiteral("LB"), QStringLiteral("XR")}));

    // Withdrawing the x-ray exam leaves the laboratory's order and tick alone.
    toggle(*area.lstListXray, QStringLiteral("Skull"));
    EXPECT_EQ(column(g, OrderCol::Dept), QStringList{QStringLiteral("LB")});
    EXPECT_TRUE(ticked(*area.lstListLaboratory, kCreatinine));

    // So does removing its row from the grid, and its line goes back to the x-ray list only.
    enterDetails();
    toggle(*area.lstListXray, QStringLiteral("Skull"));
    // If the removed x-ray line were put back into the wrong list, the laboratory list would have
    // one line more than this.
    const int labLines = area.lstListLaboratory->count();
    // Skull was withdrawn and ordered again, so it now stands behind the laboratory order, in row
    // 2.
    g.setRow(2);
    QTest::mouseClick(area.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(column(g, OrderCol::Dept), QStringList{QStringLiteral("LB")});
    EXPECT_FALSE(ticked(*area.lstListXray, QStringLiteral("Skull")));
    EXPECT_TRUE(ticked(*area.lstListLaboratory, kCreatinine));
    EXPECT_EQ(area.lstListLaboratory->count(), labLines);
}

// --- refused withdrawals and the reused first row ----------------------------------------------------------

TEST_F(OrderingTest, AWithdrawalAGateRefusesKeepsTheLineTickedWithItsOrder)
{
    // Unticking goes through the same gates as ticking. When a gate refuses, the tick has to be
    // restored, or the order would stay in the grid while its line looked free to pick.
    SendRequestsArea& area = open();
    enterDetails();
    toggle(*area.lstListXray, QStringLiteral("Chest pa"));
    enterDetails();
    toggle(*area.lstListLaboratory, kCreatinine);
    session->boxes().clear();

    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-14 09:00:00'"));
    toggle(*area.lstListXray, QStringLiteral("Chest pa"));
    // The billing date is cleared in the same step that sets the flag. If it stayed, the closed
    // account message would come first again and the cash basis gate would not be reached.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL, OkeyLab = 0"));
    toggle(*area.lstListLaboratory, kCreatinine);
    ASSERT_EQ(session->boxes().boxes().size(), 2u);
    EXPECT_TRUE(session->boxes().texts()[0].startsWith(QStringLiteral("The patient's account has already been closed.")));
    EXPECT_EQ(session->boxes().texts()[1], cashBasis("Laboratory", "Billing"));
    EXPECT_TRUE(ticked(*area.lstListXray, QStringLiteral("Chest pa")));
    EXPECT_TRUE(ticked(*area.lstListLaboratory, kCreatinine));
    EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Code), (QStringList{QStringLiteral("X001"), QStringLiteral("L001")}));
}

// The grid keeps its first row when it becomes empty, so the next order is written over the old
// cells. A study account and a price are left there first, then an order that has neither takes
// the row.
TEST_F(OrderingTest, AReusedFirstRowCarriesNothingOfTheOrderBefore)
{
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    enterDetails([this](frmRemarks& r) {
        // The Yes is armed before the double click on the study, since the question comes up while
        // the signal is being handled.
        session->boxes().answer(vbYes);
        r.mshflexStudy->setRow(1);
        emit r.mshflexStudy->DblClick();
    });
    toggle(*area.lstListLaboratory, kCreatinine);
    ASSERT_EQ(g.TextMatrix(1, OrderCol::StudyAccount), QStringLiteral("ST01"));
    toggle(*area.lstListLaboratory, kCreatinine);
    ASSERT_EQ(g.TextMatrix(1, OrderCol::Amount), QStringLiteral(" 150"));

    // Audiometry carries no price and no priority, also in a row that showed the old price.
    session->boxes().onDialog([this](QDialog* d) {
        auto* picker = qobject_cast<ExamPicker*>(d);
        EXPECT_TRUE(picker);
        enterDetails();
        toggle(*picker->list, QStringLiteral("Pure tone"));
        picker->cmdExit->click();
        return 0;
    });
    toggle(*area.lstListOthers, QStringLiteral("AUDIOMETRY"));
    ASSERT_EQ(g.Rows(), 2);
    // Comparing the whole row catches a leftover in any cell, the study ST01 and the price 150
    // included.
    EXPECT_EQ(rowCells(g, 1), (QStringList{"AU", "A001", "Pure tone audiometry", "1", "", "", "", "", "lstListAudio",
                                           "Pure tone audiometry" + blanks(30) + "AU A001", "0", "0", "0", "0", "0",
                                           ""}));
}

// --- the other departments and their pickers ---------------------------------------------------------------

TEST_F(OrderingTest, APickerOrdersAndWithdrawsAndItsExitUnticksTheDepartment)
{
    // The department line only leads to the picker: it is ticked while the picker is open and
    // unticked on exit, even though an order was made. The picker's own list keeps the ticks of
    // what was ordered.
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    QListWidget& others = *area.lstListOthers;
    session->boxes().onDialog([this](QDialog* d) {
        auto* picker = qobject_cast<ExamPicker*>(d);
        EXPECT_EQ(d->objectName(), QStringLiteral("frmHeart"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Heart Station Examinations"));
        EXPECT_TRUE(ticked(*frmFinal::Get().sendRequests->lstListOthers, QStringLiteral("HEART"))) << "while open";
        // The handler shows the dialog itself, so that the visibility check after Exit proves that
        // Exit hid it.
        d->show();
        enterDetails();
        toggle(*picker->list, QStringLiteral("Treadmill"));
        enterDetails();
        toggle(*picker->list, QStringLiteral("Ecg"));
        // Withdraws Treadmill within the same visit, which leaves Ecg as the single order and
        // moves it up to row 1.
        toggle(*picker->list, QStringLiteral("Treadmill"));
        QTest::mouseClick(picker->cmdExit, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        return 0;
    });
    toggle(others, QStringLiteral("HEART STATION"));
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(rowCells(g, 1).mid(0, 11),
              (QStringList{"HS", "H001", "Ecg 12 leads", "1", " 350", "", "N", "", "lstListHS",
                           "Ecg 12 leads" + blanks(38) + "HS H001", "0"}));
    EXPECT_FALSE(ticked(others, QStringLiteral("HEART STATION")));

    // Reopened, the picker shows its tick; removing the row from the grid unticks it there.
    ExamPicker& heart = ExamPicker::Get(Catalogue::HS);
    EXPECT_TRUE(ticked(*heart.list, QStringLiteral("Ecg")));
    g.setRow(1);
    // A double click on a grid row removes the order just as the delete button does, and the
    // change has to reach a picker that is not on screen.
    emit g.DblClick();
    EXPECT_TRUE(g.isEmptyGrid());
    EXPECT_FALSE(ticked(*heart.list, QStringLiteral("Ecg")));
    // The line was put back once: neither lost nor doubled in the list of two.
    EXPECT_EQ(heart.list->count(), 2);
}

// Closing the window has to hide the picker and untick its department without destroying the form,
// because its list still holds the tick that belongs to the order in the grid.
TEST_F(OrderingTest, TheNeurologyCloseBoxActsAsItsExit)
{
    SendRequestsArea& area = open();
    // A QPointer turns null when its object is deleted, so the check below can tell a hidden
    // picker from a destroyed one.
    QPointer<ExamPicker> neuro;
    session->boxes().onDialog([&](QDialog* d) {
        neuro = qobject_cast<ExamPicker*>(d);
        d->show();
        enterDetails();
        toggle(*neuro->list, QStringLiteral("Electro"));
        d->close();
        return 0;
    });
    toggle(*area.lstListOthers, QStringLiteral("NEUROLOGY"));
    // Lets pending window work run first, so that a deferred deletion would show up in the check
    // that follows.
    settle();
    ASSERT_TRUE(neuro) << "still loaded";
    EXPECT_FALSE(neuro->isVisible());
    EXPECT_FALSE(ticked(*area.lstListOthers, QStringLiteral("NEUROLOGY")));
    EXPECT_TRUE(ticked(*neuro->list, QStringLiteral("Electro")));
    area.mshflexOrders->setRow(1);
    area.cmdDelete->click();
    EXPECT_FALSE(ticked(*neuro->list, QStringLiteral("Electro")));
    EXPECT_TRUE(area.mshflexOrders->isEmptyGrid());
}

// Removes rows by button and by double click, and checks after each removal that no other order
// loses its row or its tick.
TEST_F(OrderingTest, RemovingRowsTouchesOnlyTheirOwnLines)
{
    SendRequestsArea& area = open();
    MSHFlexGrid& g = *area.mshflexOrders;
    // The blank only row of an empty grid: nothing happens.
    g.setRow(1);
    area.cmdDelete->click();
    EXPECT_EQ(g.Rows(), 2);

    enterDetails();
    toggle(*area.lstListLaboratory, kCreatinine);
    enterDetails();
    toggle(*area.lstListUltra, QStringLiteral("Kidneys"));
    // A row from request entry names no list.
    g.setRows(4);
    g.setTextMatrix(3, OrderCol::Dept, QStringLiteral("XR"));
    g.setTextMatrix(3, OrderCol::Code, QStringLiteral("X001"));
    g.setRow(3);
    area.cmdDelete->click();
    EXPECT_EQ(column(g, OrderCol::Code), (QStringList{QStringLiteral("L001"), QStringLiteral("U001")}));
    EXPECT_TRUE(ticked(*area.lstListLaboratory, kCreatinine));
    EXPECT_TRUE(ticked(*area.lstListUltra, QStringLiteral("Kidneys")));

    g.setRow(1);
    emit g.DblClick();
    EXPECT_EQ(column(g, OrderCol::Code), QStringList{QStringLiteral("U001")});
    EXPECT_FALSE(ticked(*area.lstListLaboratory, kCreatinine));
    EXPECT_TRUE(ticked(*area.lstListUltra, QStringLiteral("Kidneys")));
    // Row 1 again, because the ultrasound order moved up when the laboratory row was removed.
    g.setRow(1);
    emit g.DblClick();
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_TRUE(g.isEmptyGrid());
    EXPECT_EQ(g.TextMatrix(1, OrderCol::Amount), QStringLiteral(" 1200"));
}

// The hospital's other systems store 1 January 1900 for "no date": such a billing or discharge
// date closes no account, and the header shows no discharge.
TEST_F(OrderingTest, TheServersBlankDateClosesNoAccount)
{
    // In-patients and out-patients keep their dates in different tables, so the rule is checked
    // for both kinds of record.
    struct Case { const char* table; const char* hospNum; const char* idNum; const char* type; };
    for (const Case& c : {Case{"tbPatient", "100101", "512001", "I"}, Case{"tbOutpatient", "100201", "710001", "O"}}) {
        SCOPED_TRACE(c.table);
        // Set before the record is opened, because the header's discharge date is checked right
        // after opening.
        exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET BillingDate = '1900-01-01 00:00:00', DcrDate = '1900-01-01 00:00:00'"
                            " WHERE IDNum = '%2'").arg(QLatin1String(c.table), QLatin1String(c.idNum)));
        SendRequestsArea& area = open(QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum), QString::fromLatin1(c.type));
        EXPECT_EQ(frmFinal::Get().txtDateDischarged->text(), QString());
        enterDetails();
        toggle(*area.lstListLaboratory, kCreatinine);
        EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(" | ").toStdString();
        EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Code), QStringList{QStringLiteral("L001")});
        // A real billing date still closes it.
        exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET BillingDate = '2026-12-13 10:00:00' WHERE IDNum = '%2'")
                 .arg(QLatin1String(c.table), QLatin1String(c.idNum)));
        toggle(*area.lstListUltra, QStringLiteral("Kidneys"));
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_TRUE(session->boxes().last().text.startsWith(QStringLiteral("The patient's account has already been closed.")));
        // The next case opens another patient and has to begin with a new record and an empty
        // grid.
        frmFinal::Unload();
        settle();
    }
}

} // namespace
