#include "registration/frmHemoList.h"

#include "platform/components/clsPatientFinder.h"

#include "base/Controls.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/MsgBox.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/HemoMenuLinks.h"
#include "registration/frmHemoLocation.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// The record's tab that an opened patient starts on.
constexpr int kRecordTreatmentTab = 5;

} // namespace

const DataList& frmHemoList::hemoList()
{
    static const DataList list = [] {
        DataList l{.columns = {{"<Location  ", 960, "HemoLocation"}},
                   .fill = DataList::Fill::Presized,
                   .first = DataList::FirstColumn::Declared};
        for (const DataList::Column& c : registrationColumns())
            l.columns.push_back(c);
        return l;
    }();
    return list;
}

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
    StatusBar1 = ControlBuilder(this).add<QStatusBar>(QStringLiteral("StatusBar1"), 0, 0, 12735, 0);
    StatusBar1->setSizeGripEnabled(false);
    resize(twips(12735), twips(7800));

    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    followWindowSize(StatusBar1->y());
    followEdges(StatusBar1, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    frmFinal::setReturnAfterExit(&returnFromRecord);
    Form_Load();
}

void frmHemoList::returnFromRecord()
{
    // The patient list's links wait for a row to be picked again; the list comes forward with its
    // grid holding the keyboard. A list closed meanwhile is left closed.
    if (!frmHemoList::Loaded())
        return;
    frmHemoList& list = frmHemoList::Get();
    for (QPushButton* link : list.lblProcedures)
        link->setEnabled(false);
    list.m_gridFocusOnReturn = true;
    Forms::bringForward(&list);
    list.MSHFlexList->setFocus();
    // Only for this return: a later activation keeps whatever the nurse last used.
    QTimer::singleShot(0, &list, [&list] { list.m_gridFocusOnReturn = false; });
}

frmHemoList::~frmHemoList()
{
    setInquiryMenuEnabled(false);
}

void frmHemoList::Form_Load()
{
    CurrentPatient.SelectedRow = 0;
    setLinksEnabled(false);
    // Before the first load the three key columns are hidden.
    showEmptyList(openingList(hemoList(), 7, 10));
    Load_HemoPatients();
    // The list opens with the keyboard on its patients: Down and Enter work the rows at once.
    if (listedRows() > 0)
        MSHFlexList->setFocus();
}

void frmHemoList::Load_HemoPatients()
{
    runGuarded({}, [&] {
        if (!loadList(hemoList(), QStringLiteral("HEMODIALYSIS..sp_List_HemoPatient"),
                      {txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()}))
            setLinksEnabled(false);
    });
}

void frmHemoList::MSHFlexList_Click()
{
    const int r = MSHFlexList->Row();
    CurrentPatient.CurrentHospNum = QString();
    CurrentPatient.CurrentAdmissionNum = QString();
    CurrentPatient.ListPatientName = QString();
    CurrentPatient.CurrentHemoNum = QString();
    CurrentPatient.CurrentOPDStatus = QString();
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(r, ListCol::HospNum);
    CurrentPatient.CurrentAdmissionNum = MSHFlexList->TextMatrix(r, ListCol::AdmissionNum);
    CurrentPatient.ListPatientName = MSHFlexList->TextMatrix(r, ListCol::PatientName);
    CurrentPatient.CurrentHemoNum = MSHFlexList->TextMatrix(r, ListCol::HemoNum);
    CurrentPatient.CurrentOPDStatus = MSHFlexList->TextMatrix(r, ListCol::OPDStatus);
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
    runGuarded({}, [this] {
        setResultReloadFlags(true);
        setLinksEnabled(true);
        const int r = MSHFlexList->Row();
        // What the load reads of the patient, at the double-click, the record's header takes as read.
        std::optional<clsPatientFinder::SameMoment> moment;
        if (PatientFinder)
            moment.emplace(*PatientFinder);
        if (!Load_CurrentPatient(r))
            return;
        keepInquiryPatient();
        const bool charge = MSHFlexList->TextMatrix(r, ListCol::OPDStatus) == QLatin1String("H");
        ClinicalRecordWindow& record = charge ? static_cast<ClinicalRecordWindow&>(frmFinal::Get())
                                              : static_cast<ClinicalRecordWindow&>(frmCashFinal::Get());
        if (moment)
            record.takeOpeningReadings(moment->readings());
        record.txtPno->setText(MSHFlexList->TextMatrix(r, ListCol::HospNum));
        record.txtId->setText(MSHFlexList->TextMatrix(r, ListCol::AdmissionNum));
        record.openOnTab(kRecordTreatmentTab);
        keepFrameForReturn();
        Forms::showChild(&record, ClinicalRecordWindow::frameFor(record.kind()));
        setInquiryMenuEnabled(true);
    });
}

void frmHemoList::keepFrameForReturn()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* workspace = Forms::mdiArea();
    if (!frame || !workspace)
        return;
    if (!m_returnFrame)
        connect(workspace, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active && active == parentWidget())
                // After the activation has run its course: a record that only passes through
                // (one opened again for another patient) is active by then, and the list waits.
                QTimer::singleShot(0, this, &frmHemoList::returnAsItWas);
        });
    m_returnFrame = ReturnFrame{frame->isMaximized(), frame->geometry()};
}

void frmHemoList::returnAsItWas()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* workspace = Forms::mdiArea();
    if (!frame || !workspace || workspace->activeSubWindow() != frame)
        return;
    // The workspace gives an activated frame the focus it last had: the grid takes it back.
    if (m_gridFocusOnReturn) {
        m_gridFocusOnReturn = false;
        MSHFlexList->setFocus();
    }
    if (!m_returnFrame || m_returnFrame->geometry.isNull())
        return;
    if (m_returnFrame->maximised)
        frame->showMaximized();
    else
        frame->setGeometry(m_returnFrame->geometry);
    m_returnFrame->geometry = QRect();   // once: the user's own changes afterwards stand
    // The picked row in view with its hospital and admission numbers.
    const int row = MSHFlexList->Row();
    if (row >= 1) {
        QAbstractItemView* view = MSHFlexList->view();
        view->scrollTo(view->model()->index(row - 1, ListCol::AdmissionNum));
        view->scrollTo(view->model()->index(row - 1, ListCol::HospNum));
    }
}

void frmHemoList::keepInquiryPatient()
{
    static_cast<CurrentPatientDetails&>(InquiryPatient) = CurrentPatient;
    InquiryPatient.HospNum = CurrentPatient.CurrentHospNum.trimmed();
    InquiryPatient.AdmissionNum = CurrentPatient.CurrentAdmissionNum.trimmed();
}

void frmHemoList::MSHFlexList_MouseDown(int button)
{
    if (button != 2)
        return;
    MSHFlexList_Click();
    // The row is found again by its numbers: the reload may list the patients in another order.
    const QString hospNum = MSHFlexList->TextMatrix(CurrentPatient.ListRow, ListCol::HospNum);
    const QString admissionNum = MSHFlexList->TextMatrix(CurrentPatient.ListRow, ListCol::AdmissionNum);
    m_locationMenuOpen = true;
    popUpLocationMenu(QCursor::pos());
    m_locationMenuOpen = false;
    reloadKeepingRow(hospNum, admissionNum);
}

bool frmHemoList::rowPicked() const
{
    return listedRows() > 0 && MSHFlexList->Row() >= 1
           && !MSHFlexList->TextMatrix(MSHFlexList->Row(), ListCol::HospNum).isEmpty();
}

void frmHemoList::showHemoLocation()
{
    if (!rowPicked())
        return;
    // The dialog shows the row the list has current, also when the menu bar's item was chosen.
    MSHFlexList_Click();
    const QString hospNum = CurrentPatient.CurrentHospNum;
    const QString admissionNum = CurrentPatient.CurrentAdmissionNum;
    frmHemoLocation dialog(this);
    ShowModal(&dialog);
    // From the pop-up menu the right click reloads when the menu has returned.
    if (!m_locationMenuOpen)
        reloadKeepingRow(hospNum, admissionNum);
}

void frmHemoList::reloadKeepingRow(const QString& hospNum, const QString& admissionNum)
{
    Load_HemoPatients();
    if (const int row = findRow(hospNum, admissionNum))
        selectRow(row);
}

void frmHemoList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeListProgressBar(width());
}

void frmHemoList::closeEvent(QCloseEvent* event)
{
    setInquiryMenuEnabled(false);
    QWidget::closeEvent(event);
}
