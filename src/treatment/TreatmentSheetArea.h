#pragma once
#include "common/RecordArea.h"
#include "common/ShownRecord.h"

#include <QStringList>
#include <optional>
#include <vector>

struct DataList;
class Recordset;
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
    // Stores what the nurse changed on the sheet and keeps what another workstation saved since the
    // sheet was shown here and she left as it was; a field both changed to different values is
    // asked about, with both values (ShownRecord).
    void Save() override;

private:
    // The sheet as a save compares it, field by field: the treatment row's columns, then the other
    // data's as its save sends them and the load reads them back.
    ShownRecord::Fields treatmentFields(const std::optional<QStringList>& row) const;
    // The other data of a stored row; none without one.
    std::optional<ShownRecord::Fields> otherFields(Recordset& rs) const;
    // The other data as the boxes hold it.
    ShownRecord::Fields otherFieldsShown() const;
    // How a box asking about an other-data column says its value: a button's caption for its code,
    // a dialyzer's, nurse's or doctor's `name` for theirs.
    QString saidOfOther(int column, const QString& text, const QString& name) const;
    // The file's sheet now (raises DbError).
    ShownRecord::Fields readStoredSheet() const;

    void buildAssessments(ControlBuilder& b);
    void buildOtherData(ControlBuilder& b);
    void buildPickers(ControlBuilder& b);
    void setTabOrder();
    void enableOtherData(bool enabled);
    std::optional<QStringList> readTreatment();
    void readLastTreatment();
    std::optional<ShownRecord::Fields> readOtherData();
    void fillPicker(MSHFlexGrid* grid, const DataList& list, const QString& sql);
    QVariantList treatmentValues() const;
    QVariantList otherDataValues() const;
    std::vector<QWidget*> otherDataControls() const;

    // The file's sheet as the last load showed it.
    ShownRecord m_shown;
    // The other data as the last load showed it: where the file holds no row of it, the window's
    // defaults, which a save finds there in place of a row.
    ShownRecord::Fields m_otherLoaded;
};
