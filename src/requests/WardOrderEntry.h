#pragma once
// What the pharmacy and central-supply request windows share: a grid-entry list of items with
// their quantity and remarks, priced from the inventory, sent to the nursing stations' log book
// in one transaction by Save. Each window states its grid and its Code (and Dosage) action.
#include "requests/GridEntry.h"

#include <QDialog>
#include <QString>
#include <vector>

class RecordWindow;
class MSHFlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
struct NurseLogBookEntry;

class WardOrderEntry : public QDialog
{
    Q_OBJECT

public:
    // The grid's columns; the unit price sits in the window's own hidden column.
    struct WardCol
    {
        enum : int { Number = 0, Code = 1, Description = 2, Dosage = 3, Quantity = 4, Amount = 5, Remarks = 6 };
    };

    MSHFlexGrid* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QLabel* lblMessage = nullptr;
    // 0 "&Save", 1 "&Cancel", 2 "&Delete"
    std::vector<QPushButton*> cmdMedOption;

    GridEntry& entry() { return *m_entry; }
    void cmdMedOption_Click(int index);

    // What differs between the two windows.
    struct Kind
    {
        QString objectName;
        QString caption;
        QString department;      // "PH", "CS"
        QString stat;            // the stat flag every line carries
        QString saveFailure;     // the words before the error's description
        QString selectFailure;   // likewise, for a failing look-up while Enter is handled
        QString format;          // the grid's header format string
        int priceColumn = 0;     // the hidden unit price
        int messageWidth = 0;    // twips
        int buttonWidth = 0;
        std::map<int, QString> prompts;
    };

protected:
    // The record window whose header names the patient: the one that opens the entry.
    WardOrderEntry(const Kind& kind, RecordWindow& record, QWidget* parent);

    // The window's load: the grid laid out with row 1 numbered, the box on its Code cell.
    void Form_Load(GridEntry::Setup setup);
    // The width (twips) the header format string gives the Dosage caption: the row-number column
    // is derived from it.
    int dosageCaptionWidth() const;

    // The Enter action of a column the window handles itself; false ends the handling.
    virtual bool enterColumn(int col, int row) = 0;
    // The window's own values of a line (generic mark, dosage): the shared places are filled.
    virtual void completeLine(NurseLogBookEntry& line, int row) const = 0;

    // The admission number shown in the record's header.
    QString admissionNumber() const;
    // The pending and processed-today checks of the department; true when the code may be asked.
    bool passesRequestChecks(const QString& code) const;
    // Amount := quantity times unit price (the unit price alone while there is no quantity).
    void priceRow(int row);
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    const Kind& kind() const { return m_kind; }


private:
    bool onEnter(int col, int row);
    bool enterQuantity(int row);
    void txtEntry_Change();
    void Save();
    // The rows to send; refuses (with its message) when a row is incomplete or none is complete.
    bool rowsToSend(std::vector<int>& rows) const;
    NurseLogBookEntry lineOf(int row) const;

    Kind m_kind;
    RecordWindow* m_record = nullptr;
    GridEntry* m_entry = nullptr;
};

// The leading number of a text as the grid reads a quantity: "1.5" is one and a half, "2/3" is 2,
// "12AB" is 12; none is 0. Held as a fraction so an amount is computed without rounding drift.
struct LeadingNumber
{
    qint64 numerator = 0;
    qint64 denominator = 1;
    bool aboveZero() const { return numerator > 0; }
    // Whether the number is more than `most`.
    bool above(qint64 most) const { return numerator > most * denominator; }
    // The number itself, as a stock card movement holds a quantity.
    double value() const { return double(numerator) / double(denominator); }
    // A number too long to hold is read as the largest there is, more than any bound.
    static LeadingNumber of(const QString& text);
};
