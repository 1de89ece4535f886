#pragma once
#include <QString>

class MSHFlexGrid;

// One admission's laboratory results laid out day by day in a grid the record window hands over:
// one row per exam under a heading row per laboratory section, one column per day. Both record
// windows share the program's one instance, LabTabFormat (modGlobals.h); it only reads.
//
// The grid after Load_Results:
//   row 0        "             EXAMINATION" | "NORMAL VALUES" | one "MM/dd/yy" per day | ""
//   heading row  the section's name          | ""              | ""                    | ""
//   exam row     " " and the exam's name     | normal value    | that day's results    | LabExamID
// Columns 0 and 1 are fixed (3500 and 2000 twips); a day column is 800 twips, or 0 when no exam
// has a result that day; the last column (the exam's code, which the graph report is printed by)
// is always 0 wide. Two results of one exam on one day read "first, second". The first exam's row
// is row 2: a window enables its tabular view when that row's name cell is not empty. Without
// results the grid keeps rows 1 and 2 empty and shows only the two fixed columns.
class clsLabTabFormat
{
public:
    // The admission whose results are laid out, as the record header's admission box holds it
    // (untrimmed); setting it only stores it.
    QString AdmissionNumber() const { return m_admissionNumber; }
    void setAdmissionNumber(const QString& admissionNumber) { m_admissionNumber = admissionNumber; }

    // Lays AdmissionNumber's results out in `grid`, from a cleared grid every time. A failing read
    // raises DbError and leaves the grid partly filled; the caller reports it.
    void Load_Results(MSHFlexGrid& grid);

    // The program's instance (LabTabFormat), made at its first use; the main window releases it
    // when it closes.
    static clsLabTabFormat& Shared();

private:
    QString m_admissionNumber;
};
