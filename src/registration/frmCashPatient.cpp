#include "registration/frmCashPatient.h"

#include "base/Controls.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/modGlobals.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString kListProcedure = QStringLiteral("HEMODIALYSIS..sp_List_CashPatient");

} // namespace

const PatientListWindow::GridLayout& frmCashPatient::cashGrid()
{
    static const GridLayout grid{
        QStringLiteral("  |<Hospital #|<LastName          |<FirstName          |<MiddleName          "),
        {{1, QString()},
         {960, QStringLiteral("Hospital #")},
         {2000, QStringLiteral("LastName")},
         {2000, QStringLiteral("FirstName")},
         {2000, QStringLiteral("MiddleName")}}};
    return grid;
}

frmCashPatient::frmCashPatient(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashPatient"));
    setWindowTitle(QStringLiteral("List Of Cash Patients"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    FamilyLayout layout;
    layout.title = QStringLiteral("Cash Patient Searching");
    layout.searchBoxes = 2;
    layout.gridEnterOpens = false;
    buildFamilyLayout(this, layout);
    setFixedSize(twipsSize(12735, 7200));
    showEmptyGrid(cashGrid());
    Load_CashPatients();
}

void frmCashPatient::runLoader()
{
    runGuarded(QString(), [this] { fillList(cashGrid(), kListProcedure, {txtSearch[0]->text(), txtSearch[1]->text()}); });
}

void frmCashPatient::MSHFlexList_EnterCell()
{
    lblRecNum->setText(QString::number(MSHFlexList->Row()) + QStringLiteral("  out of  ") +
                       QString::number(MSHFlexList->Rows() - 1));
}

void frmCashPatient::MSHFlexList_DblClick()
{
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(MSHFlexList->Row(), CashCol::HospNum);
    CurrentPatient.CurrentPatientType = QStringLiteral("C");
    accept();
}
