#pragma once
#include "common/RecordArea.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class MSHFlexGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

// The "Clinical Procedures" window as its areas, and the windows they open, see it: its header
// boxes and loading meter (named controls, written and read as the window's own), the patient and
// kind it shows, the orders grid of "&Send Requests", its common exit and its actions. The record
// window (record/ClinicalRecordWindow) is the one implementation; everything below the record
// reaches it through this, so an area never depends on the window that owns it.
class RecordWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Charge, Cash };

    Kind kind() const { return m_kind; }
    // The patient this window shows; empty until the first header load after an opening.
    virtual const RecordPatient& patient() const = 0;

    // --- the header (RecordHeader): read-only boxes except txtStatus -----------------------------
    QFrame* fraHeader = nullptr;
    QLineEdit* txtPatient = nullptr;
    QLineEdit* txtDoctor1 = nullptr;       // admitting doctor
    QLineEdit* txtDoctor2 = nullptr;       // first attending doctor
    QLineEdit* txtDoctor3 = nullptr;       // second attending doctor
    QLineEdit* txtId = nullptr;            // admission number, written by the opener only
    QLineEdit* txtPno = nullptr;           // hospital number, written by the opener only
    QLineEdit* txtDateAdmitted = nullptr;
    QLineEdit* txtDob = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtDateDischarged = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtBloodType = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtAdiet = nullptr;
    QLineEdit* txtDiagnosis = nullptr;

    // The loading meter, hidden but while the request lists load.
    QFrame* pctMeter = nullptr;
    QProgressBar* ProgressBarMeter = nullptr;
    QLabel* lblMeter = nullptr;

    // The controls of "&Send Requests" that request entry writes its orders and profiles into;
    // the cash record has no profile list.
    struct OrderControls
    {
        MSHFlexGrid* mshflexOrders = nullptr;
        MSHFlexGrid* mshflexProfileList = nullptr;
        QListWidget* lstListLaboratory = nullptr;
    };
    virtual OrderControls orderControls() const = 0;

    // The areas, one for each tab, in tab order; area<T>() is the one of that class, if any.
    virtual const std::vector<RecordArea*>& areas() const = 0;
    template <typename T>
    T* area() const
    {
        for (RecordArea* a : areas())
            if (T* found = dynamic_cast<T*>(a))
                return found;
        return nullptr;
    }

    // The common exit, which every tab's Exit runs.
    virtual void cmdExit_Click() = 0;
    // Reads the diet box again for the admission in txtId (also after a new diet is posted).
    // Raises DbError.
    virtual void loadDiet() = 0;

    // One of the window's own actions running (a load, a save, the timer's tick, the exit). A box
    // of that action runs the event loop, so another patient's numbers written meanwhile start
    // the window over only once the action has returned: the window outlives its own actions.
    class Action
    {
    public:
        explicit Action(RecordWindow& window);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        RecordWindow& m_window;
    };

    // The charge record (frmFinal) and the cash record (frmCashFinal), one instance each, as the
    // record folder installs them (installRecordWindows): isLoaded tells whether the kind's window
    // is loaded, instance loads it when needed.
    struct Instance
    {
        std::function<bool()> loaded;
        std::function<RecordWindow&()> get;
    };
    static void install(Kind kind, Instance instance);
    static bool isLoaded(Kind kind);
    static RecordWindow& instance(Kind kind);
    // The kind's window when it is loaded, else null.
    static RecordWindow* loadedInstance(Kind kind) { return isLoaded(kind) ? &instance(kind) : nullptr; }

protected:
    explicit RecordWindow(Kind kind, QWidget* parent = nullptr);

    int actionsRunning() const { return m_actions; }
    // The last running action has returned.
    virtual void actionsEnded() {}

private:
    Kind m_kind;
    int m_actions = 0;
};

// Tells when a record window takes its patient (at its first tick after an opening): the windows
// a record opened that stay open beside it (the charging windows) hear here that the record of
// their kind now stands for another patient.
class RecordPatients : public QObject
{
    Q_OBJECT
public:
    static RecordPatients& announcer();
    void announce(RecordWindow& record) { emit taken(record); }

signals:
    void taken(RecordWindow& record);
};
