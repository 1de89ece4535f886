#include "registration/frmHemoList.h"

#include "platform/controls/MSHFlexGrid.h"
#include "base/Twips.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/HemoMenuLinks.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabWidget>

namespace {

const QString kFullFormat = QStringLiteral(
    "<Location  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     "
    "|<Discharged Date    |<Billing Date       |<PatientType|<Hemo No.");

const QString kOpeningFormat = QStringLiteral(
    "<Location  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     "
    "|<Discharged Date    |<Billing Date       ");

void setReloadFlags()
{
    CurrentPatient.ReloadResults[ResultTab::Xray] = true;
    CurrentPatient.ReloadResults[ResultTab::Ultrasound] = true;
    CurrentPatient.ReloadResults[ResultTab::CTScan] = true;
    CurrentPatient.ReloadResults[ResultTab::Laboratory] = true;
    CurrentPatient.ReloadResults[ResultTab::HeartStation] = true;
    CurrentPatient.ReloadResults[ResultTab::RehabMedicine] = true;
    CurrentPatient.ReloadResults[ResultTab::Nuclear] = true;
    CurrentPatient.ReloadResults[ResultTab::Pulmonary] = true;
    CurrentPatient.ReloadResults[ResultTab::Neurology] = true;
}

} // namespace

frmHemoList::frmHemoList()
{
    setObjectName(QStringLiteral("frmHemoList"));
    setWindowTitle(QStringLiteral("Hemodialysis Patient"));
    FamilyLayout layout;
    layout.title = QStringLiteral("Hemo Patient Searching");
    layout.proceduresHeading = QStringLiteral("Clinical Procedures");
    layout.procedureLinks = {QStringLiteral("Send Requests / Post charges"), QStringLiteral("View Clinical Results"),
                             QStringLiteral("Clinical Summary")};
    buildFamilyLayout(this, layout);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    resize(twips(12735), twips(7800));
    Form_Load();
}

frmHemoList::~frmHemoList()
{
    setInquiryMenuEnabled(false);
}

void frmHemoList::Form_Load()
{
    CurrentPatient.SelectedRow = 0;
    setLinksEnabled(false);
    MSHFlexList->Clear();
    MSHFlexList->setRows(2);
    MSHFlexList->setFormatString(kOpeningFormat);
    MSHFlexList->setCols(10);
    const int widths[] = {960, 960, 960, 3840, 2160, 2160, 2160, 0, 0, 0};
    for (int c = 0; c < 10; ++c)
        MSHFlexList->setColWidth(c, widths[c]);
    MSHFlexList->setEnabled(false);
    Load_HemoPatients();
}

void frmHemoList::Load_HemoPatients()
{
    static const GridLayout grid{kFullFormat,
                                 {{960, QStringLiteral("HemoLocation")},
                                  {960, QStringLiteral("Hospital #")},
                                  {960, QStringLiteral("Admission #")},
                                  {3840, QStringLiteral("Patient Name")},
                                  {2160, QStringLiteral("Admission Date")},
                                  {2160, QStringLiteral("Discharged Date")},
                                  {2160, QStringLiteral("Billing Date")},
                                  {960, QStringLiteral("PatientType")},
                                  {960, QStringLiteral("HemoNum")},
                                  {960, QStringLiteral("OPDStatus")}}};
    try {
        if (!fillList(grid, QStringLiteral("HEMODIALYSIS..sp_List_HemoPatient"),
                      {txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()}))
            setLinksEnabled(false);
    } catch (const DbError& e) {
        ReportDbError(e);
    }
}

void frmHemoList::MSHFlexList_Click()
{
    const int r = MSHFlexList->Row();
    CurrentPatient.CurrentHospNum = QString();
    CurrentPatient.CurrentAdmissionNum = QString();
    CurrentPatient.ListPatientName = QString();
    CurrentPatient.CurrentHemoNum = QString();
    CurrentPatient.CurrentOPDStatus = QString();
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(r, 1);
    CurrentPatient.CurrentAdmissionNum = MSHFlexList->TextMatrix(r, 2);
    CurrentPatient.ListPatientName = MSHFlexList->TextMatrix(r, 3);
    CurrentPatient.CurrentHemoNum = MSHFlexList->TextMatrix(r, 8);
    CurrentPatient.CurrentOPDStatus = MSHFlexList->TextMatrix(r, 9);
    CurrentPatient.ListRow = r;
    CurrentPatient.SelectedRow = r;
    setLinksEnabled(true);
}

void frmHemoList::MSHFlexList_DblClick()
{
    openPickedPatient();
}

void frmHemoList::lblProcedures_Click(int)
{
    openPickedPatient();
}

void frmHemoList::openPickedPatient()
{
    try {
        setReloadFlags();
        setLinksEnabled(true);
        const int r = MSHFlexList->Row();
        if (!Load_CurrentPatient(r))
            return;
        ClinicalRecordWindow& record = MSHFlexList->TextMatrix(r, 9) == QLatin1String("H")
                                           ? static_cast<ClinicalRecordWindow&>(frmFinal::Get())
                                           : static_cast<ClinicalRecordWindow&>(frmCashFinal::Get());
        record.txtPno->setText(MSHFlexList->TextMatrix(r, 1));
        record.txtId->setText(MSHFlexList->TextMatrix(r, 2));
        record.tabSSTab1->setCurrentIndex(5);
        Forms::showChild(&record);
        setInquiryMenuEnabled(true);
    } catch (const DbError& e) {
        ReportDbError(e);
    }
}

void frmHemoList::MSHFlexList_MouseDown(int button)
{
    if (button != 2)
        return;
    MSHFlexList_Click();
    // The row is found again by its numbers: the reload may list the patients in another order.
    const QString hospNum = MSHFlexList->TextMatrix(CurrentPatient.ListRow, 1);
    const QString admissionNum = MSHFlexList->TextMatrix(CurrentPatient.ListRow, 2);
    popUpLocationMenu(QCursor::pos());
    Load_HemoPatients();
    if (const int row = findRow(hospNum, admissionNum))
        selectRow(row);
}

void frmHemoList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWindowSize(width(), height() - (StatusBar1 ? StatusBar1->height() : 0));
    if (StatusBar1)
        StatusBar1->setGeometry(0, height() - StatusBar1->sizeHint().height(), width(),
                                StatusBar1->sizeHint().height());
    placeListProgressBar(width());
}

void frmHemoList::closeEvent(QCloseEvent* event)
{
    setInquiryMenuEnabled(false);
    QWidget::closeEvent(event);
}

void frmHemoList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !frame->isMaximized())
        frame->showMaximized();
}
