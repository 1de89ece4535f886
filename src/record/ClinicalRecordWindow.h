#pragma once
#include "base/Controls.h"
#include "base/Forms.h"
#include "common/RecordWindow.h"
#include "orders/NurseActivityArea.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/clsPatientFinder.h"
#include "record/PatientProfileArea.h"
#include "record/ProgressNotesArea.h"
#include "results/ResultTabsArea.h"
#include "treatment/MedicationsArea.h"
#include "treatment/TreatmentSheetArea.h"
#include "treatment/TreatmentSummaryArea.h"
#include "treatment/VitalSignsArea.h"

#include <QString>
#include "platform/controls/SSTab.h"

#include <QWidget>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QTimer;

// The "Clinical Procedures" window, one implementation for both kinds: frmFinal (charge patients)
// and frmCashFinal (cash patients) state only where they differ. The window keeps the header, the
// tab dispatch, the load timer, the common exit and the function keys; each tab's page is an area
// of its own (RecordArea) that holds its controls, its load and its save.
//
// Opening: the hemodialysis patient list fills the current-patient context, writes the hospital
// number into txtPno and the admission number into txtId, selects tab 5 of tabSSTab1 and shows the
// window (Forms::showChild); the records of the patient it read at the double-click it hands over
// too (takeOpeningReadings), for the header to take as read. The header follows at the first tick
// of Timer1.
// Writing another patient's numbers into an open window re-opens it for that patient (after the
// unsent-orders alert), as a fresh load.
class ClinicalRecordWindow : public RecordWindow
{
    Q_OBJECT

public:
    ~ClinicalRecordWindow() override;

    // The header boxes, the loading meter, the kind and Action are RecordWindow's, where the areas
    // and the windows below the record see them.
    const RecordPatient& patient() const override { return m_patient; }

    // The frame the record is shown in: it closes through its own Exit only; the charge record
    // fills the workspace, the cash record too when the window in front does.
    static Forms::ChildFrame frameFor(Kind kind);

    // --- the tabs ---------------------------------------------------------------------------------
    SSTab* tabSSTab1 = nullptr;

    // The areas, one for each tab, in tab order.
    SendRequestsArea* sendRequests = nullptr;           // 0 "&Send Requests"
    NurseActivityArea* nurseActivity = nullptr;         // 1 "Nurses Activity Request"
    PatientProfileArea* patientProfile = nullptr;       // 2 "Patient Profile"
    TreatmentSummaryArea* treatmentSummary = nullptr;   // 3 "Treatment Summary"
    ProgressNotesArea* progressNotes = nullptr;         // 4 "&Medical Progress Notes"
    TreatmentSheetArea* treatmentSheet = nullptr;       // 5 "Treatment Procedure"
    MedicationsArea* medications = nullptr;             // 6 "Medication/s and Physician Order/s"
    VitalSignsArea* vitalSigns = nullptr;               // 7 "Vital Signs"
    ResultTabsArea* results = nullptr;                  // 8 "View Results"

    // One-shot: its tick loads the header and the treatment sheet.
    QTimer* Timer1 = nullptr;

    // The area on a tab of tabSSTab1.
    RecordArea* page(int tab) const;
    const std::vector<RecordArea*>& areas() const override { return m_areas; }
    OrderControls orderControls() const override;

    // --- handlers and procedures -----------------------------------------------------------------
    // The common exit, which every tab's Exit runs.
    void cmdExit_Click() override;
    // The exit of the profile and the notes: only while the header shows a patient.
    void exitIfPatientShown();
    void tabSSTab1_Click(int previousTab);
    // The opener's selection of a tab: the tab's load runs as a selection's does, also when it is
    // the one already selected, so that a patient opened again shows what the file holds now
    // (never over an entry opened and not saved). A window starting over for another patient, or
    // whose header is still to load, loads at its tick instead.
    void openOnTab(int tab);
    void Timer1_Timer();
    void Load_PatientInfo();
    // What the opener read of the patient at the opening, moments before the first tick: that
    // tick's header takes it as read instead of reading it again. A later load (F5) reads afresh.
    void takeOpeningReadings(clsPatientReadings readings) { m_openingReadings = std::move(readings); }
    void loadDiet() override;

signals:
    // One of the window's function keys was answered.
    void functionKeyAnswered(int key);

protected:
    // Where a kind differs in its areas.
    struct Areas
    {
        SendRequestsArea::Variant sendRequests;
        bool meterOnTreatmentTab = false;   // else over the tabs
        ResultTabsArea::Variant results;
    };

    ClinicalRecordWindow(Kind kind, const Areas& areas, QWidget* parent = nullptr);
    // The window's Load: initialise, select the opening tabs, arm the timer.
    void Form_Load();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void actionsEnded() override;

    // What the kinds do differently.
    virtual void afterExit() {}
    virtual void unloadWindow() = 0;
    // The window of this kind as a fresh load (a new instance after unloadWindow).
    virtual ClinicalRecordWindow& loadFreshWindow() = 0;

private:
    void buildHeader();
    void buildTabs(const Areas& areas);
    void buildMeter(bool onTreatmentTab);
    void Function_Key(int key);
    bool tabKey(QWidget* target, QKeyEvent* key);
    // F10: the ICD-10 code search of the shared look-up component, which shows its own search.
    void ValidateICDCode();
    void showStatementOfAccount();
    void offerToSendOrders();

    // Header load paths.
    void loadInPatient();
    void loadChargeOutPatient();
    void loadCashPatient();
    void offerFreeLab();
    void showTextStarts();

    // Another patient written into an open window.
    void patientBoxChanged();
    void reopenForWrittenPatient();

    std::vector<RecordArea*> m_areas;
    RecordPatient m_patient;
    clsPatientReadings m_openingReadings;
    int m_currentTab = 0;
    bool m_reopenQueued = false;
    int m_reopenLoopLevel = 0;    // the event loop the numbers were written in
    bool m_reopenWhenIdle = false;
    bool m_loading = false;
    bool m_loadAgain = false;
    KeyClaim m_tabKeyClaim;
};
