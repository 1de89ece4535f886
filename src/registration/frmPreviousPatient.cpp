/*
 * Lets the charges inquiry pick a patient from earlier hemodialysis registrations. The list and
 * the patient lookup belong to HemoRegistrationPicker; this class adds what a chosen row writes
 * into the shared inquiry window. prepareLoad blanks the header and supplies callbacks for the
 * patient's details, and writeRegistration copies the row's numbers, date and class.
 * installPreviousPatientPicker has to run before the inquiry can open this list.
 */
#include "registration/frmPreviousPatient.h"

#include "base/DateText.h"
#include "base/MsgBox.h"
#include "charging/frmInquireCharges.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"

#include <QLabel>
#include <QRadioButton>

namespace {

const QString kListPrevious = QStringLiteral("HEMODIALYSIS..sp_ListPrevious_HemoPatient");


// The inquiry's header labels that a row click writes.
namespace Label {
// Positions in the inquiry's lblName, running without a gap from LastName 6 to HemoNum 14.
// prepareLoad clears them as one range, so a label added here must keep the run unbroken.
enum : int { LastName = 6, FirstName, MiddleName, Room, Station, Account, HospNum, AdmissionNum, HemoNum };
}

frmInquireCharges& inquiry()
{
    return frmInquireCharges::Get();
}

void setLabel(int index, const QString& text)
{
    inquiry().lblName.at(index)->setText(text);
}

} // namespace

void installPreviousPatientPicker()
{
    // The inquiry calls this with the latest day it allows; the list opens on that day and cannot
    // go past it. The dialog lives only for the call, and true is returned only for an accepted
    // pick.
    frmInquireCharges::setPreviousPatientPicker([](QWidget* parent, const QDate& lastDay) {
        frmPreviousPatient list(parent);
        list.dtpDateRegistered->setMaximumDate(lastDay);
        list.dtpDateRegistered->setDate(lastDay);
        ShowModal(&list);
        return list.result() == QDialog::Accepted;
    });
}

frmPreviousPatient::frmPreviousPatient(QWidget* parent)
    : HemoRegistrationPicker({QStringLiteral("frmPreviousPatient"),
                              QStringLiteral("Hemodialysis Patient (Previous)"),
                              3,
                              kListPrevious,
                              false},
                             parent)
{
}

void frmPreviousPatient::prepareLoad(CurrentPatientLoad& load)
{
    // Every click starts the inquiry's header afresh, numbers included, so nothing of a patient
    // clicked before survives where this patient's sources have nothing to write, and the names
    // never stand beside another registration's numbers.
    for (int i = Label::LastName; i <= Label::HemoNum; ++i)
        setLabel(i, QString());
    // The callbacks capture nothing and reach the labels through inquiry(), so they do not depend
    // on this dialog. Cash patients have no account number here and show "CASH" instead.
    load.onCashPatient = [](const Recordset& cash) {
        setLabel(Label::LastName, cash.text(QStringLiteral("LastName")).trimmed());
        setLabel(Label::FirstName, cash.text(QStringLiteral("FirstName")).trimmed());
        setLabel(Label::MiddleName, cash.text(QStringLiteral("MiddleName")).trimmed());
        setLabel(Label::Account, QStringLiteral("CASH"));
    };
    load.onChargePatient = [](const clsPatient& master) {
        setLabel(Label::LastName, master.LastName.trimmed());
        setLabel(Label::FirstName, master.FirstName.trimmed());
        setLabel(Label::MiddleName, master.MiddleName.trimmed());
        setLabel(Label::Account, master.Account.AccountNumber);
    };
    // An out-patient has no room of his own, so fixed texts are written. An admission writes only
    // its room, and the station stays blank from the clearing above.
    load.onOutPatientVisit = [] {
        setLabel(Label::Room, QStringLiteral("OPD"));
        setLabel(Label::Station, QStringLiteral("HEMODIALYSIS/OPD"));
    };
    load.onAdmission = [](const clsAdmission& admission) { setLabel(Label::Room, admission.Room.RoomID); };
}

void frmPreviousPatient::writeRegistration(int row)
{
    setLabel(Label::HospNum, MSHFlexList->TextMatrix(row, ListCol::HospNum).trimmed());
    setLabel(Label::AdmissionNum, MSHFlexList->TextMatrix(row, ListCol::AdmissionNum).trimmed());
    setLabel(Label::HemoNum, MSHFlexList->TextMatrix(row, ListCol::HemoNum).trimmed());
    // A registration without a readable date leaves the pickers as they were.
    const QDateTime registered = DateText::parse(MSHFlexList->TextMatrix(row, ListCol::AdmissionDate).trimmed());
    if (registered.isValid()) {
        // The registration moment is split over two pickers: 5 March 14:20 puts 5 March in the
        // first and 14:20 in the second.
        inquiry().dtpChargeDate.at(0)->setDate(registered.date());
        inquiry().dtpChargeDate.at(1)->setTime(registered.time());
    }
    // Only "P" selects the first type; any other class, a blank one included, selects the second.
    const bool pay = MSHFlexList->TextMatrix(row, ListCol::Class).trimmed() == QLatin1String("P");
    inquiry().optType.at(pay ? 0 : 1)->setChecked(true);
}
