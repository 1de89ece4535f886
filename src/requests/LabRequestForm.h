#pragma once
// The laboratory request form: the STAT lines a send leaves for it, its first print right after
// the send's commit, and its re-print for one charge slip. The form's exam lines are the
// signed-on user's rows of the laboratory's request-form table, written just before it prints.
#include <QString>

// What the form prints of the record window's header boxes, as they stand.
struct RequestFormPatient
{
    QString HospNum;      // txtPno
    QString IDNum;        // txtId
    QString PatientName;  // txtPatient
    QString Age;          // txtAge
    QString Sex;          // txtSex
    QString Room;         // txtRoom
    QString Doctor;       // txtDoctor2
    QString PatientType;  // the record's patient: "I" in-patient, anything else out-patient
};

// Which file a print opens, under which title, and whether it goes straight to the printer.
struct RequestFormOutput
{
    QString reportFile;   // in the program's folder: "\LabRequestForm.RPT"
    QString title;
    bool directPrint = true;
};

// The first print after a send.
RequestFormOutput sendOutput();

// How a print of the form ended.
enum class FormPrint {
    Printed,
    NoLines,      // nothing to print: nothing was written or printed
    NotPrinted,   // the report could not be opened or printed; its box was shown
};

class RecordWindow;
// The header boxes of a record window, as they stand.
RequestFormPatient formPatientOf(const RecordWindow& record);

// One laboratory row of a send, STAT or routine, kept as the send's STAT line (inside the send's
// transaction). Raises DbError.
void Save_StatRequest(const QString& code, const QString& specimen, const QString& section, const QString& stat,
                      const QString& sendDate, const QString& sendID);

// True when the user's send holds STAT lines. Raises DbError.
bool Has_StatRequests(const QString& userCode, const QString& sendID);

// Sets the transplant and dialysis texts from the patient's codes; another code leaves a text as
// it was.
void Set_TransplantDialysisText(const QString& transplantID, const QString& dialysisID);

// Copies the send's STAT lines of LastReferenceNum into the user's request-form rows, each with its
// own priority and section, and prints the form directly: STAT when any of its lines is. NoLines when the send has no line for
// that reference number. Raises DbError.
FormPrint Save_LabRequestForm(const RequestFormPatient& patient, const QString& sendID);

// Prints the form for the user's request-form rows: the eighteen header values, the priority of
// `priorityFlag` ("Y" STAT), `section` and the patient's own type. False when the report could not be printed (its box was
// shown).
bool Print_LabRequestForm(const RequestFormPatient& patient, const QString& chargeSlip, const QString& priorityFlag,
                          const QString& section, const RequestFormOutput& output);

// Rebuilds the user's request-form rows from the exams posted on one charge slip of the patient's
// admission (each row with its own priority code) and prints them, STAT when any exam is. NoLines when the slip has no
// posted exam. Raises DbError.
FormPrint Reprint_LabRequestForm(const RequestFormPatient& patient, const QString& chargeSlip,
                            const RequestFormOutput& output);

// A re-print as a window's action: no slip, or a slip without posted exams, is said in a box; a
// failure is shown in a box. False when the action failed.
bool Reprint_ChargeSlip(const RequestFormPatient& patient, const QString& chargeSlip, const RequestFormOutput& output);
