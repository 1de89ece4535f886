#pragma once
#include "base/Controls.h"

#include <QString>
#include <QWidget>
#include <vector>

class RecordWindow;

// The patient a record window was opened for, copied once when it is opened. Every load and save
// of the window, and every window it opens (charging, exam prices, requests), keys by this copy:
// the patient lists rewrite the shared current-patient fields whenever one of their rows is
// clicked, and the other record window's opening rewrites them too, also while this window stays
// open on another patient.
struct RecordPatient
{
    QString HospNum;       // as the opener wrote it into txtPno
    QString IDNum;         // as the opener wrote it into txtId
    QString HemoNum;
    QString PatientType;   // "I" in-patient, anything else: the other patients
    QString OPDStatus;     // "H" charge, "C" cash
    QString AccountNum;
    QString AccountName;   // the patient's name for a personal account, else the company's
    QString ClassText;     // "PAY PATIENT", "SERVICE PATIENT" or empty
    QString Age;           // as the list's load found them
    QString Sex;
    // The class exams and packages are priced at; the header load sets it again.
    QString RoomClass;
    // The first attending doctor's code, which every request sent carries; the header load sets
    // it (in-patients only, so empty for the others).
    QString AttendingDoctorCode;
    bool isEmpty() const { return HospNum.isEmpty() && IDNum.isEmpty(); }
};

// One area of the record window: the page of one tab of tabSSTab1, holding its own controls, its
// load and its save. It works for the patient of its window, never for the shared current-patient
// fields, which a click in a patient list rewrites.
class RecordArea : public QWidget
{
    Q_OBJECT

public:
    // When the window's tab dispatch loads the area.
    enum class Selection {
        LoadsNothing,   // the area loads with the header or on its own buttons
        Loads,          // every time its tab becomes the selected tab
    };

    // When the area places its controls on its page.
    enum class Building {
        AtOnce,       // in its constructor
        OnFirstUse,   // in build(), the first time its tab is selected, or it loads or saves
    };

    RecordArea(RecordWindow& window, QString caption, Selection selection, Building building = Building::AtOnce);

    RecordWindow& window() const { return m_window; }
    const RecordPatient& patient() const;
    // The caption of the area's tab.
    const QString& caption() const { return m_caption; }
    bool loadsOnSelection() const { return m_selection == Selection::Loads; }
    // An entry the user opened and has not saved, which the area's load would write over. The
    // tab's selection then leaves the area as it stands; its own Refresh and the window's reload
    // still load it.
    virtual bool entryOpen() const { return false; }

    // Loads the area; a failure passes to the caller, whose action ends there.
    void load();
    // Loads the area as an action of its own (a tab selected, a Refresh): a failure is reported
    // in a box, the load ends there and the window stays open.
    void runLoad();
    // Saves what the area holds, as an action of its own: a failure is reported in a box.
    void runSave();

    // Loads that ran to their end since the window opened.
    int loadCount() const { return m_loadCount; }

    // Places the controls of an area built on first use, once. A record opens on one tab; most of
    // the others are never looked at before the nurse exits, so their controls wait until needed.
    // Whatever reaches an area's controls from outside its own handlers calls this first.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

signals:
    // A load or a save ran to its end.
    void loaded();
    void saved();

protected:
    // What the area reads and writes; an area whose content is still to come has neither.
    virtual void Load() {}
    virtual void Save() {}
    // The controls of an area built on first use.
    virtual void build() {}
    // Said by a Save that stored nothing and has told why: it does not count as a save run.
    void storedNothing() { m_storedNothing = true; }

    // Places the area's controls on its page.
    ControlBuilder controls() { return ControlBuilder(this); }
    // Connects an Exit button of the area to the window's common exit.
    void exitThroughWindow(QPushButton* exit);
    // The area's row of buttons (a control array, 975 by 375 twips, 1035 apart). The one at
    // exitIndex is the common exit; the others wait, disabled, for the content they act on.
    std::vector<QPushButton*> buttonRow(const QString& name, const QStringList& captions, int left, int top,
                                        int exitIndex);

private:
    RecordWindow& m_window;
    QString m_caption;
    Selection m_selection;
    bool m_built;
    int m_loadCount = 0;
    bool m_storedNothing = false;
};
