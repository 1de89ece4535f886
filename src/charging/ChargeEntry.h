#pragma once
// The entry grid of the charging windows (charge posting, cash assessment): department code, item
// code and quantity typed into a GridEntry, each line resolved into a priced charge line through
// the drug, supply, code look-up and discount components.
#include "base/Money.h"
#include "common/RecordWindow.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct PatientDiscountState;
class ControlBuilder;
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
// The whole trimmed text as a number (thousands grouped or not); none when it is not one.
std::optional<Money> strict(const QString& text);
// An amount as plain decimal text: no grouping, no trailing zeros ("150", "37.05", "0.5").
QString text(Money amount);

// The most of one item a line takes, and the most a unit price may be: no line needs more, and so
// no line's figures come anywhere near what a stored amount can hold.
inline constexpr qint64 kMostQuantity = 9999;
inline constexpr Money kMostUnitPrice = Money::fromCentavos(999999999);   // 9,999,999.99

// How a unit price typed into the grid reads, taken whole: an amount of pesos, thousands grouped
// or not ("1500.50", "1,500.50", "12.340"), or why it is none.
struct TypedPrice
{
    enum class Reading { Amount, FinerThanCentavo, NotAnAmount, TooLarge };
    Reading reading = Reading::NotAnAmount;
    Money amount;
};
TypedPrice typedPrice(const QString& text);
} // namespace ChargeNumber

// The patient a charging window was opened for, as the record window that opened it holds its
// own patient at that moment. A later click in a patient list, or the record window moving to
// another patient, changes none of it: the lines typed stay priced and posted for this patient.
struct ChargePatient
{
    QString HospNum;
    QString IDNum;
    QString Name;
    QString PatientType;    // "I" in-patient, else out-patient
    QString RoomClass;      // the class a package's rate is taken for
    QString Room;           // the record header's room ("HEMO/OPD" for an out-patient)
    QString Age;
    QString Sex;
    QString Doctor;         // admitting doctor
    QString AccountNum;     // the account the patient's fund is drawn on
    QString AccountName;
    QString ClassText;      // "PAY PATIENT" or "SERVICE PATIENT"
    QString DiscountName;   // the out-patient discount classification
    QString DiscountType;

    // The out-patient discount applies: an out-patient with both a discount name and type.
    bool discountApplies() const;
    // The patient a record window was opened for, with that patient's discount as the launcher
    // asked it.
    static ChargePatient of(const RecordWindow& record, const PatientDiscountState& discount);
};

class ChargeEntry : public QObject
{
    Q_OBJECT
public:
    // The record window a charging window is opened from.
    enum class Record { Charge, Cash };

    // What the entry is told of the window it serves.
    struct Serves
    {
        Record record = Record::Charge;
        // The question whether an item processed today should be charged again (cash: never).
        bool asksProcessedToday = true;
    };

    ChargeEntry(QWidget& form, MSHFlexGrid& grid, QLineEdit& text, QLabel& prompt, const std::vector<QLabel*>& legend,
                const QString& source, Serves serves);

    GridEntry& grid() { return *m_entry; }
    const Serves& serves() const { return m_serves; }
    // The kind of record window the entry serves.
    RecordWindow::Kind recordKind() const
    {
        return m_serves.record == Record::Cash ? RecordWindow::Kind::Cash : RecordWindow::Kind::Charge;
    }

    // The patient the window was opened for: every line is resolved, priced and discounted for
    // this one, whatever the record window or the program's current patient show later.
    void setPatient(const ChargePatient& patient) { m_opened = patient; }
    // The opened patient; before one is given, the one the record window shows now.
    ChargePatient patient() const;
    // Whether a patient was given.
    bool hasPatient() const { return m_opened.has_value(); }

    // The window's load: one numbered row, the box over its department cell.
    void Load();
    // Ignore: every typed line discarded, row 1 kept empty, the box over its department cell.
    void IgnoreLines();

    // True when the code is a department of the legend: a legend caption begins with it exactly.
    bool CheckDepartment(const QString& code) const;
    // The department's inventory location into ChargeLocationID; true when it has one.
    bool Check_LocationID(const QString& code);

    // The nine legend labels of a charging window, three lines of three, inside `frame`.
    static std::vector<QLabel*> layLegend(ControlBuilder& b, QWidget* frame);

private:
    bool onEnter(int col, int row);
    bool enterDepartment(int row);
    bool enterItem(int row);
    bool enterStockItem(int row);
    bool enterService(int row);
    bool enterDoctor(int row);
    bool enterQuantity(int row);
    bool enterUnitPrice(int row);
    // The discount component's figures for one unit of the line's item, asked with the line's own
    // department.
    void writeDiscount(int row);
    // Amount, net total and discount total of the line from its unit price, unit figures and
    // `quantity`; the line's price must be a number.
    void writeFigures(int row, Money price, const QString& quantity);
    // Empties the item and every figure of the line (its department and quantity stay).
    void clearItem(int row);
    bool processedToday(int row, const QString& code);
    int wrapColumn(int row) const;

    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    MSHFlexGrid& m_grid;
    QLineEdit& m_text;
    const std::vector<QLabel*>& m_legend;
    Serves m_serves;
    std::optional<ChargePatient> m_opened;
    GridEntry* m_entry;
    int m_descriptionWidth = 0;
};
