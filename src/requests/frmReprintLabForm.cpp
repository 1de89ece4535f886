/*
 * Lists the laboratory exams already posted for the record window's admission and prints a chosen
 * charge slip's request form again. Open builds the dialog, lets Form_Load fill the grid from a
 * stored procedure and shows it only if that succeeded. A click in the grid enables the print
 * button, and pressing the button reads the slip number from the grid's current row. The dialog
 * keeps a reference to the record window, which must therefore outlive it.
 */
#include "requests/frmReprintLabForm.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "common/DataList.h"
#include "common/RecordWindow.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/LabRequestForm.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QPushButton>

namespace {

// The procedure's columns by position, in the list's order.
const DataList kLabList{{{"<CODE ", 800, 0},
                         {"<DESCRIPTION                 ", 3000, 1, DataList::Kind::FreeText},
                         {"<CHARGE SLIP", 800, 2},
                         {"<CHARGE DATE/TIME    ", 2500, 3},
                         {"<SECTION", 800, 4},
                         {"<TYPE   ", 800, 5},
                         {"<SPECIMEN", 800, 6},
                         {"<DIALYSIS", 800, 7},
                         {"<TRANSPLANT", 800, 8},
                         {"<REQUESTNUM", 800, 9},
                         {"<NURSE                    ", 2500, 10, DataList::Kind::FreeText},
                         {"<CNURSE", 800, 11}},
                        DataList::Fill::FirstIntoBlankRow,
                        0};

} // namespace

void frmReprintLabForm::Open(RecordWindow& record)
{
    // The record goes in twice, as the source of the patient data and as the parent the dialog
    // opens over.
    frmReprintLabForm dialog(record, &record);
    if (runGuarded(QString(), [&] { dialog.Form_Load(); }))
        ShowModal(&dialog);
}

frmReprintLabForm::frmReprintLabForm(RecordWindow& record, QWidget* parent)
    : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("frmReprintLabForm"));
    setWindowTitle(QStringLiteral("List of Posted Laboratory Exams"));
    Forms::setTitleBar(this);
    setFixedSize(twipsSize(11520, 6000));

    ControlBuilder b(this);
    mshflexLabList = b.add<MSHFlexGrid>(QStringLiteral("mshflexLabList"), 0, 0, 11520, 5280);
    cmdOption = b.buttonArray(QStringLiteral("cmdOption"),
                              {QStringLiteral("Re-print Request Form"), QStringLiteral("Exit")}, 7440, 5400, 1935,
                              495, 1995);
    connect(mshflexLabList, &MSHFlexGrid::Click, this, [this] { mshflexLabList_Click(); });
    onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); });
}

void frmReprintLabForm::Form_Load()
{
    cmdOption[ReprintForm]->setEnabled(false);
    MSHFlexGrid& g = *mshflexLabList;
    layoutDataList(g, kLabList);
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                      {m_record.txtId->text(), Session.UnitDeptCode, QString(), QStringLiteral("0")});
    // Painting is off while the rows go in. If filling throws, it stays off, but Open then never
    // shows the dialog.
    g.setRedraw(false);
    fillDataList(g, rs, kLabList);
    g.setRedraw(true);
    // With nothing posted the list keeps its one empty row, and nothing can be picked to re-print.
    g.setEnabled(!g.TextMatrix(1, LabListCol::Code).isEmpty());
}

void frmReprintLabForm::mshflexLabList_Click()
{
    // No row is remembered here; the button stays enabled and works on whichever row is current
    // when it is pressed.
    cmdOption[ReprintForm]->setEnabled(true);
}

void frmReprintLabForm::cmdOption_Click(int index)
{
    if (index == Exit) {
        accept();
        return;
    }
    const QString slip = mshflexLabList->TextMatrix(mshflexLabList->Row(), LabListCol::ChargeSlip);
    const RequestFormOutput output{QStringLiteral("\\LabRequestForm_Reprint.RPT"),
                                   QStringLiteral("RE-PRINT LABORATORY REQUEST FORM"), true};
    // Printing goes by slip, not by exam, so two rows with the same slip number ask for the same
    // form. The dialog stays open for another pick.
    Reprint_ChargeSlip(formPatientOf(m_record), slip, output);
}
