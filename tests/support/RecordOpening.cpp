/*
 * Opens a clinical record for a test by filling the shared current-patient fields, then the
 * window's own header boxes, and only then showing it. The window takes its patient once events
 * run, so a caller follows openRecordAsTheListDoes with waitForItsPatient before reading the
 * record.
 */
#include "support/RecordOpening.h"

#include "base/Forms.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "shared/modGlobals.h"

#include <QLineEdit>
#include <QTest>

ListedPatient demoPatient(bool cash)
{
    if (cash)
        return {QStringLiteral("C0000001"), QStringLiteral("00000003B"), QStringLiteral("00000022"), QStringLiteral("O"),
                QStringLiteral("C")};
    return {QStringLiteral("100109"), QStringLiteral("710001"), QStringLiteral("00000010"), QStringLiteral("O"),
            QStringLiteral("H")};
}

ClinicalRecordWindow& openRecordAsTheListDoes(bool cash, const ListedPatient& patient)
{
    CurrentPatient.CurrentHospNum = patient.hospNum;
    CurrentPatient.CurrentAdmissionNum = patient.idNum;
    CurrentPatient.CurrentHemoNum = patient.hemoNum;
    CurrentPatient.CurrentPatientType = patient.type;
    CurrentPatient.CurrentOPDStatus = patient.status;
    // Both branches are cast to the base class because a conditional expression needs one common
    // type.
    ClinicalRecordWindow& w = cash ? static_cast<ClinicalRecordWindow&>(frmCashFinal::Get())
                                   : static_cast<ClinicalRecordWindow&>(frmFinal::Get());
    w.txtPno->setText(patient.hospNum);
    w.txtId->setText(patient.idNum);
    w.tabSSTab1->setCurrentIndex(5);
    Forms::showChild(&w, ClinicalRecordWindow::frameFor(w.kind()));
    return w;
}

bool waitForItsPatient(const ClinicalRecordWindow& record)
{
    // Waits at most 400 turns of 5 ms, about two seconds; a record already loaded returns at once.
    for (int i = 0; i < 400 && record.patient().isEmpty(); ++i)
        QTest::qWait(5);
    return !record.patient().isEmpty();
}
