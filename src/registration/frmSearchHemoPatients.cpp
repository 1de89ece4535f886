#include "registration/frmSearchHemoPatients.h"

#include "platform/components/clsPatientFinder.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmNurseReport.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString kHemoPatientLists = QStringLiteral("HEMODIALYSIS..sp_HemoPatientLists");


} // namespace

frmSearchHemoPatients::frmSearchHemoPatients(frmNurseReport& sheet, QWidget* parent)
    : HemoRegistrationPicker({QStringLiteral("frmSearchHemoPatients"),
                              QStringLiteral("SearchPatient"),
                              1,
                              kHemoPatientLists,
                              true},
                             parent),
      m_sheet(sheet)
{
    dtpDateRegistered->setDate(ServerNow().date());
    txtSearch[0]->clear();
}

void frmSearchHemoPatients::prepareLoad(CurrentPatientLoad& load)
{
    m_clickedRow = MSHFlexList->Row();
    m_indexKnew = false;
    load.onChargePatient = [this](const clsPatient& master) {
        m_indexKnew = true;
        m_sheet.txtPatient->setText(CurrentPatient.CurrentPatientName);
        m_sheet.txtAge->setText(master.age);
        m_sheet.txtSex->setText(master.sex);
        m_sheet.txtHospNum->setText(CurrentPatient.CurrentHospNum);
        m_sheet.txtIdNum->setText(CurrentPatient.CurrentAdmissionNum);
        m_sheet.txtDateAdmitted->setText(CurrentPatient.CurrentAdmissionDate);
        m_sheet.txtRoom->setText(CurrentPatient.CurrentRoomID);
    };
}

void frmSearchHemoPatients::writeRegistration(int row)
{
    // The boxes must hold the patient of this row: a double-click on a row the last click did not
    // load loads it first.
    if (m_clickedRow != row)
        MSHFlexList_Click();
    m_sheet.txtHospNum->setText(CurrentPatient.CurrentHospNum);
    m_sheet.txtIdNum->setText(CurrentPatient.CurrentAdmissionNum);
    m_sheet.txtDateAdmitted->setText(CurrentPatient.CurrentAdmissionDate);
    const bool pay = MSHFlexList->TextMatrix(row, ListCol::Class).trimmed() == QLatin1String("P");
    m_sheet.optClass.at(pay ? 0 : 1)->setChecked(true);
    // Name, room, age and sex come from this pick alone: the index's record for a charge patient it
    // knows, else the row (and a cash patient's registration for age and sex), never from a
    // patient picked before.
    m_sheet.txtPatient->setText(m_indexKnew ? CurrentPatient.CurrentPatientName
                                             : MSHFlexList->TextMatrix(row, ListCol::PatientName));
    m_sheet.txtRoom->setText(MSHFlexList->TextMatrix(row, ListCol::RoomID));
    m_sheet.txtAge->setText(CurrentPatient.CurrentAge);
    m_sheet.txtSex->setText(CurrentPatient.CurrentSex);
}
