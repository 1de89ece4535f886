/*
 * Lists the day's registered hemodialysis patients and hands the chosen one back through the
 * shared CurrentPatient and Registration records. The constructor only builds the window;
 * Form_Load has to be called to fill the grid and to decide whether it and Select are usable.
 * Select and a double click on the grid both go through cmdDisplay_Click, which writes the pick
 * and ends the dialog as accepted, while Close ends it as rejected.
 */
#include "registration/frmOPDListing.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/Forms.h"
#include "common/DataList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QComboBox>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kRegisteredProcedure = QStringLiteral("HEMODIALYSIS..sp_Get_RegisteredHemoPatient");
// Five columns separated by "|", where "<" aligns a column to the left. The first is a narrow
// blank one, so the data starts at column 1, as ListingCol expects.
const QString kListFormat =
    QStringLiteral("  |<Hospital #|<ER Number|< Patient Name                    |<Admission Date     ");

} // namespace

frmOPDListing::frmOPDListing(QWidget* owner)
    : QDialog(owner)
{
    Forms::setTitleBar(this, {.toolWindow = true});
    setObjectName(QStringLiteral("frmOPDListing"));
    setWindowTitle(QStringLiteral("Search Engine"));
    setFixedSize(twipsSize(8400, 5520));
    ControlBuilder b(this);
    const QFont title = formFont(14, true);
    // Created before the heading, so Qt stacks it underneath; the offset of 60 twips right and
    // down makes it show as a shadow.
    QLabel* shadow = b.label(QStringLiteral("lblList(1)"), QStringLiteral("Hemodialysis Patients"), 180, 180, 5000, 420);
    shadow->setFont(title);
    shadow->setStyleSheet(QStringLiteral("color: grey;"));
    QLabel* heading = b.label(QStringLiteral("lblList(0)"), QStringLiteral("Hemodialysis Patients"), 120, 120, 5000, 420);
    heading->setFont(title);
    heading->setStyleSheet(QStringLiteral("color: blue;"));
    lblList = {heading, shadow};

    b.label(QString(), QStringLiteral("Search by"), 120, 735, 900, 255);
    cboSearchBy = b.comboBox(QStringLiteral("cboSearchBy"), 1020, 690, 1800, 315);
    cboSearchBy->addItems({QStringLiteral("Lastname"), QStringLiteral("Hospital Number")});
    txtName = b.textBox(QStringLiteral("txtName"), 2940, 690, 3600, 315);
    cmdSearch = b.button(QStringLiteral("cmdSearch"), QStringLiteral("..."), 6600, 690, 450, 315);
    cmdSearch->setToolTip(QStringLiteral("Search"));

    mshflexList = b.add<MSHFlexGrid>(QStringLiteral("mshflexList"), 120, 1140, 8160, 3600);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    cmdDisplay = b.button(QStringLiteral("cmdDisplay"), QStringLiteral("&Select"), 5460, 4920, 1350, 420);
    cmdClose = b.button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), 6930, 4920, 1350, 420);
    for (QPushButton* button : {cmdSearch, cmdDisplay, cmdClose})
        button->setAutoDefault(false);

    connect(mshflexList, &MSHFlexGrid::DblClick, this, guarded("mshflexList_DblClick", [this] { cmdDisplay_Click(); }));
    connect(cmdDisplay, &QPushButton::clicked, this, guarded("cmdDisplay_Click", [this] { cmdDisplay_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, guarded("cmdClose_Click", [this] { cmdClose_Click(); }));
}

void frmOPDListing::Form_Load()
{
    mshflexList->Clear();
    // Derives the column widths from the grid's own width. For 8160 twips, 8160 / 13 + 350 rounds
    // to 978, giving widths of 1, 978, 978, 3912 and 2178, which together stay within the grid.
    const int first = int(std::lround(double(pixelsToTwips(mshflexList->width())) / 13.0 + 350.0));
    mshflexList->setLayout(kListFormat, {1, first, first, 4 * first, first + 1200});
    // Stays false when the procedure call fails, so the grid and Select are disabled just as for
    // an empty list.
    bool any = false;
    runGuarded({}, [&] {
        // The day comes from the server's clock, so a workstation with a wrong date still lists
        // the right day.
        Recordset rs = Db().CallProcedure(kRegisteredProcedure,
                                          {QStringLiteral("H"), ServerNow().date().toString(DateText::kShortDateFormat)});
        any = rs.RecordCount() > 0;
        if (any)
            fillDataList(*mshflexList, rs, DataList{{}, DataList::Fill::Bound});
        rs.Close();
    });
    mshflexList->setEnabled(any);
    cmdDisplay->setEnabled(any);
    // Row 0 holds the headings. Starting on the first patient lets Select work without a click in
    // the grid.
    if (any)
        mshflexList->setRow(1);
}

void frmOPDListing::cmdDisplay_Click()
{
    // Both numbers are emptied first, so an empty grid cannot leave an earlier pick behind. The
    // dialog is accepted even then, so a caller must look at the numbers and not only at the
    // result.
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    if (!mshflexList->isEmptyGrid(ListingCol::HospNum)) {
        const int r = mshflexList->Row();
        CurrentPatient.CurrentHospNum = mshflexList->TextMatrix(r, ListingCol::HospNum);
        Registration.RegIDNum = mshflexList->TextMatrix(r, ListingCol::AdmissionNum);
        CurrentPatient.CurrentPatientType = QStringLiteral("O");
    }
    done(QDialog::Accepted);
}

void frmOPDListing::cmdClose_Click()
{
    done(QDialog::Rejected);
}
