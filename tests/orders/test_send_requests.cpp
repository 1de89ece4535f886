// Save on "&Send Requests", as the nurse uses it: exams ticked on the catalogue lists, Save
// clicked, then what reached the database, the printer and the tab.
#include "OrderingFixture.h"
#include "orders/NurseActivityArea.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerTrace.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "reports/ReportTestSupport.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmReprintLabForm.h"
#include "support/PrintServer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

const QString kAppend = QStringLiteral("STATION..Nurse_AppendNurseLogBook");
const QString kStatLine = QStringLiteral("STATION..sp_Nurse_SaveStatRequest");

class SendRequestsTest : public OrderingFixture
{
protected:
    QString extraFixture() const override
    {
        return QStringLiteral(R"sql(
INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric, MTSServerName, PhoneNum, IsLBDirectCharging,
    IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging)
VALUES ('GENERAL HOSPITAL', '1 RIZAL AVENUE', 0, 'MTS', '555-0101', 1, 1, 1, 1, 1);
INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('ST2', 'SECOND FLOOR');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID) VALUES ('PW-305', 'ST2', 'C');
UPDATE PATIENT_DATA..tbPatient SET AttendingDoctor1 = 'D001' WHERE IDNum = '512001';
)sql");
    }

    void SetUp() override
    {
        qputenv("CORVANTA_PRINTOUT_DIR", printouts.path().toUtf8());
        OrderingFixture::SetUp();
        Session.UnitDeptCode = QStringLiteral("DI");
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind == TraceEntry::Kind::Begin)
                inSend = true;
            if (inSend)
                ++sendCalls;
            if (inSend && failAt == sendCalls)
                throw DbError(QStringLiteral("injected failure"));
            if (e.kind == TraceEntry::Kind::Commit || e.kind == TraceEntry::Kind::Rollback)
                inSend = false;
            if (e.kind == TraceEntry::Kind::Procedure && e.text == failOn)
                throw DbError(QStringLiteral("injected failure"));
            if (e.kind == TraceEntry::Kind::Procedure && (e.text == kAppend || e.text == kStatLine))
                calls.push_back(e);
        });
    }
    void TearDown() override
    {
        ServerTrace::clearHook();
        frmPrintRequestForm::Unload();
        reporttest::closeAllViewers();
        OrderingFixture::TearDown();
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    }

    // Creatinine (STAT, fasting, post-dialysis), potassium (no price), a chest x-ray and a
    // kidney ultrasound, as the nurse ticks them.
    SendRequestsArea& orderFour(const QString& hospNum = QStringLiteral("100101"),
                                const QString& idNum = QStringLiteral("512001"), const QString& type = QStringLiteral("I"))
    {
        SendRequestsArea& area = open(hospNum, idNum, type);
        enterDetails([](frmRemarks& r) {
            r.Option1[1]->setChecked(true);
            r.txtRemarks->setPlainText(QStringLiteral("FASTING"));
            r.cboDialysis->setEditText(QStringLiteral("Post-Dialysis"));
        });
        toggle(*area.lstListLaboratory, QStringLiteral("Creatinine"));
        // Routine, whatever the clock proposes (after five and on Sundays the dialog proposes STAT).
        enterDetails([](frmRemarks& r) { r.Option1[0]->setChecked(true); });
        toggle(*area.lstListLaboratory, QStringLiteral("Potassium"));
        enterDetails();
        toggle(*area.lstListXray, QStringLiteral("Chest pa"));
        enterDetails();
        toggle(*area.lstListUltra, QStringLiteral("Kidneys"));
        EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Code), (QStringList{"L001", "L002", "X001", "U001"}));
        session->boxes().clear();
        calls.clear();
        return area;
    }

    void save(SendRequestsArea& area)
    {
        QTest::mouseClick(area.cmdSave, Qt::LeftButton);
        settle();
    }

    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return session->db().count(table, where == QLatin1String("1 = 1") ? QString() : where);
    }
    // What the send left in the database: log-book lines, STAT lines, staged and posted charges.
    QList<int> leftBehind()
    {
        return {count(QStringLiteral("STATION..tbNurseLogBook")), count(QStringLiteral("STATION..tbNurse_StatRequest")),
                count(QStringLiteral("STATION..tbNurse_DepartmentCharging")),
                count(QStringLiteral("BILLING..tbBillCharge")), count(QStringLiteral("STATION..tbNurseSend"))};
    }
    // The boxes shown, but for the one that says where a printed report went (no printer here).
    QStringList messages() const
    {
        QStringList out;
        for (const QString& t : session->boxes().texts())
            if (!t.contains(QLatin1String("The report was saved as a PDF file")))
                out << t;
        return out;
    }
    QStringList pdfs() const { return QDir(printouts.path()).entryList({QStringLiteral("*.pdf")}); }
    static bool anyTicked(const QListWidget& list)
    {
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->checkState() == Qt::Checked)
                return true;
        return false;
    }
    QList<QVariantList> valuesOf(const QString& procedure) const
    {
        QList<QVariantList> out;
        for (const TraceEntry& e : calls)
            if (e.text == procedure)
                out << e.values;
        return out;
    }

    QTemporaryDir printouts;
    std::vector<TraceEntry> calls;
    bool inSend = false;
    int sendCalls = 0;
    int failAt = 0;     // the call of the send (from its BEGIN) that fails, 0 none
    QString failOn;     // a procedure that fails wherever it is called
};

TEST_F(SendRequestsTest, EveryRowBecomesOneLogBookLineAndEachLaboratoryRowAStatLine)
{
    SendRequestsArea& area = orderFour();
    MSHFlexGrid& g = *area.mshflexOrders;
    // A row whose quantity reads 3 goes with 3, and is charged so.
    g.setTextMatrix(3, OrderCol::Qty, QStringLiteral("3"));
    save(area);
    EXPECT_EQ(messages(), QStringList());

    const QList<QVariantList> lines = valuesOf(kAppend);
    ASSERT_EQ(lines.size(), 4);
    const QString date = lines[0].value(8).toString();
    EXPECT_TRUE(QDateTime::fromString(date, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")).isValid()) << date.toStdString();
    struct Expected
    {
        const char* code;
        QVariant amount;
        const char* qty;
        const char* section;
        const char* dept;
        const char* remarks;
        const char* description;
        const char* stat;
        const char* specimen;
    };
    const Expected expected[] = {
        {"L001", QVariant::fromValue(Money::fromCentavos(15000)), "1", "C", "LB", "FASTING", "Creatinine", "Y", "S1"},
        {"L002", QVariant(), "1", "C", "LB", "", "Potassium", "N", "0"},
        {"X001", QVariant::fromValue(Money::fromCentavos(50000)), "3", "", "XR", "", "Chest pa", "N", "0"},
        {"U001", QVariant::fromValue(Money::fromCentavos(120000)), "1", "", "US", "", "Kidneys and urinary bladder", "N", "0"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].code);
        const Expected& x = expected[i];
        const QVariantList want{"100101", "512001", "I", x.code, x.amount, x.qty, " ", x.section, date, x.dept,
                                "D001", " ", "E-0001", x.remarks, x.description, "DI", x.stat, "0", x.specimen,
                                // the patient's codes as the first details dialog left them, on every row
                                "0", "2", 0, ""};
        ASSERT_EQ(lines[i].size(), 23);
        for (int v = 0; v < 23; ++v)
            EXPECT_EQ(lines[i][v], want[v]) << "value " << v + 1;
    }
    // Both laboratory rows, the routine one too, and nothing else.
    const QList<QVariantList> stat = valuesOf(kStatLine);
    ASSERT_EQ(stat.size(), 2);
    EXPECT_EQ(stat[0].mid(0, 7), (QVariantList{"L001", "S1", "C", "E-0001", "Y", "DI", date}));
    EXPECT_EQ(stat[1].value(0), QVariant("L002"));

    // Every switch is on: each department's rows are posted on a charge slip.
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ChargeSlip IS NOT NULL")), 4);
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillCharge WHERE RevenueID = 'XR'"))
                  .toLongLong(),
              150000);

    // The form came out as a PDF (no printer here), its box stands beside the window saying it
    // went to no printer, and the tab starts afresh.
    EXPECT_EQ(pdfs().size(), 1);
    ASSERT_TRUE(frmPrintRequestForm::Loaded());
    EXPECT_TRUE(frmPrintRequestForm::Get().isVisible());
    EXPECT_EQ(frmPrintRequestForm::Get().lblMessage[0]->text(), "The request form was not sent to a printer.");
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, OrderCol::Dept), QString());
    for (QListWidget* list : {area.lstListLaboratory, area.lstListXray, area.lstListUltra, area.lstListOthers})
        EXPECT_FALSE(anyTicked(*list)) << list->objectName().toStdString();
    EXPECT_TRUE(area.cmdSave->isEnabled());
    // The pending list shows the four requests.
    MSHFlexGrid& pending = *frmFinal::Get().nurseActivity->mshflexProcessed[NurseActivityArea::PendingGrid];
    EXPECT_EQ(pending.Rows() - 1, 4);
    // The patient's codes survive the reset: the next send carries post-dialysis again.
    EXPECT_EQ(ExamChecks.DialysisID, QStringLiteral("2"));
    EXPECT_FALSE(frmFinal::Get().sendRequests->hasUnsentOrders());
}

// On a print queue of the print system: the box says the form is on its way to the printer only
// when the queue took it; a queue refusing jobs is told, the form kept as a PDF, and the box offers
// REPRINT without saying it was sent.
struct QueueCase
{
    const char* name;
    bool accepting;
    const char* firstLine;
    int pdfs;
};

class SendOnAQueue : public SendRequestsTest, public ::testing::WithParamInterface<QueueCase>
{
};

TEST_P(SendOnAQueue, TheBoxAfterASendSaysTheFormWentToThePrinterOnlyWhenItDid)
{
    const QueueCase& c = GetParam();
    PrintServer server;
    if (!server.unavailable().isEmpty())
        GTEST_SKIP() << "no print server here: " << server.unavailable().toStdString();
    ASSERT_TRUE(server.addQueue("A4", "iso_a4_210x297mm"));
    ASSERT_TRUE(server.setDefault("A4"));
    ASSERT_TRUE(server.tool(c.accepting ? "cupsaccept" : "cupsreject", {"A4"}));
    SendRequestsArea& area = orderFour();
    save(area);
    ASSERT_TRUE(frmPrintRequestForm::Loaded());
    EXPECT_EQ(frmPrintRequestForm::Get().lblMessage[0]->text(), c.firstLine);
    EXPECT_EQ(pdfs().size(), c.pdfs);
    EXPECT_EQ(server.jobs("A4", 1, c.accepting ? 10000 : 500).size(), c.accepting ? 1 : 0);
    if (c.accepting) {
        EXPECT_EQ(session->boxes().boxes().size(), 0u) << session->boxes().texts().join('|').toStdString();
    } else {
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_TRUE(
            session->boxes().last().text.startsWith("The report was not printed: the printer \"A4\" refused it ("));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queues, SendOnAQueue,
    ::testing::Values(QueueCase{"TheQueueTakesTheForm", true,
                                "Printing of request form is now being sent to the printer. Depending on the speed "
                                "of your printer, it may take a minute or two before the request form is printed.",
                                0},
                      QueueCase{"TheQueueRefusesJobs", false, "The request form was not sent to a printer.", 1}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST_F(SendRequestsTest, AnOutPatientsRequestsGoAsAnOutPatients)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = 0, IsXRDirectCharging = 0,"
                        " IsUSDirectCharging = 0"));
    SendRequestsArea& area = orderFour(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    save(area);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(" | ").toStdString();
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("PatientType = 'O' AND IDNum = '710001'")), 4);
    // Nothing charged: no slip, so no form; the STAT lines wait for the next send of the user.
    EXPECT_EQ(count(QStringLiteral("BILLING..tbBillCharge")), 0);
    EXPECT_EQ(pdfs().size(), 0);
    EXPECT_EQ(area.mshflexOrders->TextMatrix(1, OrderCol::Dept), QString());
}

// The form names the patient's own type, and a send whose routine exam comes before a STAT one
// still goes to the laboratory as STAT; REPRINT shows the form the printer got.
TEST_F(SendRequestsTest, TheFormSaysThePatientsTypeAndStatWhenAnyExamIs)
{
    struct Case { const char* hospNum; const char* idNum; const char* type; const char* kind; };
    for (const Case& c : {Case{"100101", "512001", "I", "In-Patient"}, Case{"100201", "710001", "O", "Out-Patient"}}) {
        SCOPED_TRACE(c.kind);
        SendRequestsArea& area = open(QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum),
                                      QString::fromLatin1(c.type));
        enterDetails([](frmRemarks& r) { r.Option1[0]->setChecked(true); });
        toggle(*area.lstListLaboratory, QStringLiteral("Potassium"));
        enterDetails([](frmRemarks& r) { r.Option1[1]->setChecked(true); });
        toggle(*area.lstListLaboratory, QStringLiteral("Creatinine"));
        EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Stat), (QStringList{"N", "Y"}));
        session->boxes().clear();
        save(area);
        EXPECT_EQ(messages(), QStringList());
        ASSERT_TRUE(frmPrintRequestForm::Loaded());
        QTest::mouseClick(frmPrintRequestForm::Get().cmdOption[frmPrintRequestForm::Reprint], Qt::LeftButton);
        settle();
        ASSERT_EQ(reporttest::viewers().size(), 1);
        const QString form = reporttest::viewers().last()->CRViewer1->ReportSource()->plainText();
        for (const QString& expected : {QStringLiteral("Priority: STAT"), QString::fromLatin1(c.kind)})
            EXPECT_TRUE(form.contains(expected)) << expected.toStdString() << "\n" << form.toStdString();
        EXPECT_FALSE(form.contains(QLatin1String(c.type) == QLatin1String("I") ? "Out-Patient" : "In-Patient"));
        reporttest::closeAllViewers();
        frmFinal::Unload();
        settle();
    }
}

TEST_F(SendRequestsTest, AnEmptyGridOrAMovedPatientSendsNothing)
{
    SendRequestsArea& area = open();
    save(area);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("No data to be saved!"));
    EXPECT_EQ(session->boxes().last().title, AppTitle);
    frmFinal::Unload();
    settle();

    SendRequestsArea& moved = orderFour();
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = 'PW-305' WHERE IDNum = '512001'"));
    save(moved);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Patient is transfered to room PW-305  -ST2"));
    EXPECT_EQ(leftBehind(), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(moved.mshflexOrders->TextMatrix(1, OrderCol::Dept), QString());
    EXPECT_FALSE(anyTicked(*moved.lstListLaboratory));
}

TEST_F(SendRequestsTest, AFailureAtAnyCallOfTheSendLeavesNothingAndKeepsTheOrders)
{
    // How many calls a whole send makes, from its BEGIN to its COMMIT.
    SendRequestsArea& first = orderFour();
    save(first);
    const int callsOfASend = sendCalls;
    ASSERT_GT(callsOfASend, 10);
    frmFinal::Unload();
    settle();
    exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook; DELETE FROM STATION..tbNurse_StatRequest;"
                        "DELETE FROM STATION..tbNurse_DepartmentCharging; DELETE FROM BILLING..tbBillCharge;"
                        "DELETE FROM STATION..tbNurseSend"));
    frmPrintRequestForm::Unload();
    const int printed = pdfs().size();

    SendRequestsArea& area = orderFour();
    const QStringList orders = column(*area.mshflexOrders, OrderCol::Code);
    // The BEGIN itself, every call inside, the COMMIT.
    for (int at = 1; at <= callsOfASend; ++at) {
        SCOPED_TRACE(at);
        session->boxes().clear();
        sendCalls = 0;
        failAt = at;
        save(area);
        failAt = 0;
        ASSERT_GE(session->boxes().boxes().size(), 1u);
        EXPECT_EQ(session->boxes().boxes().front().text, QStringLiteral("Error While Saving Request  injected failure"));
        EXPECT_EQ(leftBehind(), (QList<int>{0, 0, 0, 0, 0}));
        EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Code), orders);
        EXPECT_TRUE(ticked(*area.lstListLaboratory, QStringLiteral("Creatinine")));
        EXPECT_TRUE(area.cmdSave->isEnabled());
        EXPECT_FALSE(frmPrintRequestForm::Loaded());
    }
    EXPECT_EQ(pdfs().size(), printed);

    // The kept orders go with the next click, once.
    session->boxes().clear();
    save(area);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook")), 4);
    EXPECT_EQ(pdfs().size(), printed + 1);
}

// Creatinine ticked here and at another workstation, sent there first: this send is refused whole
// in a sentence naming the other's request, nothing of it stays, and the orders stay for the nurse.
// Taken off, the rest go; the exam is requested and charged once.
TEST_F(SendRequestsTest, AnExamSentFromAnotherWorkstationSinceItWasTickedIsRefusedAndRequestedOnce)
{
    SendRequestsArea& area = orderFour();
    const QStringList orders = column(*area.mshflexOrders, OrderCol::Code);
    const std::unique_ptr<Connection> other = Connection::open(Db().DataSource());
    other->Execute(QStringLiteral(
        "INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, PatientType, ItemID, Description, Amount, Quantity, "
        "SectionID, RequestDate, RevenueID, RequestedBy, RequestingDept, Stat, SpecimenID, Status) VALUES "
        "('100101', '512001', 'I', 'L001', 'Creatinine', 150, '1', 'C', '2017-05-18 14:05:09', 'LB', 'E-0002', 'DI', "
        "'N', 'S1', 'P')"));
    const QString othersLine = QStringLiteral("ItemID = 'L001' AND RequestedBy = 'E-0002'");
    save(area);
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Creatinine: The same exam had been requested at...05/18/2017 02:05:09 PM   and it is "
                              "Pending...\n\nNothing was sent, and the orders are kept. Take this exam off the "
                              "orders and save again.")});
    EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message "));
    EXPECT_EQ(leftBehind(), (QList<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook"), othersLine), 1);
    EXPECT_EQ(column(*area.mshflexOrders, OrderCol::Code), orders);
    EXPECT_TRUE(ticked(*area.lstListLaboratory, QStringLiteral("Creatinine")));

    session->boxes().clear();
    toggle(*area.lstListLaboratory, QStringLiteral("Creatinine"));
    save(area);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook")), 4);
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ItemID = 'L001'")), 1);
    EXPECT_EQ(count(QStringLiteral("BILLING..tbBillCharge"), QStringLiteral("ItemID = 'L001'")), 0);
}

TEST_F(SendRequestsTest, AFailureAfterTheCommitSaysTheRequestsWentAndStillResets)
{
    SendRequestsArea& area = orderFour();
    failOn = QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm");
    save(area);
    failOn.clear();
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("The requests were sent. The laboratory request form could not be printed: injected failure"));
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook")), 4);
    EXPECT_EQ(area.mshflexOrders->TextMatrix(1, OrderCol::Dept), QString());
    // The box is there to print the form again.
    EXPECT_TRUE(frmPrintRequestForm::Loaded());

    // Leaving the window offers nothing more to send.
    session->boxes().clear();
    session->boxes().answer(vbNo);
    QTest::mouseClick(area.cmdExit, Qt::LeftButton);
    settle();
    EXPECT_EQ(session->boxes().texts(), QStringList{QStringLiteral("Do you want to Exit?")});
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseLogBook")), 4);
}

TEST_F(SendRequestsTest, TheReprintLauncherListsThePostedExamsOfTheSend)
{
    SendRequestsArea& area = orderFour();
    save(area);
    frmPrintRequestForm::Unload();
    int listed = -1;
    session->boxes().onDialog([&listed](QDialog* d) {
        auto* list = qobject_cast<frmReprintLabForm*>(d);
        EXPECT_TRUE(list) << d->objectName().toStdString();
        if (list)
            listed = list->mshflexLabList->Rows() - 1;
        return int(QDialog::Rejected);
    });
    QPushButton* reprint = area.cmdNextPatient[SendRequestsArea::ReprintForm];
    ASSERT_TRUE(reprint->isEnabled());
    QTest::mouseClick(reprint, Qt::LeftButton);
    settle();
    EXPECT_EQ(session->boxes().dialogs(), QStringList{QStringLiteral("frmReprintLabForm")});
    EXPECT_EQ(listed, 2);
}

} // namespace
