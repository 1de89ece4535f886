#include "record/PatientProfileArea.h"

#include "record/ClinicalRecordWindow.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

PatientProfileArea::PatientProfileArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("Patient Profile"), Selection::LoadsNothing)
{
    ControlBuilder b = controls();
    struct Box
    {
        QPlainTextEdit** box;
        const char* name;
        const char* label;
    };
    const Box admission[] = {{&txtADMDiagnosis, "txtADMDiagnosis", "Adm. Diagnosis:"},
                             {&txtChiefComplaints, "txtChiefComplaints", "Chief Complaints:"},
                             {&txtMannerOfAdmission, "txtMannerOfAdmission", "Manner of ADM:"},
                             {&txtImpression, "txtImpression", "Impression:"}};
    ControlBuilder frame = b.on(b.frame(QString(), 120, 120, 14880, 1620));
    for (int i = 0; i < 4; ++i) {
        frame.label(QString(), QString::fromLatin1(admission[i].label), 60 + i * 3700, 60, 3640, 255);
        QPlainTextEdit* box = frame.memo(QString::fromLatin1(admission[i].name), 60 + i * 3700, 330, 3640, 1200);
        box->setReadOnly(true);
        *admission[i].box = box;
    }
    cmdEXitProfile = b.button(QStringLiteral("cmdEXitProfile"), QStringLiteral("Exit"), 13935, 6000, 975, 375);
    connect(cmdEXitProfile, &QPushButton::clicked, &window, &ClinicalRecordWindow::exitIfPatientShown);
}
