/*
 * Keeps a whole result set in memory and reads it through a cursor that can stand before the first
 * row or past the last. fromRows lays the values out as one flat array of cells, with the bytes of
 * texts gathered in one arena. A read by name finds its column by folded key, checks that a row is
 * current, then converts the cell with toVariant, toText or money; value and cellText take a row
 * and column directly and leave the cursor alone.
 */
#include "platform/server/Recordset.h"
#include "base/DbError.h"

#include <QLocale>
#include <cmath>

namespace {
const QString kNoCurrentRow = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. "
    "Requested operation requires a current record.");
const QString kNoItem = QStringLiteral(
    "Item cannot be found in the collection corresponding to the requested name or ordinal.");
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
}

Recordset::Recordset() : m_data(std::make_shared<Data>()) {}

void Recordset::Close()
{
    // Only the flag changes: the rows stay in memory, and the column names can still be asked for.
    m_open = false;
}

bool Recordset::eof() const
{
    if (!m_open) throw DbError(kClosed);
    // The test for no rows is needed because MoveLast on an empty set leaves the cursor at -1,
    // which alone would not count as past the end.
    return m_row >= m_data->rows || m_data->rows == 0;
}

bool Recordset::bof() const
{
    if (!m_open) throw DbError(kClosed);
    // An empty set is at both ends at once, though its cursor starts at 0.
    return m_row < 0 || m_data->rows == 0;
}

int Recordset::RecordCount() const
{
    if (!m_open) throw DbError(kClosed);
    return m_data->rows;
}

void Recordset::MoveFirst() { m_row = 0; }
void Recordset::MoveLast() { m_row = m_data->rows - 1; }

void Recordset::MoveNext()
{
    // Stepping off the last row is allowed and makes eof true: with 3 rows the cursor goes from 2
    // to 3, and only the next call throws.
    if (eof()) throw DbError(kNoCurrentRow);
    ++m_row;
}

void Recordset::MovePrevious()
{
    if (bof()) throw DbError(kNoCurrentRow);
    --m_row;
}

int Recordset::AbsolutePosition() const
{
    // Positions count from 1 while the cursor counts from 0; 0 means that no row is current.
    return (m_row >= 0 && m_row < m_data->rows) ? m_row + 1 : 0;
}

void Recordset::setAbsolutePosition(int position)
{
    // With no rows every position is refused, and a refused position leaves the cursor where it
    // was.
    if (position < 1 || position > m_data->rows) throw DbError(kNoCurrentRow);
    m_row = position - 1;
}

int Recordset::FieldCount() const { return m_data->columns; }

QString Recordset::FieldName(int index) const
{
    requireField(index);
    return m_data->names.at(index);
}

QStringList Recordset::FieldNames() const { return m_data->names; }

quint32 Recordset::foldedKey(QAnyStringView name)
{
    // Hashes the name without regard to ASCII case, so HospNum and HOSPNUM share a key. Each step
    // xors a character in and then multiplies, wrapping at 32 bits, so the order of the letters
    // counts too.
    quint32 key = 2166136261u;
    // Only the ASCII characters count: UTF-8 and UTF-16 spell the others differently, and the
    // full comparison after a key match settles them.
    name.visit([&key](auto view) {
        for (auto ch : view) {
            char32_t c;
            if constexpr (std::is_same_v<decltype(ch), QChar> || std::is_same_v<decltype(ch), QLatin1Char>)
                c = ch.unicode();
            else
                c = static_cast<unsigned char>(ch);
            if (c >= 0x80)
                continue;
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            key = (key ^ quint32(c)) * 16777619u;
        }
    });
    return key;
}

int Recordset::fieldIndex(QAnyStringView name) const
{
    const quint32 key = foldedKey(name);
    // Comparing the integer keys first spares a text comparison for nearly every other column.
    // Equal keys prove nothing by themselves, so the names are still compared; where two columns
    // share a name, the first one wins.
    for (int i = 0; i < m_data->columns; ++i)
        if (m_data->nameKeys[i] == key
            && QAnyStringView::compare(m_data->names[i], name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::requireField(QAnyStringView name) const
{
    const int index = fieldIndex(name);
    if (index < 0) throw DbError(kNoItem);
    return index;
}

void Recordset::requireField(int index) const
{
    if (index < 0 || index >= m_data->columns) throw DbError(kNoItem);
}

void Recordset::requireCurrent() const
{
    if (!m_open) throw DbError(kClosed);
    if (m_row < 0 || m_row >= m_data->rows) throw DbError(kNoCurrentRow);
}

QVariant Recordset::Fields(QAnyStringView name) const
{
    // The column is checked before the row, so an unknown name is reported as such even when the
    // set is closed or has no current row.
    const int column = requireField(name);
    requireCurrent();
    return toVariant(cellAt(m_row, column));
}

QVariant Recordset::Fields(int index) const
{
    requireField(index);
    requireCurrent();
    return toVariant(cellAt(m_row, index));
}

bool Recordset::isNull(QAnyStringView name) const
{
    const int column = requireField(name);
    requireCurrent();
    return cellAt(m_row, column).type == Cell::Null;
}

QString Recordset::text(QAnyStringView name) const
{
    const int column = requireField(name);
    requireCurrent();
    return toText(cellAt(m_row, column));
}

QString Recordset::text(int index) const
{
    requireField(index);
    requireCurrent();
    return toText(cellAt(m_row, index));
}

Money Recordset::money(QAnyStringView name) const
{
    const int column = requireField(name);
    requireCurrent();
    const Cell& cell = cellAt(m_row, column);
    switch (cell.type) {
    case Cell::Integer:
        // An integer cell counts centavos, not whole units: 1250 is the amount 12.50.
        return Money::fromCentavos(cell.i);
    case Cell::Real:
        // A NUMERIC column hands a whole number of centavos back as a real now and then.
        if (std::trunc(cell.d) == cell.d && std::fabs(cell.d) < 9.0e15)
            return Money::fromCentavos(qint64(cell.d));
        // A real with a fraction, such as 12.5, is never rounded; it ends in the error below.
        break;
    case Cell::Text:
        if (const auto parsed = Money::parse(toText(cell)))
            return *parsed;
        break;
    case Cell::Null:
        // A null is an error of its own here, not an amount of zero; callers that expect nulls ask
        // isNull first.
        throw DbError(QStringLiteral("Invalid use of Null"), 94);
    case Cell::Blob:
        break;
    }
    throw DbError(QStringLiteral("The field %1 holds \"%2\", which is not an amount.")
                      .arg(m_data->names.at(column), toText(cell)));
}

QVariant Recordset::value(int row, int column) const { return toVariant(cellAt(row, column)); }
QString Recordset::cellText(int row, int column) const { return toText(cellAt(row, column)); }

const Recordset::Cell& Recordset::cellAt(int row, int column) const
{
    // Cells lie row after row: with 3 columns, row 2 and column 1 give index 7. Widening the row
    // first keeps the product from overflowing an int. Nothing is checked here, so the caller must
    // pass a row and column that exist.
    return m_data->cells[static_cast<size_t>(row) * m_data->columns + column];
}

QVariant Recordset::toVariant(const Cell& cell) const
{
    switch (cell.type) {
    case Cell::Null: return {};
    case Cell::Integer: return QVariant(cell.i);
    case Cell::Real: return QVariant(cell.d);
    case Cell::Text: return QString::fromUtf8(m_data->arena.constData() + cell.span.offset, cell.span.length);
    case Cell::Blob: return m_data->arena.mid(cell.span.offset, cell.span.length);
    }
    return {};
}

QString Recordset::toText(const Cell& cell) const
{
    switch (cell.type) {
    case Cell::Null: return {};
    case Cell::Integer: return QString::number(cell.i);
    // Writes the fewest digits that read back as the same double, so 0.1 stays 0.1 and 2.0 becomes
    // 2.
    case Cell::Real: return QString::number(cell.d, 'g', QLocale::FloatingPointShortest);
    case Cell::Text:
    case Cell::Blob: return QString::fromUtf8(m_data->arena.constData() + cell.span.offset, cell.span.length);
    }
    return {};
}

Recordset Recordset::fromRows(const QStringList& names, const std::vector<QVariantList>& rows)
{
    auto data = std::make_shared<Data>();
    data->names = names;
    // The keys must stay in step with the names, as fieldIndex reads both at the same index.
    for (const QString& n : names)
        data->nameKeys.push_back(foldedKey(n));
    data->columns = int(names.size());
    data->rows = int(rows.size());
    data->cells.resize(size_t(data->rows) * data->columns);
    for (int r = 0; r < data->rows; ++r) {
        for (int c = 0; c < data->columns; ++c) {
            Cell& cell = data->cells[size_t(r) * data->columns + c];
            // A row shorter than the names is filled up with nulls, and values beyond the last
            // name are dropped.
            const QVariant v = c < rows[r].size() ? rows[r][c] : QVariant();
            if (!v.isValid() || v.isNull()) { cell.type = Cell::Null; continue; }
            // Money is taken out before the switch, which would otherwise store it as text; as an
            // integer of centavos it comes back unchanged through money().
            if (v.metaType() == QMetaType::fromType<Money>()) {
                cell.type = Cell::Integer;
                cell.i = v.value<Money>().centavos();
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Bool:
            case QMetaType::UInt: case QMetaType::ULongLong:
                cell.type = Cell::Integer; cell.i = v.toLongLong(); break;
            case QMetaType::Double: case QMetaType::Float:
                cell.type = Cell::Real; cell.d = v.toDouble(); break;
            default: {
                // Types not listed above are kept as the UTF-8 of their text form.
                const QByteArray bytes = v.toString().toUtf8();
                cell.type = Cell::Text;
                // An offset stays right when the arena grows and moves its bytes; a pointer would
                // not. It must be taken before the bytes are appended.
                cell.span.offset = quint32(data->arena.size());
                cell.span.length = quint32(bytes.size());
                data->arena += bytes;
            }
            }
        }
    }
    Recordset rs;
    rs.m_data = std::move(data);
    rs.m_open = true;
    // The first row is current at once, without a MoveFirst; with no rows, eof and bof are both
    // true.
    rs.m_row = 0;
    return rs;
}
