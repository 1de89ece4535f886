#pragma once
// "Central Supply Request Entry": supplies asked of the central supply for the patient of the
// record, one a line with its quantity and remarks, sent as routine requests of the department
// "CS". The supplies are those stocked at the central supply's location "21".
#include "requests/WardOrderEntry.h"

class frmCSREntry : public WardOrderEntry
{
    Q_OBJECT

public:
    struct CSCol
    {
        enum : int { UnitPrice = 7, Count = 8 };
    };
    // The central supply's inventory location.
    static inline const QString kLocation = QStringLiteral("21");

    explicit frmCSREntry(RecordWindow& record, QWidget* parent = nullptr);

protected:
    bool enterColumn(int col, int row) override;
    void completeLine(NurseLogBookEntry& line, int row) const override;

private:
    bool enterCode(int row);
};
