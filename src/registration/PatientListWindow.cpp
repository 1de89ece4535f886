/*
 * Builds and drives the search window shared by the patient lists: search boxes and buttons on the
 * left, a grid of registrations on the right. buildFamilyLayout has to run first, because the
 * other methods use the widgets it makes. A search goes through Command1_Click to the derived
 * list's runLoader, from which loadList can fill the grid and enter row 1. Entering a row writes
 * its numbers into the global CurrentPatient and Registration context, and Load_CurrentPatient
 * reads the rest of that patient from the database. Cells are addressed by ListCol, so the columns
 * given to the grid must keep its order.
 */
#include "registration/PatientListWindow.h"

#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/Controls.h"
#include "base/SearchText.h"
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
    // The QObject parent owns the filter; the list is only borrowed.
    explicit PatientListEvents(PatientListWindow* list, QObject* parent) : QObject(parent), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const int index = boxIndex(watched);
        if (index < 0)
            return false;
        // Focus is only reported: the event goes on, so the box still takes the focus.
        if (event->type() == QEvent::FocusIn) {
            m_list->txtSearch_GotFocus(index);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Both Enter keys reach the list as the same key code. The event ends here, so it does
            // not travel on to a dialog's default button.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                m_list->txtSearch_KeyDown(index, KeyCode::Return);
                return true;
            }
            const QString typed = key->text();
            // Only a single printable character is filtered. Backspace, arrows and control
            // combinations carry no such text and go to the box unchanged.
            if (typed.size() == 1 && typed.at(0).isPrint()) {
                int keyAscii = typed.at(0).unicode();
                // The list may change the code through the reference. An unchanged code lets the
                // box insert the character itself, a changed one is inserted here in its place,
                // and 0 drops the key. If 97 came back as 65, for example, "A" would be inserted
                // and the typed "a" swallowed.
                m_list->txtSearch_KeyPress(index, keyAscii);
                if (keyAscii == typed.at(0).unicode())
                    return false;
                // QLineEdit::insert replaces selected text, as typing would.
                if (keyAscii != 0)
                    m_list->txtSearch.at(index)->insert(QString(QChar(char16_t(keyAscii))));
                return true;
            }
        }
        return false;
    }

private:
    // Gives the box's place in txtSearch, or -1 for another object. A box still being built is not
    // yet in the vector, so its events also pass untouched.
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

// Falls back on a default filter while the global KeyFilter is null, so typing works without it.
const clsKeyFilter& keyFilter()
{
    static const clsKeyFilter standIn;
    return KeyFilter ? *KeyFilter : standIn;
}

QString dateText(const QDateTime& at)
{
    return DateText::isSet(at) ? DateText::serverDateText(at) : QString();
}

// There are three outcomes: text that is no date comes back as it was stored, a valid date that
// counts as not set becomes empty, and another date is rewritten in the server's form.
QString storedDateText(const QString& stored)
{
    const QDateTime at = DateText::parse(stored);
    if (!at.isValid())
        return stored;
    return DateText::isSet(at) ? DateText::serverDateText(at) : QString();
}

QString classTextFor(const QString& classLetter)
{
    if (classLetter == QLatin1String("P"))
        return QStringLiteral("PAY PATIENT");
    if (classLetter == QLatin1String("S"))
        return QStringLiteral("SERVICE PATIENT");
    return {};
}

// The alias gives this column the name it has in the registration statement, so readClassText
// reads both results alike.
const QString kAdmissionClassSql = QStringLiteral(R"sql(
SELECT PatientClass AS Classification FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?)sql");
const QString kRegistrationClassSql = QStringLiteral(R"sql(
SELECT Classification FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = ? AND HospNum = ?)sql");

// The registration's class for cash patients and charge out-patients, the admission's for in-patients.
void readClassText(bool inPatient)
{
    // Emptied first, so a patient without a row does not keep the class of the one before.
    CurrentPatient.CurrentClassText = QString();
    Recordset rs = inPatient ? Db().OpenRecordset(kAdmissionClassSql, {CurrentPatient.CurrentAdmissionNum})
                             : Db().OpenRecordset(kRegistrationClassSql,
                                                  {CurrentPatient.CurrentAdmissionNum, CurrentPatient.CurrentHospNum});
    if (!rs.eof())
        CurrentPatient.CurrentClassText = classTextFor(rs.text(QStringLiteral("Classification")));
}

// The hospital and admission numbers must already be in CurrentPatient. The remark "Personal"
// means that the patient pays, so the name passed in becomes the account name; another remark is
// itself the account name.
void readAccount(const QString& personalName)
{
    const RegistrationAccount account = Get_Account(CurrentPatient.CurrentHospNum, CurrentPatient.CurrentAdmissionNum);
    CurrentPatient.CurrentAccountNum = account.number;
    CurrentPatient.CurrentAccountName = account.remark == QLatin1String("Personal") ? personalName : account.remark;
}

} // namespace

PatientListWindow::~PatientListWindow() = default;

void PatientListWindow::buildFamilyLayout(QWidget* window, const FamilyLayout& layout)
{
    // The layout is kept because later handlers still ask it whether Enter searches, whether Enter
    // opens a row and where the admission number goes.
    m_window = window;
    m_layout = layout;
    // Made before the search boxes, which install it as they are built.
    m_events = new PatientListEvents(this, window);
    ControlBuilder b(window);
    const QFont bold = formFont(9, true);

    Frame1 = b.frame(QStringLiteral("Frame1"), 20, 20, 3495, 495);
    Frame1->setFrameShape(QFrame::Panel);
    Frame1->setFrameShadow(QFrame::Raised);
    lblTitle = b.on(Frame1).label(QStringLiteral("lblTitle"), layout.title, 120, 120, 3255, 255);
    lblTitle->setFont(bold);
    lblTitle->setAlignment(Qt::AlignCenter);

    Frame2 = b.frame(QStringLiteral("Frame2"), 20, 555, 3495, 495);
    Frame2->setFrameShape(QFrame::Panel);
    Frame2->setFrameShadow(QFrame::Sunken);
    ControlBuilder type = b.on(Frame2);
    type.label(QStringLiteral("lblPatientTypeCaption"), QStringLiteral("Patient Type"), 120, 120, 1200, 255);
    lblPatientType = type.label(QStringLiteral("lblPatientType"), QString(), 1380, 120, 1995, 255);
    lblPatientType->setFont(bold);
    lblPatientType->setStyleSheet(QStringLiteral("color: blue;"));
    optPatientType = type.optionArray(QStringLiteral("optPatientType"),
                                      {QStringLiteral("In Patient"), QStringLiteral("Out Patient"), QStringLiteral("ER Patient")},
                                      120, 120, 1100, 255, 1140);
    for (QRadioButton* option : optPatientType)
        option->setVisible(layout.patientTypeOptionsVisible);
    // Shown, the options stand under the caption, each as wide as its caption needs, and the
    // frame grows by their row.
    const int optionsRow = layout.patientTypeOptionsVisible ? 300 : 0;
    if (layout.patientTypeOptionsVisible) {
        // The options stand edge to edge: 15 + 1095 = 1110, 1110 + 1200 = 2310, and the last ends
        // at 3480, inside the frame's 3495. Both arrays hold three entries, one for each caption
        // above.
        const int lefts[] = {15, 1110, 2310};
        const int widths[] = {1095, 1200, 1170};
        for (size_t i = 0; i < optPatientType.size(); ++i)
            optPatientType[i]->setGeometry(twipsRect(lefts[i], 420, widths[i], 255));
        Frame2->resize(Frame2->width(), twips(495 + optionsRow));
    }

    Picture1 = b.frame(QStringLiteral("Picture1"), 20, 1090 + optionsRow, 3495, 6000);
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    ControlBuilder panel = b.on(Picture1);
    panel.label(QStringLiteral("lblSearchCategory"), QStringLiteral("Search Category"), 120, 120, 3255, 255)->setFont(bold);
    const QStringList captions = {QStringLiteral("Enter Lastname :"), QStringLiteral("Enter Hospital Number :"),
                                  QStringLiteral("Enter Admission Number :")};
    // All three boxes are made and the unused ones hidden, so code may read txtSearch 0 to 2
    // whatever the layout shows. Each pair stands 660 twips below the one before: the boxes start
    // at 735, 1395 and 2055.
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = panel.label(ControlBuilder::arrayName(QStringLiteral("lblSearch"), i), captions[i], 120,
                                      480 + i * 660, 3255, 255);
        QLineEdit* box = panel.textBox(ControlBuilder::arrayName(QStringLiteral("txtSearch"), i), 120, 735 + i * 660, 3255, 315);
        box->setMaxLength(kSearchTextLength);
        box->installEventFilter(m_events);
        QObject::connect(box, &QLineEdit::textChanged, window, [this, i] { txtSearch_Change(i); });
        const bool used = i < layout.searchBoxes;
        caption->setVisible(used);
        box->setVisible(used);
        lblSearch.push_back(caption);
        txtSearch.push_back(box);
    }
    // The date picker sits under the boxes and moves what follows down.
    const int below = layout.dateRegistered ? 660 : 0;
    if (layout.dateRegistered) {
        panel.label(QStringLiteral("lblDateRegistered"), QStringLiteral("Date Registered:"), 120, 2460, 3255, 255);
        dtpDateRegistered = dateBox(panel, QStringLiteral("dtpDateRegistered"), DateText::kShortDateFormat,
                                    QStringLiteral("the date registered"), 120, 2715, 1800, 315);
        dtpDateRegistered->setCalendarPopup(true);
    }
    const QStringList buttonCaptions = {QStringLiteral("&Search"), QStringLiteral("&Refresh")};
    // The layout has to ask for one or two buttons: there are only two captions, and button 0 is
    // used as Search below and on each change of text.
    for (int i = 0; i < layout.buttons; ++i) {
        // A single button is not an array.
        const QString name = layout.buttons == 1 ? QStringLiteral("Command1")
                                                 : ControlBuilder::arrayName(QStringLiteral("Command1"), i);
        QPushButton* button = panel.button(name, buttonCaptions[i], 120 + i * 1695, 2580 + below, 1560, 375);
        QObject::connect(button, &QPushButton::clicked, window, [this, i] { Command1_Click(i); });
        Command1.push_back(button);
    }
    // Holds until the first change of a box, after which txtSearch_Change decides.
    Command1.at(0)->setEnabled(layout.searchStartsEnabled);
    panel.label(QStringLiteral("lblRecNumCaption"), QStringLiteral("Rec. No."), 120, 3120 + below, 900, 255);
    lblRecNum = panel.label(QStringLiteral("lblRecNum"), QString(), 1020, 3120 + below, 2355, 255);

    // Without links lblProcedures stays empty, and setLinksEnabled then has nothing to do.
    if (!layout.procedureLinks.isEmpty()) {
        lblProceduresHeading = panel.label(QStringLiteral("lblProceduresHeading"), layout.proceduresHeading, 120, 3600,
                                           3255, 255);
        lblProceduresHeading->setFont(bold);
        lblProcedures = panel.buttonArray(QStringLiteral("lblProcedures"), layout.procedureLinks, 240, 3960, 3135, 285, -360);
        for (QPushButton* link : lblProcedures) {
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            // Blue captions, underlined while the mouse is over them.
            link->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; text-align: left; }"
                                               "QPushButton:hover { text-decoration: underline; }"
                                               "QPushButton:disabled { color: gray; }"));
        }
        onArrayClicked(lblProcedures, window, [this](int index) { lblProcedures_Click(index); });
    }

    MSHFlexList = b.add<MSHFlexGrid>(QStringLiteral("MSHFlexList"), 3615, 20, 9000, 7070);
    MSHFlexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    // The list's keys are its own: a row reached is taken by EnterCell, Enter opens it.
    MSHFlexList->setKeyClicks(MSHFlexGrid::ClickByMouseOnly);
    // The window is the context object of these connections, so they end when it is destroyed.
    QObject::connect(MSHFlexList, &MSHFlexGrid::EnterCell, window, [this] { MSHFlexList_EnterCell(); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::Click, window, [this] { MSHFlexList_Click(); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::DblClick, window, [this] { MSHFlexList_DblClick(); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::KeyDown, window,
                     [this](int& keyCode, Qt::KeyboardModifiers) { MSHFlexList_KeyDown(keyCode); });
    QObject::connect(MSHFlexList, &MSHFlexGrid::MouseDown, window,
                     [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                         // The handler gets 1 for the left button, 2 for the right and 4 for
                         // another one.
                         MSHFlexList_MouseDown(button == Qt::RightButton ? 2 : button == Qt::LeftButton ? 1 : 4);
                     });
}

// Leaves only the entered box filled, so a search goes by one key. Clearing a filled box fires
// txtSearch_Change, which disables Search until something is typed.
void PatientListWindow::txtSearch_GotFocus(int index)
{
    for (size_t i = 0; i < txtSearch.size(); ++i)
        if (int(i) != index)
            txtSearch[i]->clear();
}

// Only the name box is filtered; the two number boxes must accept digits.
void PatientListWindow::txtSearch_KeyPress(int index, int& keyAscii)
{
    if (index == 0)
        filterNameKey(keyAscii);
}

void PatientListWindow::filterNameKey(int& keyAscii)
{
    // Zero tells the event filter to drop the key.
    if (keyFilter().IsNumber(keyAscii))
        keyAscii = 0;
    else
        keyAscii = keyFilter().AllUppers(keyAscii);
}

void PatientListWindow::txtSearch_Change(int index)
{
    Command1.at(0)->setEnabled(!txtSearch.at(index)->text().isEmpty());
}

// The box index is not needed, since the loader reads the boxes itself.
void PatientListWindow::txtSearch_KeyDown(int, int keyCode)
{
    if (keyCode == KeyCode::Return && m_layout.enterSearches)
        Command1_Click(0);
}

void PatientListWindow::Command1_Click(int index)
{
    // Search forgets the picked patient before it loads and sets SelectedRow to the first data row
    // afterwards, after whatever the loader wrote there. Refresh just runs the loader again.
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
    // Besides answering the grid's signal, this is called directly by loadList and selectRow when
    // the wanted row is already current. It only copies from the grid and reads nothing from the
    // database.
    const int r = MSHFlexList->Row();
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(r, ListCol::HospNum);
    (m_layout.registrationPick ? Registration.RegIDNum : CurrentPatient.CurrentAdmissionNum) = MSHFlexList->TextMatrix(r, ListCol::AdmissionNum);
    CurrentPatient.ListRow = r;
    CurrentPatient.SelectedRow = r;
    // A grid too narrow to have the type column leaves the patient type and its label as they
    // were.
    if (MSHFlexList->Cols() > ListCol::PatientType) {
        // Only "I" is an in-patient; another value, a blank included, counts as out-patient.
        const bool inPatient = MSHFlexList->TextMatrix(r, ListCol::PatientType) == QLatin1String("I");
        lblPatientType->setText(inPatient ? QStringLiteral("In-Patient") : QStringLiteral("Out-Patient"));
        CurrentPatient.CurrentPatientType = inPatient ? QStringLiteral("I") : QStringLiteral("O");
    }
    // Rows counts the header, so row 3 of a grid with 26 rows reads "3  out of  25".
    lblRecNum->setText(QString::number(r) + QStringLiteral("  out of  ") + QString::number(MSHFlexList->Rows() - 1));
}

void PatientListWindow::MSHFlexList_KeyDown(int& keyCode)
{
    if (keyCode != KeyCode::Return || !m_layout.gridEnterOpens)
        return;
    // The click comes first because it loads the patient's context, on which a double-click
    // handler may build.
    MSHFlexList_Click();
    MSHFlexList_DblClick();
}

// Begins with the hospital number, so a list puts its own leading column in front, as
// HemoRegistrationPicker does. Inserting or moving an entry shifts the cells that ListCol
// addresses.
std::vector<DataList::Column> PatientListWindow::registrationColumns()
{
    return {{"<Hospital #", 960, "Hospital #"},
            {"<ADM. Num.", 960, "Admission #"},
            {"< Patient Name                    ", 3840, "Patient Name"},
            {"<Admission Date     ", 2160, "Admission Date"},
            {"<Discharged Date    ", 2160, "Discharged Date"},
            {"<Billing Date       ", 2160, "Billing Date"},
            {"<PatientType", 960, "PatientType"},
            {"<Hemo No.", 960, "HemoNum"},
            {nullptr, 960, "OPDStatus"}};
}

// Works on a copy, so the list used for searching keeps its captions. With 7 shown of 11, columns
// 0 to 6 stay as they are, 7 to 10 lose caption and width, and those past 10 are cut; a shorter
// list is padded with blank columns.
DataList PatientListWindow::openingList(const DataList& list, size_t shown, size_t count)
{
    DataList opening = list;
    opening.columns.resize(count, {nullptr, 0, {}});
    for (size_t c = shown; c < count; ++c)
        opening.columns[c] = {nullptr, 0, {}};
    return opening;
}

// Gives true when rows were found, with row 1 entered, and false for an empty result. A database
// error passes through to the caller.
bool PatientListWindow::loadList(const DataList& list, const QString& procedure, const QVariantList& values)
{
    // The old pick goes before the query runs, so an empty or failed search leaves no earlier
    // patient's numbers behind.
    CurrentPatient.CurrentHospNum = QString();
    (m_layout.registrationPick ? Registration.RegIDNum : CurrentPatient.CurrentAdmissionNum) = QString();
    lblRecNum->setText(QString());
    // An earlier empty result may have left the grid disabled.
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

    layoutDataList(*MSHFlexList, list);
    Recordset rs = Db().CallProcedure(procedure, values);
    const int count = rs.RecordCount();
    // The bar's maximum is a 16-bit number, so the count is capped: 40000 rows give a maximum of
    // 32767, and the qMin below holds the bar there for the rest.
    if (count > 0 && bar)
        Init_ProgressBar(bar, 1, qint16(qMin(count, 32767)));
    int placed = 0;
    fillDataList(*MSHFlexList, rs, list, [&](const Recordset&) {
        if (bar)
            bar->setValue(qMin(++placed, bar->maximum()));
    });
    if (count == 0) {
        MSHFlexList->setEnabled(false);
        return false;
    }
    // Moving to another row raises EnterCell by itself. When the grid already stands on row 1
    // nothing moves, so the handler is called by hand to put the new row into the context.
    if (MSHFlexList->Row() != 1)
        MSHFlexList->setRow(1);
    else
        MSHFlexList_EnterCell();
    return true;
}

// The grid stays disabled until loadList enables it again.
void PatientListWindow::showEmptyList(const DataList& list)
{
    layoutDataList(*MSHFlexList, list);
    MSHFlexList->setEnabled(false);
}

void PatientListWindow::setResultReloadFlags(bool neurology)
{
    // Without `neurology` the neurology flag stays as it was: the list that opened the record
    // decides whether its neurology list is still to load.
    for (int tab = 0; tab < ResultTab::Count; ++tab)
        if (tab != ResultTab::Neurology || neurology)
            CurrentPatient.ReloadResults[tab] = true;
}

// An empty grid still has its header and one blank row, so two rows with no hospital number in the
// second count as none; with a number there the answer is 1.
int PatientListWindow::listedRows() const
{
    if (MSHFlexList->Rows() == 2 && MSHFlexList->TextMatrix(1, ListCol::HospNum).isEmpty())
        return 0;
    return MSHFlexList->Rows() - 1;
}

// Both numbers must match, and the first such row wins. Row 0 is the header, so 0 can mean not
// found.
int PatientListWindow::findRow(const QString& hospNum, const QString& admissionNum) const
{
    for (int r = 1; r < MSHFlexList->Rows(); ++r)
        if (MSHFlexList->TextMatrix(r, ListCol::HospNum) == hospNum && MSHFlexList->TextMatrix(r, ListCol::AdmissionNum) == admissionNum)
            return r;
    return 0;
}

void PatientListWindow::selectRow(int row)
{
    // Must be worked out before the row and column are set, as afterwards they would always match.
    // It tells whether the grid reports the move itself or EnterCell has to be called below.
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

void PatientListWindow::followWindowSize(int bottom)
{
    Picture1->resize(Frame1->width(), bottom - twips(100) - Picture1->y());
    // QRect's right and bottom lie one pixel inside the true edge, hence the added 1 here and in
    // the grid's height.
    const int gridLeft = Frame1->geometry().right() + 1 + twips(100);
    MSHFlexList->setGeometry(gridLeft, Frame1->y(), m_window->width() - gridLeft - twips(100),
                             Picture1->geometry().bottom() + 1 - Frame1->y());
    followEdges(Picture1, Qt::TopEdge | Qt::BottomEdge);
    followEdges(MSHFlexList, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

bool PatientListWindow::Load_CurrentPatient(int row)
{
    return Load_CurrentPatient(row, CurrentPatientLoad());
}

// Loads the patient of a grid row into CurrentPatient, with `what` choosing the optional parts and
// the callbacks. A row whose status is not H is read from the cash information; an H row takes the
// master record and then its out-patient visit or admission. The result is false only when an
// in-patient's admission is not found; errors are thrown.
bool PatientListWindow::Load_CurrentPatient(int r, const CurrentPatientLoad& what)
{
    // Nothing of the patient opened before may survive into this one: every field that a source
    // below fills starts empty, so a source that does not answer leaves it empty.
    ClearCurrentPatientDetails();
    // The class text is emptied here only when this load also reads it again.
    if (what.classText)
        CurrentPatient.CurrentClassText = QString();

    CurrentPatient.CurrentHospNum = QString();
    CurrentPatient.CurrentAdmissionNum = QString();
    if (what.listName)
        CurrentPatient.ListPatientName = QString();
    CurrentPatient.CurrentHospNum = MSHFlexList->TextMatrix(r, ListCol::HospNum);
    CurrentPatient.CurrentAdmissionNum = MSHFlexList->TextMatrix(r, ListCol::AdmissionNum);
    if (what.listName)
        CurrentPatient.ListPatientName = MSHFlexList->TextMatrix(r, ListCol::PatientName);
    CurrentPatient.CurrentHemoNum = MSHFlexList->TextMatrix(r, ListCol::HemoNum);
    CurrentPatient.CurrentOPDStatus = MSHFlexList->TextMatrix(r, ListCol::OPDStatus);
    CurrentPatient.ListRow = r;
    // The grid must have the room column for this. The values stand when no source below answers;
    // one that does writes over both.
    if (what.rowDateAndRoom) {
        CurrentPatient.CurrentAdmissionDate = MSHFlexList->TextMatrix(r, ListCol::AdmissionDate);
        CurrentPatient.CurrentRoomID = MSHFlexList->TextMatrix(r, ListCol::RoomID);
    }

    const bool inPatient = MSHFlexList->TextMatrix(r, ListCol::PatientType) == QLatin1String("I");
    lblPatientType->setText(inPatient ? QStringLiteral("In-Patient") : QStringLiteral("Out-Patient"));
    CurrentPatient.CurrentPatientType = inPatient ? QStringLiteral("I") : QStringLiteral("O");
    CurrentPatient.SelectedRow = r;

    if (MSHFlexList->TextMatrix(r, ListCol::OPDStatus) != QLatin1String("H")) {
        Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_CashInfo"),
                                          {CurrentPatient.CurrentHospNum, CurrentPatient.CurrentAdmissionNum});
        if (!rs.eof()) {
            // Fixed values for a patient without a room: class A, room OPD and no rate.
            CurrentPatient.CurrentRoomClass = QStringLiteral("A");
            CurrentPatient.CurrentAdmissionDate = storedDateText(rs.text(QStringLiteral("AdmDate")));
            CurrentPatient.CurrentDischargeDate = QString();
            CurrentPatient.CurrentRoomID = QStringLiteral("OPD");
            CurrentPatient.CurrentRoomRate.reset();
            // Parts A, B, C and D give "A,B, C,D"; an empty part still leaves its comma.
            CurrentPatient.CurrentAddress = rs.text(QStringLiteral("HouseStreet")) + QStringLiteral(",") +
                             rs.text(QStringLiteral("Barangay")) + QStringLiteral(", ") + rs.text(QStringLiteral("Town")) +
                             QStringLiteral(",") + rs.text(QStringLiteral("Province"));
            CurrentPatient.CurrentAccountNum = QString();
            if (what.cashAgeAndSex) {
                CurrentPatient.CurrentAge = rs.text(QStringLiteral("age"));
                CurrentPatient.CurrentSex = rs.text(QStringLiteral("sex"));
            }
            if (what.onCashPatient)
                what.onCashPatient(rs);
        }
        rs.Close();
        if (what.statusLetters)
            CurrentPatient.CurrentOPDStatus = QStringLiteral("C");
        if (what.cashAccountAndName) {
            // The patient's name comes from the list, so ListPatientName must belong to this row:
            // either listName is set or the caller has filled it.
            const QString remark = Get_AccountRemarks(CurrentPatient.CurrentHospNum, CurrentPatient.CurrentAdmissionNum);
            CurrentPatient.CurrentAccountName = remark == QLatin1String("Personal") ? CurrentPatient.ListPatientName : remark;
            CurrentPatient.CurrentPatientName = CurrentPatient.ListPatientName;
        }
        if (what.classText)
            readClassText(false);
        // A cash patient counts as loaded even when the procedure gave no row; the details then
        // stay empty.
        return true;
    }

    // Thrown as a DbError, so a caller that handles database errors catches this one too.
    if (!PatientFinder)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    // The admission or the visit reads the patient's master record that was read just before.
    const clsPatientFinder::SameMoment moment(*PatientFinder);
    // Without a master record the name, address, age and sex stay empty and the load goes on.
    if (PatientFinder->ValidatePatient(CurrentPatient.CurrentHospNum.trimmed())) {
        const clsPatient& master = PatientFinder->PatientMaster;
        // Gives, for example, "DOE ,JANE A".
        CurrentPatient.CurrentPatientName = master.LastName.trimmed() + QStringLiteral(" ,") + master.FirstName.trimmed() +
                             QStringLiteral(" ") + master.MiddleName.trimmed();
        CurrentPatient.CurrentAddress = master.Address.CompleteAddress;
        CurrentPatient.CurrentAge = master.age;
        CurrentPatient.CurrentSex = master.sex;
        if (what.onChargePatient)
            what.onChargePatient(master);
    }
    if (!inPatient) {
        clsOutPatientRecord& visit = PatientFinder->PatientClass.clsOutPatient;
        // A missing visit is no failure, unlike a missing admission below: its fields stay empty
        // and the load still gives true.
        if (visit.OpenOutPatient(CurrentPatient.CurrentAdmissionNum, CurrentPatient.CurrentHospNum)) {
            CurrentPatient.CurrentRoomClass = QStringLiteral("A");
            CurrentPatient.CurrentAdmissionDate = dateText(visit.AdmissionDate);
            CurrentPatient.CurrentDischargeDate = dateText(visit.DischargeDate);
            CurrentPatient.CurrentRoomID = QStringLiteral("OPD");
            CurrentPatient.CurrentRoomRate.reset();
            // Comes after the master record is read, because the patient's name may become the
            // account name.
            readAccount(CurrentPatient.CurrentPatientName);
            if (what.classText)
                readClassText(false);
            if (what.onOutPatientVisit)
                what.onOutPatientVisit();
        }
    } else {
        // What the row and the master record have already written stays in CurrentPatient, so the
        // caller has to go by the result.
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
        if (what.onAdmission)
            what.onAdmission(admission);
    }
    if (what.statusLetters)
        CurrentPatient.CurrentOPDStatus = QStringLiteral("H");
    return true;
}
