#pragma once
#include "base/Money.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Connection;

// A read-only, client-side result set: every row is fetched when it opens, so the record count is
// known and the cursor moves both ways. Copies share the rows and keep their own cursor.
class Recordset
{
public:
    Recordset();

    bool isOpen() const { return m_open; }
    void Close();

    // End and beginning of data: past the last row / before the first.
    bool eof() const;
    bool bof() const;
    int RecordCount() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // 1-based position of the current row, 0 when none.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);

    int FieldCount() const;
    QString FieldName(int index) const;
    QStringList FieldNames() const;
    int fieldIndex(QAnyStringView name) const;  // -1 when none; names compare case-insensitively

    // The value of a field of the current row; a name or ordinal that is not there, or no current
    // row, is a DbError as the server would raise it.
    QVariant Fields(QAnyStringView name) const;
    QVariant Fields(int index) const;
    bool isNull(QAnyStringView name) const;
    // The field as text, NULL as an empty text.
    QString text(QAnyStringView name) const;
    QString text(int index) const;
    // The field as an amount: centavos, as every amount column holds them, or the peso text a
    // procedure hands to a window ("1500.00"). Null or anything else is a DbError: an amount is
    // never guessed.
    Money money(QAnyStringView name) const;

    // Random access for binding to a grid: row and column from 0.
    QVariant value(int row, int column) const;
    QString cellText(int row, int column) const;

    // Building a result set by hand (native procedures, tests).
    static Recordset fromRows(const QStringList& names, const std::vector<QVariantList>& rows);

private:
    friend class Connection;
    friend class FileEngine;
    friend class ServerEngine;
    struct Cell
    {
        enum Type : quint8 { Null, Integer, Real, Text, Blob };
        Type type = Null;
        union {
            qint64 i;
            double d;
            struct { quint32 offset; quint32 length; } span;
        };
        Cell() : i(0) {}
    };
    struct Data
    {
        QStringList names;
        std::vector<quint32> nameKeys;  // foldedKey of each name
        std::vector<Cell> cells;
        QByteArray arena;
        int rows = 0;
        int columns = 0;
    };

    // A key of a field name that ignores case, so a look-up compares names only on a match.
    static quint32 foldedKey(QAnyStringView name);
    const Cell& cellAt(int row, int column) const;
    QVariant toVariant(const Cell& cell) const;
    QString toText(const Cell& cell) const;
    int requireField(QAnyStringView name) const;
    void requireCurrent() const;
    void requireField(int index) const;

    std::shared_ptr<const Data> m_data;
    int m_row = 0;  // 0-based; -1 before the first, rows past the last
    bool m_open = false;
};
