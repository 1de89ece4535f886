#pragma once
#include "common/RecordArea.h"
#include "common/ShownRecord.h"

#include <QStringList>
#include <optional>
#include <vector>

struct DataList;
class MSHFlexGrid;
class QCheckBox;
class DatePicker;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The columns of the dialyzer and nurse pickers.
struct PickerCol
{
    enum : int { Blank, Code, Name };
};

// Tab 5 "Treatment Procedure": the treatment sheet of the dialysis (assessments, weights, dialyzer,
// access, heparin, bath). It loads after every header load, each time the tab is selected and on
// Refresh, always into the view state; Edit opens it for entry and Save writes it.
class TreatmentSheetArea : public RecordArea
{
    Q_OBJECT

public:
    explicit TreatmentSheetArea(RecordWindow& window);

    // 0 "Edit ", 1 "Save", 2 "Exit", 3 "Refresh"
    std::vector<QPushButton*> cmdAssess;

    // Assessments: even index before dialysis, odd index after, seven rows.
    std::vector<QPlainTextEdit*> txtAssessent;
    // Weight table: 0-11 the last treatment, 12-23 this treatment (pre, post by row), 24 dry weight.
    std::vector<QLineEdit*> txtTreatment;

    QFrame* Picture1 = nullptr;   // access side
    QFrame* Picture2 = nullptr;   // access type
    QFrame* Picture3 = nullptr;   // dialyzer status and re-use number
    QFrame* Picture4 = nullptr;   // bath
    QFrame* Picture5 = nullptr;   // dialysate
    QFrame* Picture8 = nullptr;   // Hepa B
    QFrame* Picture9 = nullptr;   // Hepa C
    std::vector<QRadioButton*> optAccess, optAccessType, optHepaB, optHepaC, optDialyzer, optBath, optDialysate;
    // 0 name, 1 code (hidden), 2 re-use number
    std::vector<QLineEdit*> txtDialyzer;
    QPushButton* cmdDialyzer = nullptr;
    // 0 "Residual Test", 1 "Negative", 2 "Dialyzer ID", 3 "Correct"
    std::vector<QCheckBox*> chkAccess;
    std::vector<QLineEdit*> txtHeparin;   // 0 initial, 1 hourly
    QLineEdit* txtLMWH = nullptr;
    QLineEdit* txtNSS = nullptr;
    std::vector<QLineEdit*> txtNurse;     // 0 name, 1 code (hidden)
    QPushButton* cmdNurse = nullptr;
    std::vector<QLineEdit*> txtDoctor;    // 0 name, 1 code (hidden)
    QPushButton* cmdDoctor = nullptr;
    QLineEdit* txtBF = nullptr;
    QLineEdit* txtDuration = nullptr;
    QLineEdit* txtSafety = nullptr;
    QLineEdit* txtMid = nullptr;
    QLineEdit* txtHct = nullptr;
    QLineEdit* txtKTV = nullptr;
    std::vector<DatePicker*> dtpBath;      // 0 the Hct date, 1 the KT/V date

    QFrame* Picture6 = nullptr;           // the dialyzer picker
    MSHFlexGrid* mshflexDialyzer = nullptr;
    QFrame* Picture7 = nullptr;           // the nurse picker
    MSHFlexGrid* mshflexNurse = nullptr;

    void Get_Treatment_Info();
    void cmdAssess_Click(int index);
    void optDialyzer_Click(int index);
    void mshflexDialyzer_Click();
    void mshflexNurse_Click();
    // The doctor search of the code look-up; a search left without a pick changes nothing.
    void cmdDoctor_Click();

    // The edit state: what Edit opened is kept when the nurse looks at another tab.
    bool entryOpen() const override;

protected:
    void Load() override { Get_Treatment_Info(); }
    // Stores the sheet over what the file held when it was shown here, and only over that: a
    // sheet another workstation saved meanwhile is named field by field, nothing is stored and
    // the entries stay for the nurse to decide. Told so once, her next Save stores them over it.
    void Save() override;

private:
    // What the file holds of the sheet, each column as its text: the treatment row and the other
    // data, none where no row is stored.
    struct StoredSheet
    {
        std::optional<QStringList> treatment;
        std::optional<QStringList> other;
    };
    // The file's sheet now (raises DbError).
    StoredSheet readStoredSheet() const;
    // The sheet's fields as `stored` holds them. A half the file holds no row of is what this
    // window showed of it when it loaded, before anything was stored: its defaults, which another
    // workstation's first save stores too where its nurse left them.
    ShownRecord::Fields sheetFields(const StoredSheet& stored) const;
    // The other data as the boxes hold it, each as the load reads it back once stored.
    QStringList otherDataShown() const;

    void buildAssessments(ControlBuilder& b);
    void buildOtherData(ControlBuilder& b);
    void buildPickers(ControlBuilder& b);
    void setTabOrder();
    void enableOtherData(bool enabled);
    std::optional<QStringList> readTreatment();
    void readLastTreatment();
    std::optional<QStringList> readOtherData();
    void fillPicker(MSHFlexGrid* grid, const DataList& list, const QString& sql);
    QVariantList treatmentValues() const;
    QVariantList otherDataValues() const;
    std::vector<QWidget*> otherDataControls() const;

    // The file's sheet as the last load showed it, or as the last refused Save named it.
    ShownRecord m_shown;
    // The other data as the last load showed it where the file held no row of it.
    QStringList m_otherUnstored;
};
