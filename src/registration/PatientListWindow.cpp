#include "registration/PatientListWindow.h"

#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/Twips.h"
#include "registration/HemoMenuLinks.h"
#include "shared/Database.h"
#include "base/DateText.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

// Focus and typed keys of the search boxes reach the list through this filter.
class PatientListEvents : public QObject
{
public:
    explicit PatientListEvents(PatientListWindow* list, QObject* parent) : QObject(parent), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const int index = boxIndex(watched);
        if (index < 0)
            return false;
        if (event->type() == QEvent::FocusIn) {
            m_list->txtSearch_GotFocus(index);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                m_list->txtSearch_KeyDown(index, KeyCode::Return);
                return true;
            }
            const QString typed = key->text();
            if (typed.size() == 1 && typed.at(0).isPrint()) {
                int keyAscii = typed.at(0).unicode();
                m_list->txtSearch_KeyPress(index, keyAscii);
                if (keyAscii == typed.at(0).unicode())
                    return false;
                if (keyAscii != 0)
                    m_list->txtSearch.at(index)->insert(QString(QChar(char16_t(keyAscii))));
                return true;
            }
        }
        return false;
    }

private:
    int boxIndex(QObject* watched) const
    {
        for (size_t i = 0; i < m_list->txtSearch.size(); ++i)
            if (m_list->txtSearch[i] == watched)
                return int(i);
        return -1;
    }
    PatientListWindow* m_list;
};

namespace {

const clsKeyFilter& keyFilter()
{
    static const clsKeyFilter standIn;
    return KeyFilter ? *KeyFilter : standIn;
}

QLabel* plainLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& at)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(at);
    return label;
}

QString dateText(const QDateTime& at)
{
    return at.isValid() ? DateText::serverDateText(at) : QString();
}

QString storedDateText(const QString& stored)
{
    const QDateTime at = DateText::parse(stored);
    return at.isValid() ? DateText::serverDateText(at) : stored;
}

QString classTextFor(const QString& classLetter)
{
    if (classLetter == QLatin1String("P"))
        return QStringLiteral("PAY PATIENT");
    if (classLetter == QLatin1String("S"))
        return QStringLiteral("SERVICE PATIENT");
    return {};
}

// The registration's class for cash patients and charge out-patients, the admission's for in-patients.
void readClassText(bool inPatient)
{
    CurrentPatient.CurrentClassText = QString();
    Recordset rs = inPatient
                       ? Db().OpenRecordset(QStringLiteral("SELECT PatientClass AS Classification FROM "
                                                           "PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                                            {CurrentPatient.CurrentAdmissionNum})
                       : Db().OpenRecordset(QStringLiteral("SELECT Classification FROM HEMODIALYSIS..tbHemoMaster "
                                                           "WHERE IDNum = ? AND HospNum = ?"),
                                            {CurrentPatient.CurrentAdmissionNum, CurrentPatient.CurrentHospNum});
    if (!rs.eof())
        CurrentPatient.CurrentClassText = classTextFor(rs.text(QStringLiteral("Classification")));
}

void readAccount(const QString& personalName)
{
    CurrentPatient.CurrentAccountNum = Get_AccountNum(CurrentPatient.CurrentHospNum, CurrentPatient.CurrentAdmissionNum);
    const QString remark = Get_AccountRemarks(CurrentPatient.CurrentHospNum, CurrentPatient.CurrentAdmissionNum);
    CurrentPatient.CurrentAccountName = remark == QLatin1String("Personal") ? personalName : remark;
}

} // namespace

PatientListWindow::~PatientListWindow() = default;

void PatientListWindow::buildFamilyLayout(QWidget* window, const FamilyLayout& layout)
{
    m_window = window;
    m_layout = layout;
    m_events = new PatientListEvents(this, window);

    Frame1 = new QFrame(window);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Panel);
    Frame1->setFrameShadow(QFrame::Raised);
    Frame1->setGeometry(twipsRect(20, 20, 3495, 495));
    lblTitle = plainLabel(Frame1, QStringLiteral("lblTitle"), layout.title, twipsRect(120, 120, 3255, 255));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitle->setAlignment(Qt::AlignCenter);

    Frame2 = new QFrame(window);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Panel);
    Frame2->setFrameShadow(QFrame::Sunken);
    Frame2->setGeometry(twipsRect(20, 555, 3495, 495));
    plainLabel(Frame2, QStringLiteral("lblPatientTypeCaption"), QStringLiteral("Patient Type"),
               twipsRect(120, 120, 1200, 255));
    lblPatientType = plainLabel(Frame2, QStringLiteral("lblPatientType"), QString(), twipsRect(1380, 120, 1995, 255));
    lblPatientType->setFont(bold);
    lblPatientType->setStyleSheet(QStringLiteral("color: blue;"));
    const QStringList types = {QStringLiteral("In Patient"), QStringLiteral("Out Patient"), QStringLiteral("ER Patient")};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(types[i], Frame2);
        option->setObjectName(QStringLiteral("optPatientType(%1)").arg(i));
        option->setGeometry(twipsRect(120 + i * 1140, 120, 1100, 255));
        option->setVisible(layout.patientTypeOptionsVisible);
        optPatientType.push_back(option);
    }

    Picture1 = new QFrame(window);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setGeometry(twipsRect(20, 1090, 3495, 6000));
    QLabel* heading = plainLabel(Picture1, QStringLiteral("lblSearchCategory"), QStringLiteral("Search Category"),
                                 twipsRect(120, 120, 3255, 255));
    heading->setFont(bold);
    const QStringList captions = {QStringLiteral("Enter Lastname :"), QStringLiteral("Enter Hospital Number :"),
                                  QStringLiteral("Enter Admission Number :")};
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = plainLabel(Picture1, QStringLiteral("lblSearch(%1)").arg(i), captions[i],
                                     twipsRect(120, 480 + i * 660, 3255, 255));
        auto* box = new QLineEdit(Picture1);
        box->setObjectName(QStringLiteral("txtSearch(%1)").arg(i));
        box->setGeometry(twipsRect(120, 735 + i * 660, 3255, 315));
        box->installEventFilter(m_events);
        QObject::connect(box, &QLineEdit::textChanged, window, [this, i] { txtSearch_Change(i); });
        const bool used = i < layout.searchBoxes;
        caption->setVisible(used);
        box->setVisible(used);
        lblSearch.push_back(caption);
        txtSearch.push_back(box);
    }
    const QStringList buttonCaptions = {QStringLiteral("&Search"), QStringLiteral("&Refresh")};
    for (int i = 0; i < layout.buttons; ++i) {
        auto* button = new QPushButton(buttonCaptions[i], Picture1);
        button->setObjectName(layout.buttons == 1 ? QStringLiteral("Command1") : QStringLiteral("Command1(%1)").arg(i));
        button->setGeometry(twipsRect(120 + i * 1695, 2580, 1560, 375));
        QObject::connect(button, &QPushButton::clicked, window, [this, i] { Command1_Click(i); });
        Command1.push_back(button);
    }
    Command1.at(0)->setEnabled(layout.searchStartsEnabled);
    plainLabel(Picture1, QStringLiteral("lblRecNumCaption"), QStringLiteral("Rec. No."), twipsRect(120, 3120, 900, 255));
    lblRecNum = plainLabel(Picture1, QStringLiteral("lblRecNum"), QString(), twipsRect(1020, 3120, 2355, 255));

    if (!layout.procedureLinks.isEmpty()) {
        lblProceduresHeading = plainLabel(Picture1, QStringLiteral("lblProceduresHeading"), layout.proceduresHeading,
                                          twipsRect(120, 3600, 3255, 255));
        lblProceduresHeading->setFont(bold);
        for (int i = 0; i < layout.procedureLinks.size(); ++i) {
            auto* link = new QPushButton(layout.procedureLinks[i], Picture1);
            link->setObjectName(QStringLiteral("lblProcedures(%1)").arg(i));
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            // Blue captions, underlined while the mouse is over them.
            link->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; text-align: left; }"
                                               "QPushButton:hover { text-decoration: underline; }"
                                               "QPushButton:disabled { color: gray; }"));
            link->setGeometry(twipsRect(240, 3960 + i * 360, 3135, 285));
            QObject::connect(link, &QPushButton::clicked, window, [this, i] { lblProcedures_Click(i); });
            lblProcedures.push_back(link);
        }
    }

    MSHFlexList = new MSHFlexGrid(window);
    MSHFlexList->setObjectName(QStringLiteral("MSHFlexList"));
    MSHFlexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    MSHFlexList->setGeometry(twipsRect(3615, 20, 9000, 7070));
    QObject::connect(MSHFlexList, &MSHFlexGrid::EnterCell, window, [this] { MSHFlexList_EnterCell(); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::Click, window, [this] { MSHFlexList_Click(); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::DblClick, window, [this] { MSHFlexList_DblClick(); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::KeyDown, window,
                     [this](int& keyCode, Qt::KeyboardModifiers) { MSHFlexList_KeyDown(keyCode); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::MouseDown, window,
                     [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                         MSHFlexList_MouseDown(button == Qt::RightButton ? 2 : button == Qt::LeftButton ? 1 : 4);
                     });
}

void PatientListWindow::txtSearch_GotFocus(int index)
{
    for (size_t i = 0; i < txtSearch.size(); ++i)
        if (int(i) != index)
            txtSearch[i]->clear();
}

void PatientListWindow::txtSearch_KeyPress(int index, int& keyAscii)
{
    if (index != 0)
        return;
    if (keyFilter().IsNumber(keyAscii))
        keyAscii = 0;
    else
        keyAscii = keyFilter().AllUppers(keyAscii);
}

void PatientListWindow::txtSearch_Change(int index)
{
    Command1.at(0)->setEnabled(!txtSearch.at(index)->text().isEmpty());
}

void PatientListWindow::txtSearch_KeyDown(int, int keyCode)
{
    if (keyCode == KeyCode::Return && m_layout.enterSearches)
        Command1_Click(0);
}

void PatientListWindow::Command1_Click(int index)
{
    if (index == 0) {
        CurrentPatient.CurrentHospNum = QString();
        Registration.RegIDNum = QString();
        runLoader();
        CurrentPatient.SelectedRow = 1;
    } else {
        runLoader();
    }
}

void PatientListWindow::MSHFlexList_EnterCell()
{
    const int r = MSHFlexList->Row();
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(r, 1);
    (m_layout.registrationPick ? Registration.RegIDNum : CurrentPatient.CurrentAdmissionNum) = MSHFlexList->TextMatrix(r, 2);
    CurrentPatient.ListRow = r;
    CurrentPatient.SelectedRow = r;
    if (MSHFlexList->Cols() > 7) {
        const bool inPatient = MSHFlexList->TextMatrix(r, 7) == QLatin1String("I");
        lblPatientType->setText(inPatient ? QStringLiteral("In-Patient") : QStringLiteral("Out-Patient"));
        CurrentPatient.CurrentPatientType = inPatient ? QStringLiteral("I") : QStringLiteral("O");
    }
    lblRecNum->setText(QString::number(r) + QStringLiteral("  out of  ") + QString::number(MSHFlexList->Rows() - 1));
}

void PatientListWindow::MSHFlexList_KeyDown(int& keyCode)
{
    if (keyCode != KeyCode::Return || !m_layout.gridEnterOpens)
        return;
    MSHFlexList_Click();
    MSHFlexList_DblClick();
}

void PatientListWindow::layOutGrid(const GridLayout& grid)
{
    MSHFlexList->setRows(2);
    MSHFlexList->setFormatString(grid.formatString);
    MSHFlexList->setCols(int(grid.columns.size()));
    for (size_t c = 0; c < grid.columns.size(); ++c)
        MSHFlexList->setColWidth(int(c), grid.columns[c].width);
}

bool PatientListWindow::fillList(const GridLayout& grid, const QString& procedure, const QVariantList& values)
{
    CurrentPatient.CurrentHospNum = QString();
    (m_layout.registrationPick ? Registration.RegIDNum : CurrentPatient.CurrentAdmissionNum) = QString();
    lblRecNum->setText(QString());
    MSHFlexList->setEnabled(true);
    MSHFlexList->setRedraw(false);
    QProgressBar* bar = listProgressBar();
    // Whatever happens, the grid paints again and the bar goes away.
    struct Finish
    {
        MSHFlexGrid* grid;
        QProgressBar* bar;
        ~Finish()
        {
            grid->setRedraw(true);
            if (bar)
                bar->hide();
        }
    } finish{MSHFlexList, bar};

    MSHFlexList->Clear();
    layOutGrid(grid);
    Recordset rs = Db().CallProcedure(procedure, values);
    const int count = rs.RecordCount();
    if (count > 0 && bar)
        Init_ProgressBar(bar, 1, qint16(qMin(count, 32767)));
    if (count == 0) {
        MSHFlexList->setRows(2);
        MSHFlexList->setEnabled(false);
        return false;
    }
    std::vector<int> fieldOf(grid.columns.size(), -1);
    for (size_t c = 0; c < grid.columns.size(); ++c)
        if (!grid.columns[c].field.isEmpty()) {
            fieldOf[c] = rs.fieldIndex(grid.columns[c].field);
            if (fieldOf[c] < 0)
                rs.Fields(grid.columns[c].field);  // the server's complaint about a missing field
        }
    MSHFlexList->setRows(1 + count);
    int placed = 0;
    for (; !rs.eof(); rs.MoveNext()) {
        ++placed;
        for (size_t c = 0; c < fieldOf.size(); ++c)
            if (fieldOf[c] >= 0)
                MSHFlexList->setTextMatrix(placed, int(c), rs.text(fieldOf[c]));
        if (bar)
            bar->setValue(qMin(placed, bar->maximum()));
    }
    rs.Close();
    if (MSHFlexList->Row() != 1)
        MSHFlexList->setRow(1);
    else
        MSHFlexList_EnterCell();
    return true;
}

int PatientListWindow::listedRows() const
{
    if (MSHFlexList->Rows() == 2 && MSHFlexList->TextMatrix(1, 1).isEmpty())
        return 0;
    return MSHFlexList->Rows() - 1;
}

int PatientListWindow::findRow(const QString& hospNum, const QString& admissionNum) const
{
    for (int r = 1; r < MSHFlexList->Rows(); ++r)
        if (MSHFlexList->TextMatrix(r, 1) == hospNum && MSHFlexList->TextMatrix(r, 2) == admissionNum)
            return r;
    return 0;
}

void PatientListWindow::selectRow(int row)
{
    const bool moves = MSHFlexList->Row() != row || MSHFlexList->Col() != 0;
    MSHFlexList->setRow(row);
    MSHFlexList->setCol(0);
    MSHFlexList->setColSel(MSHFlexList->Cols() - 1);
    if (!moves)
        MSHFlexList_EnterCell();
}

void PatientListWindow::setLinksEnabled(bool enabled)
{
    for (QPushButton* link : lblProcedures)
        link->setEnabled(enabled);
}

void PatientListWindow::followWindowSize(int width, int innerHeight)
{
    const QRect f1 = Frame1->geometry();
    Frame1->move(twips(20), f1.top());
    Frame2->setGeometry(twips(20), Frame2->y(), f1.width(), f1.height());
    const int pictureHeight = std::max(0, pixelsToTwips(innerHeight) - pixelsToTwips(Picture1->y()) - 100);
    Picture1->setGeometry(twips(20), Picture1->y(), f1.width(), twips(pictureHeight));
    const int gridLeft = pixelsToTwips(Frame1->geometry().right() + 1) + 100;
    MSHFlexList->setGeometry(twips(gridLeft), f1.top(), std::max(0, width - twips(gridLeft) - twips(100)),
                             Picture1->geometry().bottom() - f1.top() + 1);
}

bool PatientListWindow::Load_CurrentPatient(int row)
{
    return Load_CurrentPatient(row, CurrentPatientLoad());
}

bool PatientListWindow::Load_CurrentPatient(int r, const CurrentPatientLoad& what)
{
    // Nothing of the patient opened before may survive into this one: every field that a source
    // below fills starts empty, so a source that does not answer leaves it empty.
    ClearCurrentPatientDetails();
    if (what.classText)
        CurrentPatient.CurrentClassText = QString();

    CurrentPatient.CurrentHospNum = QString();
    CurrentPatient.CurrentAdmissionNum = QString();
    if (what.listName)
        CurrentPatient.ListPatientName = QString();
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(r, 1);
    CurrentPatient.CurrentAdmissionNum = MSHFlexList->TextMatrix(r, 2);
    if (what.listName)
        CurrentPatient.ListPatientName = MSHFlexList->TextMatrix(r, 3);
    CurrentPatient.CurrentHemoNum = MSHFlexList->TextMatrix(r, 8);
    CurrentPatient.CurrentOPDStatus = MSHFlexList->TextMatrix(r, 9);
    CurrentPatient.ListRow = r;

    const bool inPatient = MSHFlexList->TextMatrix(r, 7) == QLatin1String("I");
    lblPatientType->setText(inPatient ? QStringLiteral("In-Patient") : QStringLiteral("Out-Patient"));
    CurrentPatient.CurrentPatientType = inPatient ? QStringLiteral("I") : QStringLiteral("O");
    CurrentPatient.SelectedRow = r;

    if (MSHFlexList->TextMatrix(r, 9) != QLatin1String("H")) {
        Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_CashInfo"), {CurrentPatient.CurrentHospNum});
        if (!rs.eof()) {
            CurrentPatient.CurrentRoomClass = QStringLiteral("A");
            CurrentPatient.CurrentAdmissionDate = storedDateText(rs.text(QStringLiteral("AdmDate")));
            CurrentPatient.CurrentDischargeDate = QString();
            CurrentPatient.CurrentRoomID = QStringLiteral("OPD");
            CurrentPatient.CurrentRoomRate = QString();
            CurrentPatient.CurrentAddress = rs.text(QStringLiteral("HouseStreet")) + QStringLiteral(",") +
                             rs.text(QStringLiteral("Barangay")) + QStringLiteral(", ") + rs.text(QStringLiteral("Town")) +
                             QStringLiteral(",") + rs.text(QStringLiteral("Province"));
            CurrentPatient.CurrentAccountNum = QString();
            if (what.cashAgeAndSex) {
                CurrentPatient.CurrentAge = rs.text(QStringLiteral("age"));
                CurrentPatient.CurrentSex = rs.text(QStringLiteral("sex"));
            }
        }
        rs.Close();
        if (what.statusLetters)
            CurrentPatient.CurrentOPDStatus = QStringLiteral("C");
        if (what.cashAccountAndName) {
            const QString remark = Get_AccountRemarks(CurrentPatient.CurrentHospNum, CurrentPatient.CurrentAdmissionNum);
            CurrentPatient.CurrentAccountName = remark == QLatin1String("Personal") ? CurrentPatient.ListPatientName : remark;
            CurrentPatient.CurrentPatientName = CurrentPatient.ListPatientName;
        }
        if (what.classText)
            readClassText(false);
        return true;
    }

    if (!PatientFinder)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    if (PatientFinder->ValidatePatient(CurrentPatient.CurrentHospNum.trimmed())) {
        const clsPatient& master = PatientFinder->PatientMaster;
        CurrentPatient.CurrentPatientName = master.LastName.trimmed() + QStringLiteral(" ,") + master.FirstName.trimmed() +
                             QStringLiteral(" ") + master.MiddleName.trimmed();
        CurrentPatient.CurrentAddress = master.Address.CompleteAddress;
        CurrentPatient.CurrentAge = master.age;
        CurrentPatient.CurrentSex = master.sex;
    }
    if (!inPatient) {
        clsOutPatientRecord& visit = PatientFinder->PatientClass.clsOutPatient;
        if (visit.OpenOutPatient(CurrentPatient.CurrentAdmissionNum, CurrentPatient.CurrentHospNum)) {
            CurrentPatient.CurrentRoomClass = QStringLiteral("A");
            CurrentPatient.CurrentAdmissionDate = dateText(visit.AdmissionDate);
            CurrentPatient.CurrentDischargeDate = dateText(visit.DischargeDate);
            CurrentPatient.CurrentRoomID = QStringLiteral("OPD");
            CurrentPatient.CurrentRoomRate = QString();
            readAccount(CurrentPatient.CurrentPatientName);
            if (what.classText)
                readClassText(false);
        }
    } else {
        if (!PatientFinder->ValidateAdmission(CurrentPatient.CurrentAdmissionNum)) {
            MsgBox(QStringLiteral("No Records Found!"), vbOKOnly, AppTitle);
            return false;
        }
        const clsAdmission& admission = PatientFinder->Admission;
        CurrentPatient.CurrentRoomClass = admission.Room.RoomClassID;
        CurrentPatient.CurrentRoomID = admission.Room.RoomID;
        CurrentPatient.CurrentRoomRate = admission.Room.RoomRate;
        CurrentPatient.CurrentAdmissionDate = dateText(admission.AdmissionDate);
        CurrentPatient.CurrentDischargeDate = dateText(admission.DischargeDate);
        readAccount(CurrentPatient.CurrentPatientName);
        if (what.classText)
            readClassText(true);
    }
    if (what.statusLetters)
        CurrentPatient.CurrentOPDStatus = QStringLiteral("H");
    return true;
}
