#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class MSHFlexGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;

// The patient a record window was opened for, copied once when it is opened. Every load and save
// of the window keys by this copy: the patient lists rewrite the shared current-patient fields
// whenever one of their rows is clicked, also while the window stays open on another patient.
struct RecordPatient
{
    QString HospNum;       // as the opener wrote it into txtPno
    QString IDNum;         // as the opener wrote it into txtId
    QString HemoNum;
    QString PatientType;   // "I" in-patient, anything else: the other patients
    QString OPDStatus;     // "H" charge, "C" cash
    QString AccountNum;
    bool isEmpty() const { return HospNum.isEmpty() && IDNum.isEmpty(); }
};

class ClinicalRecordWindow;

// What the other areas of the record (orders, request lists, treatment, results, pharmacy...)
// plug into both windows. A loader left empty does nothing; each area sets its own when it is
// built. They receive the window they run in, and key their loads and saves by its patient(),
// never by the shared current-patient fields, which a click in a patient list rewrites.
struct RecordAreaHooks
{
    using Loader = std::function<void(ClinicalRecordWindow&)>;
    // Refills the exam catalogue lists and the pickers' lists (the rest of Initialize is the
    // window's own: grids, per-exam answers, pending-message parts).
    Loader Fill_ExamLists;
    Loader Load_RequestLists;
    Loader Load_Consultations;   // tab 3
    Loader Load_NurseNotes;      // tab 4
    Loader Get_Treatment_Info;   // tab 5 and after every header load
    Loader Get_Medications;      // tab 6
    Loader Get_VitalSigns;       // tab 7
    Loader Get_XrayResults;      // tab 8, once per opening
    // The result area's own tab control: each result tab loads once per patient.
    std::function<void(ClinicalRecordWindow&, int tab)> tabSSTab2_Click;
    Loader cmdSave_Click;        // sends the orders grid
    Loader cmdDelete_Click;      // removes the current order row
    std::function<void(ClinicalRecordWindow&, int index)> cmdNextPatient_Click; // the launchers of tab 0
    Loader Request_Pharmacy;     // F6
    Loader Request_CentralSupply; // F7
    Loader ValidateICDCode;      // F10: the ICD-10 search component's own search
    // Closes the exam picker windows the window closes on its exit (the neurology picker only when
    // told to).
    std::function<void(bool withNeurology)> Close_ExamPickers;
};
RecordAreaHooks& recordHooks();

// The "Clinical Procedures" window, one implementation for both kinds: frmFinal (charge patients)
// and frmCashFinal (cash patients) state only where they differ.
//
// Opening: the hemodialysis patient list fills the current-patient context, writes the hospital
// number into txtPno and the admission number into txtId, selects tab 5 of tabSSTab1 and shows the
// window (Forms::showChild). Nothing else is passed. The header follows at the first tick of Timer1.
// Writing another patient's numbers into an open window re-opens it for that patient (after the
// unsent-orders alert), as a fresh load.
class ClinicalRecordWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Charge, Cash };

    ~ClinicalRecordWindow() override;

    Kind kind() const { return m_kind; }
    // The patient this window shows; empty until the first header load after an opening.
    const RecordPatient& patient() const { return m_patient; }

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

    // --- the tabs ---------------------------------------------------------------------------------
    QTabWidget* tabSSTab1 = nullptr;

    // Tab 0 "&Send Requests"
    MSHFlexGrid* mshflexOrders = nullptr;
    QListWidget* lstListLaboratory = nullptr;
    QListWidget* lstListXray = nullptr;
    QListWidget* lstListUltra = nullptr;
    QListWidget* lstListOthers = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;
    // 0 "Re-print Req. Form", 1 "&Pharmacy", 2 "&Central Supply", 3 cytology, 4 "New Diet",
    // 5 "Post Charges"; disabled until their areas exist. The cash window lacks 0, 3 and 4: they
    // are there but hidden and disabled.
    std::vector<QPushButton*> cmdNextPatient;

    // Tab 1 "Nurses Activity Request": 0 "Refresh", 1 "&Exit"
    std::vector<QPushButton*> cmdView;

    // Tab 2 "Patient Profile": the admission summary the header load fills
    QPlainTextEdit* txtADMDiagnosis = nullptr;
    QPlainTextEdit* txtChiefComplaints = nullptr;
    QPlainTextEdit* txtMannerOfAdmission = nullptr;
    QPlainTextEdit* txtImpression = nullptr;
    QPushButton* cmdEXitProfile = nullptr;

    // Tab 3 "Treatment Summary": 0 "&View", 1 "Exit"
    QTextEdit* rtbClinical = nullptr;
    std::vector<QPushButton*> cmdClinical;

    // Tab 4 "&Medical Progress Notes"
    QPushButton* cmdNotesExit = nullptr;

    // Tab 5 "Treatment Procedure": 0 "Edit ", 1 "Save", 2 "Exit", 3 "Refresh"
    std::vector<QPushButton*> cmdAssess;

    // Tab 6 "Medication/s and Physician Order/s": 0 "Edit", 1 "Save", 2 "Exit"
    std::vector<QPushButton*> cmdOrders;

    // Tab 7 "Vital Signs": 0 "Add", 1 "Save", 2 "Exit"
    std::vector<QPushButton*> cmdVital;

    // Tab 8 "View Results": the result area's own tabs
    QTabWidget* tabSSTab2 = nullptr;

    // The loading meter, hidden but while the request lists load.
    QFrame* pctMeter = nullptr;
    QProgressBar* ProgressBarMeter = nullptr;
    QLabel* lblMeter = nullptr;

    // One-shot: its tick loads the header and the treatment sheet.
    QTimer* Timer1 = nullptr;

    // The page widget of a tab of tabSSTab1, for the areas that fill it.
    QWidget* page(int tab) const;

    // --- handlers and procedures -----------------------------------------------------------------
    void cmdExit_Click();
    void tabSSTab1_Click(int previousTab);
    void Timer1_Timer();
    void Load_PatientInfo();
    void Get_Treatment_Info();
    void Get_Medications();
    void Get_VitalSigns();
    // The orders area's initialisation: per-exam answers, both grids, pending-message parts, and
    // the catalogue lists through their hook.
    void Initialize();

protected:
    explicit ClinicalRecordWindow(Kind kind, QWidget* parent = nullptr);
    // The window's Load: initialise, select the opening tabs, arm the timer.
    void Form_Load();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // What the kinds do differently.
    virtual void layoutProfileList() {}
    virtual void closeExamPickers() = 0;
    virtual void afterExit() {}
    virtual void unloadWindow() = 0;
    // The window of this kind as a fresh load (a new instance after unloadWindow).
    virtual ClinicalRecordWindow& loadFreshWindow() = 0;

private:
    void buildHeader();
    void buildTabs();
    void buildSendRequestsTab(QWidget* page);
    void buildMeter();
    QLineEdit* addHeaderBox(const char* name, const QString& label, const QString& initial,
                            int left, int top, int labelWidth, int boxWidth);
    QPushButton* addButton(QWidget* page, const QString& name, const QString& caption, int left,
                           int top, int width, int height);
    void layoutOrdersGrid();
    void runHook(const RecordAreaHooks::Loader& loader);
    void Function_Key(int key);
    void exitIfPatientShown();
    void showStatementOfAccount();
    bool hasUnsentOrders() const;
    void offerToSendOrders();

    // Header load paths.
    void loadInPatient();
    void loadChargeOutPatient();
    void loadCashPatient();
    void loadDiet();
    void offerFreeLab();

    // Another patient written into an open window.
    void patientBoxChanged();
    void reopenForWrittenPatient();

    Kind m_kind;
    RecordPatient m_patient;
    int m_currentTab = 0;
    bool m_reopenQueued = false;
    bool m_loading = false;
    bool m_loadAgain = false;
    bool m_framed = false;
};
