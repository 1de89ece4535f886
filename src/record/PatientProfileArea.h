#pragma once
#include "record/RecordArea.h"

class QPlainTextEdit;
class QPushButton;

// Tab 2 "Patient Profile": allergies, histories and the physical examination, kept by its own
// Refresh and Save; the admission summary at its top is written by the header load.
class PatientProfileArea : public RecordArea
{
    Q_OBJECT

public:
    explicit PatientProfileArea(ClinicalRecordWindow& window);

    // The admission summary the header load fills.
    QPlainTextEdit* txtADMDiagnosis = nullptr;
    QPlainTextEdit* txtChiefComplaints = nullptr;
    QPlainTextEdit* txtMannerOfAdmission = nullptr;
    QPlainTextEdit* txtImpression = nullptr;
    QPushButton* cmdEXitProfile = nullptr;
};
