/*
 * Checks the laboratory request form from a send to the printed page. Exams are posted with
 * send(), Save_LabRequestForm stores one line for each laboratory exam and prints the form, and
 * Print_LabRequestForm shows the same form in a viewer so that its text can be read. The fixture
 * sets the global patient and hospital values the form's header draws on, and records the values
 * of each call that saves a line. The last test covers the texts for the transplant and dialysis
 * codes, which are kept in global state between calls.
 */
#include "SendFixture.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerTrace.h"
#include "reports/ReportTestSupport.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral(R"sql(
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID) VALUES
    ('L001', 'COMPLETE BLOOD COUNT', 'H'), ('L012', 'POTASSIUM', 'C'), ('L020', 'CREATININE', 'C');
)sql");

using sendtest::kSendDate;
using sendtest::send;

class LabRequestFormTest : public ::testing::Test
{
protected:
    LabRequestFormTest()
    {
        qputenv("CORVANTA_PRINTOUT_DIR", printouts.path().toUtf8());
        Session.UnitDeptCode = QStringLiteral("DI");
        Session.ServerDate = kSendDate;
        HospitalInfo.HospitalAddress = QStringLiteral("1 RIZAL AVENUE");
        HospitalInfo.HospitalPhone = QStringLiteral("555-0101");
        // The patient index's record as the header's fields come out of it, set by hand: the
        // form's fields are shown against records the demo and the fixture do not hold.
        finder.InitConnection(&Db(), QString());
        // The blanks around the number are deliberate: the saved line must carry ACC-77 without
        // them.
        finder.PatientMaster.Account.AccountNumber = QStringLiteral(" ACC-77 ");
        finder.Admission.AttendingDoctor1.code = QStringLiteral("D001");
        finder.Admission.Room.Accomodation.Description = QStringLiteral("PRIVATE");
        PatientFinder = &finder;
        // Keeps the parameters of every call that saves a form line, in call order, so the tests
        // can check what was sent as well as what was stored.
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind == TraceEntry::Kind::Procedure && e.text == QLatin1String("LABORATORY..Lab_SaveRequestForm"))
                formLines.push_back(e.values);
        });
    }
    ~LabRequestFormTest() override
    {
        // The hook holds a pointer to this fixture and PatientFinder points at one of its members,
        // so both are cleared before the members are destroyed.
        ServerTrace::clearHook();
        PatientFinder = nullptr;
        reporttest::closeAllViewers();
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    }

    // The printed forms, one PDF for each; an empty list means that nothing was printed.
    QStringList pdfs() const { return QDir(printouts.path()).entryList({QStringLiteral("*.pdf")}); }

    QTemporaryDir printouts;
    ProgramSession session{kFixture};
    clsPatientFinder finder;
    RequestFormPatient patient{QStringLiteral("100101"), QStringLiteral("512001"), QStringLiteral("DELA CRUZ, JUAN"),
                               QStringLiteral("54"), QStringLiteral("M"), QStringLiteral("PW-201"),
                               QStringLiteral("SANTOS, ANA"), QStringLiteral("I")};
    std::vector<QVariantList> formLines;
};

TEST_F(LabRequestFormTest, ASendPrintsOneFormWhoseLinesKeepTheirOwnPriorityAndSection)
{
    HospitalInfo.IsLBDirectCharging = true;
    ExamChecks.TransplantID = QStringLiteral("0");
    ExamChecks.DialysisID = QStringLiteral("2");
    // Four rows, three of them for the laboratory. The X-ray row must reach neither the saved
    // lines nor the page, and only POTASSIUM is urgent.
    const QString sendID = send({{"LB", "L001", "H", "N"}, {"XR", "X001", "G", "N"}, {"LB", "L012", "C", "Y"},
                                 {"LB", "L020", "C", "N"}}, patient.IDNum);
    // One urgent laboratory row among routine ones is enough.
    ASSERT_TRUE(Has_StatRequests(QStringLiteral("E-0001"), sendID));

    EXPECT_EQ(Save_LabRequestForm(patient, sendID), FormPrint::Printed);
    EXPECT_EQ(pdfs().size(), 1);
    // Fatal on a mismatch, because the lines are indexed right below.
    ASSERT_EQ(formLines.size(), 3u);
    // The first line whole; then each line's own priority and section.
    EXPECT_EQ(formLines[0], (QVariantList{"NS", "L001", "S01", "E-0001", "H", "E-0001", "N", "ACC-77",
                                          SentRequests.LastRequestNum, "D001", kSendDate, "E-0001"}));
    // Position 4 is the section and position 6 the priority. The second line has C and Y where the
    // first has H and N, so values carried over from the first line would fail here.
    EXPECT_EQ(formLines[1].value(4).toString(), QStringLiteral("C"));
    EXPECT_EQ(formLines[1].value(6).toString(), QStringLiteral("Y"));
    EXPECT_EQ(formLines[2].value(6).toString(), QStringLiteral("N"));
    EXPECT_EQ(session.db().count(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("UserID = 'E-0001'")), 3);
    EXPECT_EQ(ExamChecks.TransplantText, QStringLiteral("Non_Transplant"));
    EXPECT_EQ(ExamChecks.DialysisText, QStringLiteral("Post-Dialysis"));

    // The same header values and rows, shown in a viewer: what the printed pages carry.
    ASSERT_TRUE(Print_LabRequestForm(patient, SentRequests.LastReferenceNum, QStringLiteral("N"), QStringLiteral("C"),
                                     {QStringLiteral("\\LabRequestForm.RPT"), QStringLiteral("FORM"), false}));
    // The only viewer is the one just opened; the save above printed to a file without showing
    // one.
    ASSERT_EQ(reporttest::viewers().size(), 1);
    const QString text = reporttest::viewers().last()->CRViewer1->ReportSource()->plainText();
    for (const QString& expected :
         {QStringLiteral("1 RIZAL AVENUE"), QStringLiteral("Reference #: ") + SentRequests.LastReferenceNum,
          QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("Accommodation: PRIVATE"), QStringLiteral("Priority: ROUTINE"),
          QStringLiteral("Non_Transplant"), QStringLiteral("Post-Dialysis"), QStringLiteral("SANTOS, ANA"),
          QStringLiteral("In-Patient"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("POTASSIUM"),
          QStringLiteral("CREATININE"), QStringLiteral("STAT")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("X001")));
}

TEST_F(LabRequestFormTest, WithoutLaboratoryChargingTheSendHasNoFormToPrint)
{
    HospitalInfo.IsLBDirectCharging = false;
    // Were this old number still there after the send, the form could be looked up under another
    // send's slip.
    SentRequests.LastReferenceNum = QStringLiteral("000000099");   // an earlier send's: cleared by this send
    const QString sendID = send({{"LB", "L001", "H", "Y"}});
    // The urgent request is found although no slip was charged: this check and the printing of the
    // form do not depend on each other.
    ASSERT_TRUE(Has_StatRequests(QStringLiteral("E-0001"), sendID));
    EXPECT_EQ(Save_LabRequestForm(patient, sendID), FormPrint::NoLines);
    EXPECT_TRUE(formLines.empty());
    EXPECT_TRUE(pdfs().isEmpty());

    // A send without laboratory rows has no STAT line.
    HospitalInfo.IsXRDirectCharging = true;
    // X-ray charging is on, so this send does charge something; it still has no urgent laboratory
    // request.
    EXPECT_FALSE(Has_StatRequests(QStringLiteral("E-0001"), send({{"XR", "X001", "G", "N"}})));
}

TEST_F(LabRequestFormTest, CodesOutsideTheTableKeepTheLastText)
{
    struct Case
    {
        const char* transplant;
        const char* dialysis;
        const char* transplantText;
        const char* dialysisText;
    };
    // The order matters, because each case starts from the texts the one before it left. The first
    // sets both. The second shows that blanks around a code are ignored. In the third, 2 and an
    // empty code change nothing, so Transplant and Pre-Dialysis stay. The fourth sets both again,
    // and the fifth keeps them for an empty code and 7.
    const Case cases[] = {{"0", "0", "Non_Transplant", "None"}, {" 1 ", "1", "Transplant", "Pre-Dialysis"},
                          {"2", "", "Transplant", "Pre-Dialysis"}, {"0", "2", "Non_Transplant", "Post-Dialysis"},
                          {"", "7", "Non_Transplant", "Post-Dialysis"}};
    for (const Case& c : cases) {
        Set_TransplantDialysisText(QString::fromLatin1(c.transplant), QString::fromLatin1(c.dialysis));
        EXPECT_EQ(ExamChecks.TransplantText, QString::fromLatin1(c.transplantText)) << c.transplant;
        EXPECT_EQ(ExamChecks.DialysisText, QString::fromLatin1(c.dialysisText)) << c.dialysis;
    }
}

} // namespace
