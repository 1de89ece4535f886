#pragma once
#include "common/RecordArea.h"
#include "results/ResultGrid.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class MSHFlexGrid;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// Tab 8 "View Results": the departments' results in a tab set of their own, tabSSTab2. Each
// result tab loads once per opened patient, when it is first shown: the patient list raises every
// tab's flag in CurrentPatient.ReloadResults, and a tab's load lowers it only once it has run to
// its end, so a load that failed is tried again at the next selection. The flags are shared by
// both record windows, which may be open for two patients at once: a tab this window has not yet
// loaded loads whatever the flags say, so the other window lowering a flag never leaves this
// one's patient without results. The x-ray tab loads when
// "View Results" itself is selected, not when its own tab is. A tab's Refresh loads it again
// whatever its flag says. Every list is a DataList (common/DataList.h), keyed by the
// admission the window was opened for; the tabs only read, but for the staging row of a printed
// radiology result.
//
// The handlers live beside their departments: RadiologyResults.cpp (x-ray, ultrasound, CT),
// LaboratoryResults.cpp, DepartmentResults.cpp (heart station, rehabilitation, nuclear medicine,
// pulmonary, neurology).
class ResultTabsArea : public RecordArea
{
    Q_OBJECT

public:
    // Where the two record windows' result tabs differ.
    struct Variant
    {
        bool opensOnXray = true;            // the result tabs come up on the x-ray tab, else on
                                            // the pulmonary tab, not yet loaded
        bool xrayMiddleName = false;        // the x-ray list shows the doctor's middle name
        bool neurologyViewAlways = false;   // neurology View needs no row click, and stays on
        const char* ctButtons = "cmdCtexit";   // the CT tab's button array
    };

    ResultTabsArea(RecordWindow& window, Variant variant);

    const Variant& variant() const { return m_variant; }

    // By ResultTab: "&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station",
    // "Rehab. Medicine", "Nuclear", "Pulmonary", "Neurology".
    QTabWidget* tabSSTab2 = nullptr;

    // --- x-ray, ultrasound, CT scan ---------------------------------------------------------------
    MSHFlexGrid* mshflexXray = nullptr;
    MSHFlexGrid* mshflexUltra = nullptr;
    MSHFlexGrid* mshflexCT = nullptr;
    // The detail boxes: x-ray 6 to 11, ultrasound 12 to 17, CT 24 to 29 (RadiologyBox gives each
    // one's place); their captions: x-ray 0 to 5, ultrasound 18 to 23, CT 30 to 35.
    std::vector<QLabel*> lblXrayInfo;
    QPlainTextEdit* txtXrayInterp = nullptr;
    QPlainTextEdit* txtUltraInterp = nullptr;
    QPlainTextEdit* txtCTInterp = nullptr;
    // 0 "Refresh", 1 "Exit" ("&Exit" on CT), 2 "Print" (the ultrasound's is never shown).
    std::vector<QPushButton*> cmdResultX;
    std::vector<QPushButton*> cmdResultU;
    std::vector<QPushButton*> cmdCtexit;

    // --- laboratory ------------------------------------------------------------------------------
    MSHFlexGrid* mshflexLab = nullptr;
    MSHFlexGrid* mshflexLabTabular = nullptr;
    // 0 "Exit", 1 "Refresh List"
    std::vector<QPushButton*> cmdExitResultL;
    // 0 "View Result Per Exam", 1 "View Result Per ChageSlip"
    std::vector<QPushButton*> cmdLabView;
    QPushButton* cmdTabular = nullptr;
    // The charge slip of the complete-list row last clicked.
    QString SelectedChargeSlip;

    // --- heart station, rehabilitation medicine, nuclear medicine --------------------------------
    MSHFlexGrid* mshflexHeart = nullptr;
    // 0 to 5 captions, 6 to 11 detail boxes.
    std::vector<QLabel*> lblHEart;
    // 0 "Exit", 1 "Refresh", 2 "View"
    std::vector<QPushButton*> cmdExitResultE;
    MSHFlexGrid* mshflexPT = nullptr;
    // 0 "Result", 1 "Initial Evaluation", 2 "Endorsement"
    std::vector<QPlainTextEdit*> txtPT;
    MSHFlexGrid* mshflexNuclear = nullptr;
    // 0 to 4 captions, 5 to 9 detail boxes.
    std::vector<QLabel*> lblNuclearInfo;
    QPlainTextEdit* txtNucInterp = nullptr;
    // 0 "Refresh", 1 "&Exit"
    std::vector<QPushButton*> cmdNuclear;

    // --- pulmonary, neurology --------------------------------------------------------------------
    MSHFlexGrid* mshflexPulmo = nullptr;
    // 0 to 4 captions, 5 to 9 detail boxes.
    std::vector<QLabel*> lblPulmoInfo;
    // The one result text a user may type into; nothing typed there is kept or printed.
    QPlainTextEdit* txtPulmoInterpretation = nullptr;
    // 0 "Refresh", 1 "Exit"
    std::vector<QPushButton*> cmdPulmo;
    QPushButton* cmdViewPulmo = nullptr;
    MSHFlexGrid* mshflexNeuro = nullptr;
    // 0 "Refresh", 1 "View", 2 "Exit"
    std::vector<QPushButton*> cmdNeuro;

    // --- handlers and loaders ----------------------------------------------------------------------
    void tabSSTab2_Click(int tab);

    void Get_HeartResults();
    void Get_PTResults();
    void Get_NuclearResults();

    void mshflexXray_Click() { radiologyRowClick(ResultTab_Xray); }
    void mshflexUltra_Click() { radiologyRowClick(ResultTab_Ultrasound); }
    void mshflexCT_Click() { radiologyRowClick(ResultTab_CTScan); }
    void radiologyButton_Click(int tab, int index);
    void mshflexLab_Click();
    void cmdExitResultL_Click(int index);
    void cmdLabView_Click(int index);
    void cmdTabular_Click();
    void mshflexLabTabular_Click();
    void mshflexHeart_Click();
    void cmdExitResultE_Click(int index);
    void mshflexPT_Click();
    void mshflexNuclear_Click();
    void cmdNuclear_Click(int index);
    void mshflexPulmo_Click();
    void cmdPulmo_Click(int index);
    void cmdViewPulmo_Click();
    void mshflexNeuro_Click();
    void cmdNeuro_Click(int index);

signals:
    // The results of one tab (by ResultTab) were loaded.
    void resultsLoaded(int tab);

protected:
    void build() override;
    void Load() override;

private:
    // The radiology tabs' places in the family, as ResultTab numbers them.
    enum : int { ResultTab_Xray, ResultTab_Ultrasound, ResultTab_CTScan };
    // The detail boxes of a radiology tab, by what they show.
    enum RadiologyBox : int { TransNo, TransDate, ResultDate, ExamName, Doctor, Films, BoxCount };
    struct RadiologyTab
    {
        const char* kind;                      // of clsWardResults::GetResults
        MSHFlexGrid* grid = nullptr;
        QPlainTextEdit* interpretation = nullptr;
        std::array<int, BoxCount> boxes;       // lblXrayInfo indices
        QPushButton* print = nullptr;          // none on the ultrasound tab
        QString sectionCode;                   // of the result inquiry
    };

    void buildRadiologyTab(int tab, const char* doctorCaption, int firstCaption, const QString& exitCaption);
    void buildLaboratoryTab();
    void buildHeartTab();
    void buildRehabTab();
    void buildNuclearTab();
    void buildPulmonaryTab();
    void buildNeurologyTab();

    // Runs a tab's loader, then lowers its flag.
    void loadResults(int tab);
    // A tab's load is due: its flag raised, or the tab not yet loaded in this window.
    bool loadDue(int tab) const;
    void Get_XrayResults() { loadRadiology(ResultTab_Xray); }
    void Get_UltrasoundResults() { loadRadiology(ResultTab_Ultrasound); }
    void Get_CTResults() { loadRadiology(ResultTab_CTScan); }
    void Get_LabResults();
    void Get_PulmoResults();
    void Get_NeuroResults();
    void loadRadiology(int tab);
    void radiologyRowClick(int tab);
    void printRadiologyResult(int tab);
    void viewLabResult(bool perExam);

    QWidget* page(int tab) const;
    DataList radiologyList(int tab) const;

    Variant m_variant;
    std::array<std::function<void()>, 9> m_loaders;
    std::array<bool, 9> m_loadedHere{};   // by ResultTab
    std::array<RadiologyTab, 3> m_radiology;
};
