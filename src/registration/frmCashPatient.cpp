/*
 * Lets the nurse pick one row from a searchable list and hands it back through the shared
 * CurrentPatient. The constructor builds the common list layout, shows the empty grid and runs the
 * first load, which sends both search texts to a stored procedure. A double-click stores the row's
 * number and accepts the dialog.
 */
#include "registration/frmCashPatient.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/modGlobals.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString kListProcedure = QStringLiteral("HEMODIALYSIS..sp_List_CashPatient");

} // namespace

const DataList& frmCashPatient::cashList()
{
    // CashCol's numbers follow this column order, with the blank column as 0, so moving a column
    // here means changing that enum too.
    static const DataList list{.columns = {{"  ", 1, {}},
                                           {"<Hospital #", 960, "Hospital #"},
                                           {"<LastName          ", 2000, "LastName"},
                                           {"<FirstName          ", 2000, "FirstName"},
                                           {"<MiddleName          ", 2000, "MiddleName"}},
                               .fill = DataList::Fill::Presized,
                               .first = DataList::FirstColumn::Declared};
    return list;
}

frmCashPatient::frmCashPatient(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashPatient"));
    setWindowTitle(QStringLiteral("List Of Cash Patients"));
    Forms::setTitleBar(this);
    FamilyLayout layout;
    layout.title = QStringLiteral("Cash Patient Searching");
    layout.searchBoxes = 2;
    layout.gridEnterOpens = false;
    buildFamilyLayout(this, layout);
    setFixedSize(twipsSize(12735, 7200));
    showEmptyList(cashList());
    Load_CashPatients();
}

void frmCashPatient::runLoader()
{
    runGuarded(QString(), [this] { loadList(cashList(), kListProcedure, {txtSearch[0]->text(), txtSearch[1]->text()}); });
}

void frmCashPatient::MSHFlexList_EnterCell()
{
    // Row 0 is the heading: row 3 of an 11-row grid reads "3  out of  10".
    lblRecNum->setText(QString::number(MSHFlexList->Row()) + QStringLiteral("  out of  ") +
                       QString::number(MSHFlexList->Rows() - 1));
}

void frmCashPatient::MSHFlexList_DblClick()
{
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(MSHFlexList->Row(), CashCol::HospNum);
    // The cash registration's search replaces this "C" with "O" once the dialog returns.
    CurrentPatient.CurrentPatientType = QStringLiteral("C");
    accept();
}
