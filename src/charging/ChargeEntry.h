#pragma once
// The entry grid of the charging windows (charge posting, cash assessment): department code, item
// code and quantity typed into a GridEntry, each line resolved into a priced charge line through
// the drug, supply, code look-up and discount components.
#include "base/Money.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class GridEntry;
class MSHFlexGrid;
class QLabel;
class QLineEdit;
class QWidget;

// A row of the entry grid: text cells, 7 to 12 hidden.
struct ChargeCol
{
    enum : int {
        Number = 0,
        Dept = 1,
        Code = 2,
        Description = 3,
        Quantity = 4,
        UnitPrice = 5,
        Amount = 6,
        Location = 7,      // a drug's or supply's inventory location
        ARCode = 8,        // the department's posting account code
        UnitNet = 9,       // an out-patient's net amount for one unit, or "0"
        UnitDiscount = 10, // the discount for one unit, or "0"
        NetTotal = 11,
        DiscountTotal = 12,
        Count = 13,
    };
};

// How the charging grids read and write numbers.
namespace ChargeNumber {
// The number a text begins with (blanks ignored), 0 when it begins with none; to the centavo.
Money leading(const QString& text);
// The whole trimmed text as a number; none when it is not one.
std::optional<Money> strict(const QString& text);
// An amount as plain decimal text: no grouping, no trailing zeros ("150", "37.05", "0.5").
QString text(Money amount);
} // namespace ChargeNumber

class ChargeEntry : public QObject
{
    Q_OBJECT
public:
    // What the entry reads of its window: the admission number of the patient charged and the
    // room as the record window's header shows it.
    struct Patient
    {
        std::function<QString()> admissionNum;
        std::function<QString()> room;
    };

    ChargeEntry(QWidget& form, MSHFlexGrid& grid, QLineEdit& text, QLabel& prompt, const std::vector<QLabel*>& legend,
                const QString& source, Patient patient);

    GridEntry& grid() { return *m_entry; }

    // The window's load: one numbered row, the box over its department cell.
    void Load();

    // True when the code is a department of the legend: a legend caption begins with it exactly.
    bool CheckDepartment(const QString& code) const;
    // The department's inventory location into ChargeLocationID; true when it has one.
    bool Check_LocationID(const QString& code);
    // Whether the out-patient discount applies to the lines entered.
    static bool discountApplies();

private:
    bool onEnter(int col, int row);
    bool enterDepartment(int row);
    bool enterItem(int row);
    bool enterStockItem(int row);
    bool enterService(int row);
    bool enterDoctor(int row);
    bool enterQuantity(int row);
    bool enterUnitPrice(int row);
    void writeDiscount(int row);
    int wrapColumn(int row) const;

    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    MSHFlexGrid& m_grid;
    QLineEdit& m_text;
    const std::vector<QLabel*>& m_legend;
    Patient m_patient;
    GridEntry* m_entry;
};
