#pragma once
// "Pharmacy Request Entry": medicines asked of the hospital pharmacy for the patient of the record,
// one a line with its dosage, quantity and remarks, sent as stat requests of the department "PH".
// With the hospital ordering by generic name, a generic-name code asks for a generic medicine and
// leaves the stock item to the pharmacy.
#include "requests/WardOrderEntry.h"

class frmPHEntry : public WardOrderEntry
{
    Q_OBJECT

public:
    // The hidden columns after Remarks.
    struct PHCol
    {
        enum : int { GenericMark = 7, UnitPrice = 8, Count = 9 };
    };

    // Opened for the record window that names the patient.
    explicit frmPHEntry(RecordWindow& record, QWidget* parent = nullptr);

    // Once a code other than "00" has been entered, Item Description is skipped: the medicine's
    // own name fills it. The mark holds for the rest of the run.
    static bool DescriptionSkipped() { return s_descriptionSkipped; }
    static void resetDescriptionSkip() { s_descriptionSkipped = false; }

protected:
    bool enterColumn(int col, int row) override;
    void completeLine(NurseLogBookEntry& line, int row) const override;

private:
    bool enterCode(int row);
    bool enterDosage(int row);
    bool exempt(int col) const;

    inline static bool s_descriptionSkipped = false;
};
