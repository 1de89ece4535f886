#pragma once
#include "charging/ChargeEntry.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class MSHFlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The window both charging windows are: the entry grid with its floating box, Delete, Save, Ignore
// and Exit, the prompt, the department legend, the list of what was entered with its button, the
// two option buttons under it and the usage note. Charge posting and cash assessment entry state
// only their words, the record window their entry serves and what their buttons do.
class ChargingWindow : public QWidget
{
    Q_OBJECT
public:
    // The buttons of Command1 and of cmdOption, by index.
    enum Command : int { Save, Ignore, Exit, List, Delete, CommandCount };
    enum Option : int { Reprint, Cancel };

    QGroupBox* fraCharges;
    MSHFlexGrid* mshflexEntry;
    QLineEdit* txtEntry;
    QGroupBox* fraMessage;
    QLabel* lblMessage;
    QGroupBox* fraDept;
    std::vector<QLabel*> lblDepartment;   // nine
    QLabel* lblDeptCode;                   // hidden: the unit's department code
    std::vector<QPushButton*> Command1;    // by Command
    std::vector<QPushButton*> cmdOption;   // by Option
    QGroupBox* fraList;
    MSHFlexGrid* mshflexList;
    QLineEdit* txtMessage;
    QLabel* lblNote;

    ChargeEntry& entry() { return *m_entry; }
    // The patient the window was opened for.
    ChargePatient patient() const { return m_entry->patient(); }
    // True while the entry grid holds a typed line, whole or not, not yet saved, or its box holds
    // text typed and not yet entered.
    bool holdsLines() const;

    // The window's load: a fresh entry grid, no slip number taken yet, the list disabled.
    void Form_Load();

    // The window bills the patient of the record it stands over (the charge or the cash record),
    // and another only while it holds that one's lines, not yet saved: once those are saved or
    // dropped, or when the record moves on to another patient while it holds none, it closes, so
    // that the record's button opens it again for the record's own patient. A window whose record
    // was closed keeps its patient.
    void followRecord();

protected:
    // What a window says where the two differ.
    struct Words
    {
        QString name;         // the object name, which also names the failures' source
        QString caption;
        QString listButton;   // Command1(3)
        QString reprint;      // cmdOption(0)
        QString cancel;       // cmdOption(1)
        QString listFrame;
        QString emptyList;    // over the list while it holds nothing
        QString note;
        ChargeEntry::Serves serves;
    };
    explicit ChargingWindow(const Words& words);

    // The list's width in twips.
    static constexpr int kListWidth = 11715;

    // The list as a load left it: with lines it takes clicks from its first row (and the options
    // too, when enableOptions); without, the empty-list message stands over it and the list and the
    // options wait.
    void showListed(bool hasLines, bool enableOptions);

    // Prints the slip of a save already stored. A slip that could not be printed (the report
    // engine having shown its own box, or the server failing) is told after `notPrinted` ("The
    // charges were posted under charge slip C1Y. The charge slip could not be printed"): the save
    // stands, only its slip failed.
    static void printStoredSlip(const QString& notPrinted, const std::function<bool()>& print);

    // What each window does with its buttons, its list's double-click and its activation.
    virtual void Command1_Click(int index) = 0;
    virtual void cmdOption_Click(int index) = 0;
    virtual void mshflexList_DblClick() = 0;
    virtual void Form_Activate() = 0;
    // Closes the window (its instance unloaded).
    virtual void unloadWindow() = 0;

    ChargeEntry* m_entry = nullptr;

private:
    // Once the action under way has returned: the window never goes under its own handler.
    void followRecordLater();
};
