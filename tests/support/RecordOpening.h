#pragma once
#include <QString>

class ClinicalRecordWindow;

// The patient a test opens a record for, as a row of the hemodialysis patient list holds it.
struct ListedPatient
{
    QString hospNum;
    QString idNum;
    QString hemoNum;
    QString type;     // "I" in-patient, "O" the others
    QString status;   // "H" charge, "C" cash
};

// The demo hospital's patients of the day as the list holds them: the patient at work, RAMOS,
// FELIPE, for the charge record; PANGANIBAN, LORENZO DAVID for the cash record.
ListedPatient demoPatient(bool cash);

// Opens the charge or the cash record as the hemodialysis patient list does: the current patient's
// fields, the numbers written into the header, the treatment tab selected and the window shown as
// the list shows it. The header loads at the window's first tick; the caller lets events run.
ClinicalRecordWindow& openRecordAsTheListDoes(bool cash, const ListedPatient& patient);

// Lets events run until the record has taken its patient at its first tick; false when it never did.
bool waitForItsPatient(const ClinicalRecordWindow& record);
