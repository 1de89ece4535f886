/*
 * Runs a modal search for a registration on top of the shared patient list window. The constructor
 * assembles the grid's columns from the member's description, builds the layout and shows an empty
 * list; a search then fills it, a click loads the patient and a double-click writes the
 * registration and accepts the dialog.
 */
#include "registration/HemoRegistrationPicker.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/DateText.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/modGlobals.h"

#include <QLineEdit>

HemoRegistrationPicker::HemoRegistrationPicker(const Member& member, QWidget* parent)
    : QDialog(parent), m_member(member)
{
    // The column order fixes the indexes: one narrow column, nine registration columns and Class
    // make eleven, so RoomID lands at index 11.
    m_list.fill = DataList::Fill::Presized;
    m_list.first = DataList::FirstColumn::Declared;
    m_list.columns.push_back({"  ", 1, {}});
    for (const DataList::Column& c : registrationColumns())
        m_list.columns.push_back(c);
    m_list.columns.push_back({nullptr, 960, "Class"});
    if (member.withRoom)
        m_list.columns.push_back({nullptr, 960, "RoomID"});
    setObjectName(member.objectName);
    setWindowTitle(member.caption);
    Forms::setTitleBar(this);
    FamilyLayout layout;
    layout.title = QStringLiteral("Hemo Patient Searching");
    layout.searchBoxes = member.searchBoxes;
    layout.dateRegistered = true;
    buildFamilyLayout(this, layout);
    // Wider than the family draws its list: a registration's numbers, name, dates and codes side
    // by side, whole, at the workstation's 1366 pixels, with room for a long name.
    MSHFlexList->resize(twips(13500), MSHFlexList->height());
    setFixedSize(MSHFlexList->geometry().right() + 1 + twips(120), twips(7200));
    Form_Load();
}

void HemoRegistrationPicker::Form_Load()
{
    CurrentPatient.SelectedRow = 0;
    // Before the first search: the first seven captions over eleven columns.
    showEmptyList(openingList(m_list, 7, 11));
}

void HemoRegistrationPicker::runLoader()
{
    runGuarded(QString(), [this] {
        // The layout makes all three boxes even when fewer are shown, so each index exists and a
        // hidden box sends its empty text.
        loadList(m_list, m_member.procedure,
                 {txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text(),
                  DateText::shortDate(dtpDateRegistered->date())});
    });
}

void HemoRegistrationPicker::MSHFlexList_Click()
{
    if (listedRows() == 0)
        return;
    CurrentPatientLoad load;
    load.listName = false;
    load.statusLetters = false;
    load.classText = false;
    load.cashAccountAndName = false;
    load.cashAgeAndSex = true;
    load.rowDateAndRoom = m_member.withRoom;
    // Called after the flags above are set, so a member can still change them.
    prepareLoad(load);
    runGuarded(QString(), [&] { Load_CurrentPatient(MSHFlexList->Row(), load); });
}

void HemoRegistrationPicker::MSHFlexList_DblClick()
{
    if (listedRows() == 0)
        return;
    setResultReloadFlags(false);
    // A status other than H counts as C.
    CurrentPatient.CurrentOPDStatus = MSHFlexList->TextMatrix(CurrentPatient.ListRow, ListCol::OPDStatus) == QLatin1String("H")
                                          ? QStringLiteral("H")
                                          : QStringLiteral("C");
    writeRegistration(MSHFlexList->Row());
    accept();
}
