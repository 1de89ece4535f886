/*
 * Searches the hospital's in-, out- or ER patients and starts a registration from the result. The
 * chosen option decides which patients the stored procedure returns, a row click puts the row's
 * numbers into the shared pick, and the registration window reads that pick when it opens.
 * Changing the option empties both the list and the pick, so the two stay in step.
 */
#include "registration/frmSearch.h"

#include "base/Controls.h"
#include "base/Twips.h"
#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmCashRegister.h"
#include "registration/frmRegister.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kSearchProcedure = QStringLiteral("HEMODIALYSIS..sp_Get_HemoPatient");

namespace Option {
enum : int { InPatient = 0, OutPatient = 1, ERPatient = 2 };
}
namespace Link {
enum : int { ChargeOutPatient = 0, CashOutPatient = 1 };
}

} // namespace

const DataList& frmSearch::searchList()
{
    // The numbers, the name and the dates of the registration columns.
    static const DataList list = [] {
        DataList l{.columns = {{"  ", 1, {}}},
                   .fill = DataList::Fill::Presized,
                   .first = DataList::FirstColumn::Declared};
        const std::vector<DataList::Column> registration = registrationColumns();
        // The blank leading column is followed by the first six registration columns.
        // registrationColumns must return at least six, or the range runs past its end.
        l.columns.insert(l.columns.end(), registration.begin(), registration.begin() + 6);
        return l;
    }();
    return list;
}

frmSearch::frmSearch()
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Register Patient"));
    FamilyLayout layout;
    layout.title = QStringLiteral("Patient Searching");
    layout.buttons = 1;
    layout.enterSearches = false;
    layout.searchStartsEnabled = false;
    layout.patientTypeOptionsVisible = true;
    layout.registrationPick = true;
    layout.proceduresHeading = QStringLiteral("Register Patient");
    layout.procedureLinks = {QStringLiteral("Out-Patient ( Charge )"), QStringLiteral("Out-Patient ( Cash )")};
    buildFamilyLayout(this, layout);
    // Checked before the signals are connected, so that this first choice does not run
    // optPatientType_Click while the window is still being built.
    optPatientType[Option::InPatient]->setChecked(true);
    for (QRadioButton* option : optPatientType)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Switching options fires toggled twice, once for the button that goes off and once
            // for the one that goes on. Reacting to the second alone clears the list once per
            // switch.
            if (on)
                optPatientType_Click();
        });
    resize(twips(12735), twips(7800));
    followWindowSize(height());
    Form_Load();
}

void frmSearch::Form_Load()
{
    CurrentPatient.SelectedRow = 0;
    layOutEmptyGrid();
}

void frmSearch::layOutEmptyGrid()
{
    showEmptyList(searchList());
}

void frmSearch::presetInPatient()
{
    optPatientType[Option::InPatient]->setEnabled(true);
    optPatientType[Option::InPatient]->setChecked(true);
    optPatientType[Option::OutPatient]->setEnabled(false);
    optPatientType[Option::ERPatient]->setEnabled(false);
}

// Checking Out-Patient runs optPatientType_Click if another option was checked, which empties the
// list and the pick. If it was checked already, no signal fires and the list stays.
void frmSearch::presetOutPatient()
{
    optPatientType[Option::OutPatient]->setEnabled(true);
    optPatientType[Option::ERPatient]->setEnabled(true);
    optPatientType[Option::OutPatient]->setChecked(true);
    optPatientType[Option::InPatient]->setEnabled(false);
}

// The rows are about to go, so the pick taken from them goes too; otherwise a registration could
// open on a patient who is no longer listed.
void frmSearch::optPatientType_Click()
{
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    lblRecNum->clear();
    CurrentPatient.SelectedRow = 0;
    layOutEmptyGrid();
    txtSearch[0]->setFocus();
}

// Works with two codes: the procedure gets "A", "O" or "E", while the shared patient type knows
// "I" and "O". An ER search therefore sends "E" but sets the type to "O".
void frmSearch::Search_Patients()
{
    QString kind;
    if (optPatientType[Option::InPatient]->isChecked()) {
        CurrentPatient.CurrentPatientType = QStringLiteral("I");
        kind = QStringLiteral("A");
    } else {
        CurrentPatient.CurrentPatientType = QStringLiteral("O");
        kind = optPatientType[Option::OutPatient]->isChecked() ? QStringLiteral("O") : QStringLiteral("E");
    }
    runGuarded({}, [&] {
        if (loadList(searchList(), kSearchProcedure, {kind, txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()}))
            MSHFlexList->setFocus();
    });
}

void frmSearch::MSHFlexList_Click()
{
    const int r = MSHFlexList->Row();
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(r, ListCol::HospNum);
    Registration.RegIDNum = MSHFlexList->TextMatrix(r, ListCol::AdmissionNum);
    CurrentPatient.ListRow = r;
    CurrentPatient.SelectedRow = r;
}

// Sets the type but not the numbers: those come from MSHFlexList_Click, which must have run for
// this row before.
void frmSearch::MSHFlexList_DblClick()
{
    CurrentPatient.CurrentPatientType =
        optPatientType[Option::InPatient]->isChecked() ? QStringLiteral("I") : QStringLiteral("O");
    frmRegister::Open(this);
}

void frmSearch::lblProcedures_Click(int index)
{
    // With both numbers empty, frmRegister's Form_Load stops after preparing a blank window, which
    // is what the charge link wants. Any index other than the charge link's opens the cash
    // registration.
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    if (index == Link::ChargeOutPatient) {
        CurrentPatient.CurrentPatientType = QStringLiteral("O");
        frmRegister::Open(this);
    } else {
        frmCashRegister registration(this);
        registration.Open();
    }
}
