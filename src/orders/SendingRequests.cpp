// Save on "&Send Requests": every row of the orders grid goes to its department in one
// transaction, as one log-book line, a STAT line for the laboratory's and the direct charging the
// hospital has switched on; the laboratory request form prints after the commit.
#include "orders/SendRequestsArea.h"

#include "orders/DepartmentCharging.h"
#include "orders/ExamPicker.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/LabRequestForm.h"

#include "common/RecordWindow.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "shared/modReport.h"
#include "shared/modRequestChecks.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kLaboratory = QStringLiteral("LB");

// The pickers a send closes; the heart station's and neurology's stay loaded.
const Catalogue kPickersClosedBySend[] = {Catalogue::PT, Catalogue::CT, Catalogue::RTS, Catalogue::Audio,
                                          Catalogue::Nuclear};

// An order of the send the same exam's request, still pending, stands for already: sent from another
// workstation since the exam was ticked here.
struct AlreadyPending
{
    QString description;
    QString requestDate;
};

} // namespace

NurseLogBookEntry SendRequestsArea::orderLogBookEntry(int row) const
{
    const MSHFlexGrid& g = *mshflexOrders;
    const auto cell = [&](int col) { return col < g.Cols() ? g.TextMatrix(row, col).trimmed() : QString(); };
    const RecordWindow& w = window();
    NurseLogBookEntry e;
    e.HospNum = w.txtPno->text();
    e.IDNum = w.txtId->text();
    // An out-patient's request is an out-patient's at the department too.
    e.PatientType = w.patient().PatientType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
    e.ItemID = cell(OrderCol::Code);
    const QString amount = cell(OrderCol::Amount);
    if (!amount.isEmpty()) {
        e.Amount = Money::parse(amount);
        if (!e.Amount)
            throw DbError(QStringLiteral("The amount of order row %1 (%2) is not an amount.").arg(row).arg(amount));
    }
    // The quantity the nurse sees in the row is the quantity the department gets.
    e.Quantity = cell(OrderCol::Qty);
    if (e.Quantity.isEmpty())
        e.Quantity = QStringLiteral("1");
    e.Dosage = QStringLiteral(" ");
    e.SectionID = cell(OrderCol::Section);
    e.RequestDate = Session.ServerDate;
    e.RevenueID = cell(OrderCol::Dept);
    e.DoctorID = w.patient().AttendingDoctorCode;
    e.RequestedBy = SignedOnEmployeeCode();
    e.Remarks = cell(OrderCol::Remarks);
    e.Description = cell(OrderCol::Description);
    e.RequestingDept = Session.UnitDeptCode;
    e.Stat = cell(OrderCol::Stat);
    e.GenericMark = QStringLiteral("0");
    e.SpecimenID = cell(OrderCol::Specimen);
    // The patient's codes at the moment of the send, the same on every row.
    e.TransplantID = ExamChecks.TransplantID.trimmed();
    e.DialysisID = ExamChecks.DialysisID.trimmed();
    e.AMPickup = cell(OrderCol::AMPickUp).toInt();
    e.StudyAccount = cell(OrderCol::StudyAccount);
    return e;
}

void SendRequestsArea::cmdSave_Click()
{
    if (mshflexOrders->TextMatrix(1, OrderCol::Dept).isEmpty()) {
        MsgBox(QStringLiteral("No data to be saved!"), vbOKOnly);
        return;
    }
    try {
        Check_PatientRoom();
    } catch (const DbError& e) {
        showFailure({}, e.Description(), AppTitle, vbOKOnly);
        return;
    }
    if (PatientTransferred) {
        Reset_Orders();
        return;
    }

    // Save comes back with the keyboard it had: an Enter pressed again by habit never deletes an
    // order kept after a failure.
    ButtonAway saving(cmdSave);
    const SendResult sent = Save_Requests();
    Load_RequestLists();
    // A send that failed left nothing behind: its orders stay for the nurse to send again.
    if (sent == SendResult::Sent)
        Reset_Orders();
    saving.back();
    if (sent == SendResult::Sent)
        emit saved();
}

void SendRequestsArea::Check_PatientRoom()
{
    PatientTransferred = false;
    const RecordWindow& w = window();
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                                      {w.txtId->text(), w.txtPno->text(), w.txtRoom->text()});
    if (!rs.eof()) {
        const QString room = rs.text("RoomID");
        const QString station = rs.text("StationID");
        rs.Close();
        MsgBox(QStringLiteral("Patient is transfered to room ") + room + QStringLiteral("  -") + station, vbOKOnly);
        PatientTransferred = true;
        return;
    }
    rs.Close();
}

QString SendRequestsArea::Send_Orders()
{
    const RecordWindow& w = window();
    // Every line and the laboratory form carry the transplant and dialysis marks of this record's
    // patient, as the details dialog stored them: the other record's load reads its own patient's
    // into the shared ones. An admission without stored marks has none.
    ExamChecks.TransplantID = QStringLiteral("0");
    ExamChecks.DialysisID = QStringLiteral("0");
    Get_PatientOtherInfo(w.txtId->text(), nullptr);
    QString sendID;
    InTransaction([&] {
        Get_ServerDate();
        Get_HospitalInfo();
        sendID = Begin_Send(w.txtId->text());
        DepartmentNotes notes;
        for (int row = 1; row < mshflexOrders->Rows(); ++row) {
            const NurseLogBookEntry line = orderLogBookEntry(row);
            // Asked at the tick, and again here, under the send's write lock: one exam for one
            // patient is requested, and charged, once.
            if (const std::optional<QString> at = Pending_RequestDate(line.IDNum, line.ItemID, line.RevenueID))
                throw AlreadyPending{line.Description, *at};
            Append_NurseLogBook(line);
            if (line.RevenueID == kLaboratory)
                Save_StatRequest(line.ItemID, line.SpecimenID, line.SectionID, line.Stat, line.RequestDate, sendID);
            notes.note(line.RevenueID);
        }
        Charge_Departments(notes, w.txtId->text(), Session.ServerDate, sendID);
    });
    return sendID;
}

SendRequestsArea::SendResult SendRequestsArea::Save_Requests()
{
    QString sendID;
    try {
        sendID = Send_Orders();
    } catch (const AlreadyPending& pending) {
        SentRequests.LastRequestNum.clear();
        SentRequests.LastReferenceNum.clear();
        MsgBox(pending.description + QStringLiteral(": ") + Pending_Message(pending.requestDate) +
                   QStringLiteral("\n\nNothing was sent, and the orders are kept. Take this exam off the orders and "
                                  "save again."),
               vbOKOnly, QStringLiteral("Message "));
        return SendResult::NotSent;
    } catch (const DbError& e) {
        // Nothing of the send stays, and the numbers of an earlier send are not this one's.
        SentRequests.LastRequestNum.clear();
        SentRequests.LastReferenceNum.clear();
        showFailure({}, QStringLiteral("Error While Saving Request  ") + e.Description(), AppTitle, vbOKOnly);
        return SendResult::NotSent;
    }
    SentRequests.LastSendID = sendID;
    Print_SentForm(sendID);
    return SendResult::Sent;
}

void SendRequestsArea::Print_SentForm(const QString& sendID)
{
    RecordWindow& w = window();
    bool laboratory = false;
    bool onPrinter = false;
    try {
        laboratory = Has_StatRequests(SignedOnEmployeeCode(), sendID);
        if (laboratory)
            onPrinter = Save_LabRequestForm(formPatientOf(w), sendID) == FormPrint::Printed
                        && LastDirectPrintReachedPrinter();
    } catch (const DbError& e) {
        showFailure({},
                    QStringLiteral("The requests were sent. The laboratory request form could not be printed: ") +
                        e.Description(),
                    AppTitle, vbOKOnly);
    }
    // From the box the form can be printed again, whatever became of the first print.
    if (laboratory)
        frmPrintRequestForm::ShowFor(w, onPrinter);
}

void SendRequestsArea::Reset_Orders()
{
    for (Catalogue department : kPickersClosedBySend)
        unloadPicker(department);
    Initialize();
    // The reset puts the codes back to "0"; the next send carries the patient's own again.
    runGuarded(QString(), [this] { Get_PatientOtherInfo(window().txtId->text(), &window()); });
}
