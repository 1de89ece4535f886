#pragma once
#include "common/RecordArea.h"
#include "common/ShownRecord.h"

#include <array>
#include <vector>

class ClinicalRecordWindow;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// Tab 2 "Patient Profile": the patient's allergies (kept on the master record, or on the unit's own
// record of a cash patient the master file does not hold) and the nurse's profile of the admission
// (histories, brief history, physical examination). Selecting the tab loads nothing: Refresh loads
// it, Edit opens its boxes, Save writes both in one transaction: what the nurse changed, keeping
// what another workstation saved since the profile was shown here (ShownRecord). Its controls are placed when the tab is
// first selected; the admission summary the header load writes before that is kept and shown then.
class PatientProfileArea : public RecordArea
{
    Q_OBJECT

public:
    explicit PatientProfileArea(ClinicalRecordWindow& window);

    // The admission summary the header load fills (through setAdmissionText), and the brief
    // history of the profile.
    QPlainTextEdit* txtADMDiagnosis = nullptr;
    QPlainTextEdit* txtChiefComplaints = nullptr;
    QPlainTextEdit* txtMannerOfAdmission = nullptr;
    QPlainTextEdit* txtBriefHistory = nullptr;
    QPlainTextEdit* txtImpression = nullptr;

    // The physical examination.
    QPlainTextEdit* txtSkin = nullptr;
    QPlainTextEdit* txtHeadNeck = nullptr;
    QPlainTextEdit* txtThorax = nullptr;
    QPlainTextEdit* txtAbdomen = nullptr;
    QPlainTextEdit* txtExtremeties = nullptr;
    QPlainTextEdit* txtLympNodes = nullptr;
    QPlainTextEdit* txtGenitalia = nullptr;
    QPlainTextEdit* txtRectal = nullptr;
    QPlainTextEdit* txtNeurological = nullptr;

    std::vector<QCheckBox*> chkPH;        // past history, codes "1".."18"
    std::vector<QCheckBox*> chkAllergy;   // codes by the allergy table
    std::vector<QCheckBox*> chkPSH;       // personal and social history, codes "1".."3"
    std::vector<QCheckBox*> chkFH;        // family history, codes "1".."8"

    QPushButton* cmdUpdate = nullptr;          // "&Edit"
    QPushButton* cmdSaveprofile = nullptr;     // "&Save"
    QPushButton* cmdProfileRefresh = nullptr;  // "Refresh"
    QPushButton* cmdEXitProfile = nullptr;     // "Exit"

    // The codes between a load and a save, each slot a code or "".
    struct CodeSlots
    {
        std::array<QString, 5> Allergy;
        std::array<QString, 4> PH;
        std::array<QString, 3> PSH;
        std::array<QString, 4> FH;
    };
    const CodeSlots& codeSlots() const { return m_slots; }

    void cmdUpdate_Click();
    void cmdSaveprofile_Click();

    // The header load's admission summary: shown in its box, now or once the boxes are placed.
    enum class AdmissionText { Diagnosis, ChiefComplaints, MannerOfAdmission, Impression };
    void setAdmissionText(AdmissionText which, const QString& text);

protected:
    void build() override;
    void Load() override { Load_PatientProfile(); }

private:
    // The profile as the file holds it, or as a save sends it: the code slots and the texts of the
    // profile's boxes.
    struct Profile
    {
        CodeSlots codes;
        std::vector<QString> texts;
    };
    Profile readStoredProfile() const;
    // A profile as a save compares it: the texts, then each group of boxes as one field.
    static ShownRecord::Fields profileFields(const Profile& profile);
    static Profile profileOf(const ShownRecord::Fields& fields);
    // Writes the allergies and the profile (raises DbError, also where no record holds the patient).
    void storeProfile(const Profile& profile);
    void Load_PatientProfile();
    // The box of an admission text; none before the controls are placed.
    QPlainTextEdit* admissionBox(AdmissionText which) const;
    // The ten boxes of the profile, in the order they are stored.
    std::vector<QPlainTextEdit*> profileBoxes() const;
    void setEditMode(bool editing);
    void tickLimit(const std::vector<QCheckBox*>& group, int index, int limit, const QString& message);
    void collectCodes();

    CodeSlots m_slots;
    std::array<QString, 4> m_admission;   // by AdmissionText
    // Edit loads the stored profile first when this window has not loaded it, so a Save never
    // sends empty slots over what is stored.
    bool m_profileLoaded = false;
    ShownRecord m_shown;
};
