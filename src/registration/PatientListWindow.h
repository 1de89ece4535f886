#pragma once
// The family of patient lists: a search panel on the left, a grid of patients on the right, a list
// loaded from one stored procedure with the texts of the search boxes, a row that the user picks
// and an action on the picked row. Each list window derives from its Qt window class and from this
// class, builds the family's controls with buildFamilyLayout and states only what differs: its
// columns, its procedure, its pick and its open.
#include "common/DataList.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

class MSHFlexGrid;
class Recordset;
class clsAdmission;
class clsPatient;
class DatePicker;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

class PatientListWindow
{
public:
    virtual ~PatientListWindow();

    // The grid's columns that the family reads; the members that carry them use the same numbers
    // for the same data.
    struct ListCol
    {
        enum : int {
            Location = 0,   // frmHemoList's; a blank one-twip column in the others
            HospNum = 1,
            AdmissionNum = 2,
            PatientName = 3,
            AdmissionDate = 4,
            DischargedDate = 5,
            BillingDate = 6,
            PatientType = 7,
            HemoNum = 8,
            OPDStatus = 9,
            Class = 10,     // the registration pickers'
            RoomID = 11,    // the hemo patient search's
        };
    };

    // --- the family's controls --------------------------------------------------------------------
    QFrame* Frame1 = nullptr;             // title strip
    QLabel* lblTitle = nullptr;
    QFrame* Frame2 = nullptr;             // patient type
    QLabel* lblPatientType = nullptr;
    std::vector<QRadioButton*> optPatientType;
    QFrame* Picture1 = nullptr;           // search panel
    std::vector<QLabel*> lblSearch;       // the captions over the boxes
    std::vector<QLineEdit*> txtSearch;    // 0 last name, 1 hospital number, 2 admission number
    DatePicker* dtpDateRegistered = nullptr;  // "Date Registered:", in the lists that have it
    std::vector<QPushButton*> Command1;   // 0 "&Search", 1 "&Refresh"
    QLabel* lblRecNum = nullptr;
    QLabel* lblProceduresHeading = nullptr;
    std::vector<QPushButton*> lblProcedures;  // the links under the search panel, when the list has them
    MSHFlexGrid* MSHFlexList = nullptr;

    // --- the family's handlers --------------------------------------------------------------------
    void txtSearch_GotFocus(int index);
    // The last-name box drops digits and upper-cases letters; 0 swallows the key.
    void txtSearch_KeyPress(int index, int& keyAscii);
    void txtSearch_Change(int index);
    // A name box's typing rule: what the key filter's IsNumber accepts is dropped (0), any other
    // key becomes what its AllUppers returns.
    static void filterNameKey(int& keyAscii);
    void txtSearch_KeyDown(int index, int keyCode);
    void Command1_Click(int index);
    // The pick: the current row's numbers, type and record label.
    virtual void MSHFlexList_EnterCell();
    virtual void MSHFlexList_Click() {}
    virtual void MSHFlexList_DblClick() {}
    virtual void MSHFlexList_KeyDown(int& keyCode);
    virtual void MSHFlexList_MouseDown(int button) { (void)button; }
    virtual void lblProcedures_Click(int index) { (void)index; }

protected:
    struct FamilyLayout
    {
        QString title;                 // "Hemo Patient Searching"
        int searchBoxes = 3;           // boxes in use, from the last-name box on
        int buttons = 2;               // Search, and Refresh when 2
        bool enterSearches = true;     // Enter in a box runs Search
        bool searchStartsEnabled = true;
        bool patientTypeOptionsVisible = false;
        bool dateRegistered = false;   // the "Date Registered:" picker under the boxes
        // The registration search: a load empties CurrentHospNum and RegIDNum, and a pick writes
        // the admission number into RegIDNum rather than CurrentAdmissionNum.
        bool registrationPick = false;
        bool gridEnterOpens = true;    // Enter on a row runs the click and the double-click
        QString proceduresHeading;     // with the link captions below: the links
        QStringList procedureLinks;
    };
    void buildFamilyLayout(QWidget* window, const FamilyLayout& layout);

    // Columns 1 to 9 of the unit's registration lists: numbers, name, dates, type, hemo number,
    // status; the status column has no caption.
    static std::vector<DataList::Column> registrationColumns();
    // A list as it shows before its first load: its first `count` columns, those from `shown` on
    // hidden and without captions.
    static DataList openingList(const DataList& list, size_t shown, size_t count);

    // The member's loader, run by Search and Refresh.
    virtual void runLoader() = 0;
    // The family's loading steps: empty the context's numbers and the record label, lay out the
    // grid, call the procedure with the search texts, fill the grid with the progress bar running,
    // pick the first row. False when nothing came back (the grid is then disabled).
    bool loadList(const DataList& list, const QString& procedure, const QVariantList& values);
    // The list's layout before its first load: cleared, two rows, disabled.
    void showEmptyList(const DataList& list);

    // What a member's current-patient load leaves out, and what it tells the member on the way.
    struct CurrentPatientLoad
    {
        bool listName = true;          // ListPatientName, and it as the cash patient's name
        bool statusLetters = true;     // CurrentOPDStatus "C" / "H"
        bool classText = true;         // CurrentClassText
        bool cashAccountAndName = true;
        bool cashAgeAndSex = false;    // CurrentAge and CurrentSex from the cash registration
        bool rowDateAndRoom = false;   // CurrentAdmissionDate and CurrentRoomID from columns 4 and 11 first
        // A cash patient's registration row (sp_Get_CashInfo), when there is one.
        std::function<void(const Recordset&)> onCashPatient;
        // A charge patient whom the patient index knows.
        std::function<void(const clsPatient&)> onChargePatient;
        // A charge out-patient's visit that the patient index opened.
        std::function<void()> onOutPatientVisit;
        // A charge in-patient's admission that the patient index knows.
        std::function<void(const clsAdmission&)> onAdmission;
    };
    // Fills the current-patient context from row `row`; false when a charge in-patient's admission
    // is unknown ("No Records Found!" has been shown).
    bool Load_CurrentPatient(int row);
    bool Load_CurrentPatient(int row, const CurrentPatientLoad& what);

    // Raises the result tabs' reload flags of an opened patient; the neurology flag only with
    // `neurology`, else it is left as it was.
    static void setResultReloadFlags(bool neurology);

    // The grid's number of data rows, 0 for an empty list.
    int listedRows() const;
    // The row holding this hospital and admission number, or 0.
    int findRow(const QString& hospNum, const QString& admissionNum) const;
    // Makes a row current with the whole row selected, as the user's click would.
    void selectRow(int row);
    void setLinksEnabled(bool enabled);
    // Lays the search panel and the grid out for the window's present size and has them follow it:
    // the panel reaches down to 100 twips above `bottom` (pixels; the window's foot or its status
    // bar), and the grid, 100 twips right of the left column, fills the rest of the window to 100
    // twips from its right edge and as far down as the panel.
    void followWindowSize(int bottom);

private:
    QWidget* m_window = nullptr;
    QObject* m_events = nullptr;
    FamilyLayout m_layout;
    friend class PatientListEvents;
};
