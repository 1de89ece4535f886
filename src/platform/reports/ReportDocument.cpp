#include "platform/reports/ReportDocument.h"

#include "base/DateText.h"
#include "platform/reports/PdfFile.h"
#include "platform/reports/ReportFile.h"
#include "platform/server/Recordset.h"
#include "base/Money.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellPadding = 2;
// Measured heights are rounded up by this much so a page never overflows its body.
constexpr double kSafety = 1.04;

// Text is measured and laid out on one device of fixed resolution, so a page holds the same lines
// on any screen and on paper.
QPaintDevice* layoutDevice()
{
    static QImage image = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        const int dpm = int(std::lround(ReportDocument::kDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &image;
}

QFont reportFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

const QFont& bodyFont()
{
    static const QFont f = reportFont(8);
    return f;
}
const QFont& boldFont()
{
    static const QFont f = reportFont(8, true);
    return f;
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return {};
    if (format == QLatin1String("money")) {
        bool ok = false;
        const qint64 centavos = value.toLongLong(&ok);
        return ok ? pesoText(Money::fromCentavos(centavos), PesoForm::Display) : value.toString();
    }
    if (format == QLatin1String("month")) {
        const QDate first = QDate::fromString(value.toString().left(7) + QStringLiteral("-01"), DateText::kStorageDateFormat);
        return first.isValid() ? QLocale(QLocale::English).toString(first, DateText::kMonthFormat) : value.toString();
    }
    if (format == QLatin1String("date") || format == QLatin1String("datetime") || format == QLatin1String("time")) {
        const QString text = value.toString();
        // The server's form, "yyyy-MM-dd HH:mm:ss", read by position: reports format many of them.
        auto number = [&text](int from, int length) {
            int n = 0;
            for (int i = from; i < from + length; ++i) {
                if (i >= text.size() || !text[i].isDigit())
                    return -1;
                n = n * 10 + text[i].digitValue();
            }
            return n;
        };
        const QDate day(number(0, 4), number(5, 2), number(8, 2));
        if (!day.isValid() || text.size() < 10 || text[4] != QLatin1Char('-'))
            return text;
        const QTime time = text.size() >= 19 ? QTime(number(11, 2), number(14, 2), number(17, 2)) : QTime(0, 0);
        // Composed by hand: a long report formats a date or a time in every row.
        auto padded = [](int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); };
        const QString date = padded(day.month(), 2) + QLatin1Char('/') + padded(day.day(), 2) + QLatin1Char('/') +
                             padded(day.year(), 4);
        if (format == QLatin1String("date"))
            return date;
        const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        const QString clock = padded(hour12, 2) + QLatin1Char(':') + padded(time.minute(), 2) +
                              (time.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
        return format == QLatin1String("time") ? clock : date + QLatin1Char(' ') + clock;
    }
    return value.toString();
}

// The format of the column that shows a field; text where none does.
QString columnFormat(const ReportSection& section, const QString& field)
{
    for (const ReportColumn& c : section.columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.format;
    return QStringLiteral("text");
}

// A header or footer line with its parameters given; a name that is no parameter is a field of
// the report's first row (a report of one record, a result form, prints its fields there).
QString withFirstRow(const QString& text, const ReportSection& section, const Recordset* rows)
{
    if (!rows || rows->RecordCount() == 0 || !text.contains(QLatin1Char('{')))
        return text;
    static const QRegularExpression name(QStringLiteral("\\{([^{}]+)\\}"));
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : name.globalMatch(text)) {
        const int field = rows->fieldIndex(m.capturedView(1));
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += field < 0 ? m.captured(0) : formatValue(rows->value(0, field), columnFormat(section, m.captured(1)));
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

QString formatNumber(double value)
{
    if (std::fabs(value - std::round(value)) < 1e-9)
        return QLocale(QLocale::English).toString(qint64(std::llround(value)));
    return QLocale(QLocale::English).toString(value, 'f', 2);
}

// Running totals of one group level (or the whole section).
struct Accumulator
{
    qint64 count = 0;
    std::vector<double> sums;
    std::vector<Money> moneySums;
    std::vector<qint64> distinct;  // values not seen before in this group
    qint64 serial = 0;             // which group this is, among every group of the section
    void reset(size_t n, qint64 group)
    {
        count = 0;
        sums.assign(n, 0);
        moneySums.assign(n, Money());
        distinct.assign(n, 0);
        serial = group;
    }
};

// The values a distinct total has met, each with the last group of every level that counted it:
// one look-up per row counts the value for the group of every level at once.
struct DistinctValues
{
    QHash<QString, size_t> index;
    std::vector<qint64> lastGroup;  // value i, level l at i * levels + l

    void count(const QString& value, std::vector<Accumulator>& acc, size_t total)
    {
        const size_t levels = acc.size();
        auto it = index.constFind(value);
        if (it == index.constEnd()) {
            it = index.insert(value, index.size());
            lastGroup.resize(lastGroup.size() + levels, -1);
        }
        qint64* last = &lastGroup[*it * levels];
        for (size_t l = 0; l < levels; ++l)
            if (last[l] != acc[l].serial) {
                last[l] = acc[l].serial;
                ++acc[l].distinct[total];
            }
    }
};

enum class Face { Body, Bold, Hospital, Title, Header };
constexpr int kFaces = 5;

QFont faceFont(Face face)
{
    switch (face) {
    case Face::Body: return bodyFont();
    case Face::Bold: return boldFont();
    case Face::Hospital: return reportFont(12, true);
    case Face::Title: return reportFont(10, true);
    case Face::Header: return reportFont(9);
    }
    return bodyFont();
}

// A face as the layout device measures it, measured once for every report the program lays out:
// a short slip printed after each save would otherwise measure its faces again each time.
struct FaceMetrics
{
    QFont font;
    QFontMetricsF metrics{QFont(), layoutDevice()};
    double ascent = 0;
    double height = 0;
    double oneLine = 0;  // the height a text of one line is given when wrapped
    double advance[256] = {};

    static const FaceMetrics& of(Face face)
    {
        static const std::vector<FaceMetrics> all = [] {
            std::vector<FaceMetrics> v(kFaces);
            for (int f = 0; f < kFaces; ++f) {
                FaceMetrics& face = v[size_t(f)];
                face.font = faceFont(Face(f));
                face.metrics = QFontMetricsF(face.font, layoutDevice());
                face.ascent = face.metrics.ascent();
                face.height = face.metrics.height();
                face.oneLine = face.metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextWordWrap, QStringLiteral("X")).height();
                for (int c = 0; c < 256; ++c)
                    face.advance[c] = face.metrics.horizontalAdvance(QChar(c));
            }
            return v;
        }();
        return all[size_t(face)];
    }

    double width(const QString& text) const
    {
        double w = 0;
        for (const QChar ch : text) {
            if (ch.unicode() > 255)
                return metrics.horizontalAdvance(text);
            w += advance[ch.unicode()];
        }
        return w;
    }

    // The height of a text broken at word boundaries within `within`. A text of printable Latin-1
    // that plainly fits is one line, without laying it out; near the limit it is laid out.
    double wrappedHeight(const QString& text, double within) const
    {
        auto laidOut = [&] { return metrics.boundingRect(QRectF(0, 0, within, 1e6), Qt::TextWordWrap, text).height(); };
        if (text.isEmpty())
            return laidOut();
        double w = 0;
        for (const QChar ch : text) {
            if (ch.unicode() < 32 || ch.unicode() > 255)
                return laidOut();
            w += advance[ch.unicode()];
        }
        return w <= within * 0.95 ? oneLine : laidOut();
    }
};

} // namespace

// Cuts a report into lines and the lines into pages.
class ReportLayoutBuilder
{
public:
    explicit ReportLayoutBuilder(ReportDocument& doc)
        : d(doc), body(FaceMetrics::of(Face::Body)), boldFace(FaceMetrics::of(Face::Bold)), fm(body.metrics),
          bfm(boldFace.metrics), lineHeight(fm.height()), advance(body.advance), boldAdvance(boldFace.advance)
    {
    }

    void addSection(const ReportSection& section, const ReportSectionValues& values, Recordset rows, int index,
                    bool isMain);
    void paginate();

    ReportDocument& d;
    const FaceMetrics& body;
    const FaceMetrics& boldFace;
    const QFontMetricsF& fm;
    const QFontMetricsF& bfm;
    double lineHeight;
    double bodyWidth = 0;
    double bodyHeight = 0;
    struct PendingGroup
    {
        int line;
        int level;
        QString caption;
    };
    std::vector<PendingGroup> groupLines;

private:
    // A text's width from its characters' widths: shaping every cell of a long report costs more
    // than the whole rest of its layout. Near the limit, or outside Latin-1, the text is measured.
    bool fits(const QFontMetricsF& m, bool bold, const QString& text, double inner) const
    {
        const double* table = bold ? boldAdvance : advance;
        double width = 0;
        for (const QChar ch : text) {
            if (ch.unicode() > 255)
                return m.horizontalAdvance(text) <= inner;
            width += table[ch.unicode()];
        }
        if (width <= inner * 0.95)
            return true;
        if (width > inner * 1.05)
            return false;
        return m.horizontalAdvance(text) <= inner;
    }
    const double* advance;
    const double* boldAdvance;
    // The lines a cell's text takes when wrapped; a long report repeats the same texts (a complaint,
    // a ward) in row after row, so each text is measured once per width.
    int wrappedLines(const QFontMetricsF& m, bool bold, const QString& text, double inner)
    {
        const QPair<qint64, QString> key(qint64(std::lround(inner * 64)) * 2 + (bold ? 1 : 0), text);
        auto it = wrapCache.constFind(key);
        if (it != wrapCache.constEnd())
            return *it;
        const QRectF r = m.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
        const int lines = std::max(1, int(std::ceil(r.height() / m.height() - 0.01)));
        wrapCache.insert(key, lines);
        return lines;
    }
    QHash<QPair<qint64, QString>, int> wrapCache;
    // The row's height; `lines` tells how many lines its tallest cell takes.
    double rowHeight(int section, const QStringList& cells, bool bold, int mergeTo, int& lines)
    {
        const ReportDocument::SectionLayout& layout = d.m_sections[size_t(section)];
        const QFontMetricsF& m = bold ? bfm : fm;
        lines = 1;
        double mergedWidth = 0;
        for (int c = 0; c < cells.size() && c < int(layout.widths.size()); ++c) {
            double width = layout.widths[size_t(c)] * bodyWidth;
            if (c < mergeTo) {
                mergedWidth += width;
                continue;
            }
            // A merged label is the first cell's text, over the columns it spans.
            if (c == mergeTo && mergeTo > 0)
                width += mergedWidth;
            const double inner = width - 2 * kCellPadding;
            const QString& text = c == mergeTo && mergeTo > 0 ? cells[0] : cells[c];
            if (text.isEmpty() || fits(m, bold, text, inner))
                continue;
            lines = std::max(lines, wrappedLines(m, bold, text, inner));
        }
        return (lines * m.height() + 2 * kCellPadding + 1) * kSafety;
    }
    void addText(ReportDocument::Line::Kind kind, const QString& text, int section, int level = 0)
    {
        ReportDocument::Line line;
        line.kind = kind;
        line.text = text;
        line.section = section;
        line.level = level;
        const FaceMetrics& m = kind == ReportDocument::Line::Text ? body : boldFace;
        const double indent = level * 12;
        const double height = m.wrappedHeight(text.isEmpty() ? QStringLiteral(" ") : text, bodyWidth - indent);
        line.height = (std::max(height, m.height) + 4) * kSafety;
        d.m_lines.push_back(line);
    }
    void addCells(ReportDocument::Line::Kind kind, const QStringList& cells, int section, int mergeTo = 0)
    {
        ReportDocument::Line line;
        line.kind = kind;
        line.cells = d.m_cells.append(cells);
        line.section = section;
        line.mergeTo = mergeTo;
        const bool bold = kind != ReportDocument::Line::Row;
        std::vector<double>& need = wordNeed[size_t(section)];
        for (int c = 0; c < cells.size() && c < int(need.size()); ++c)
            if (c > 0 || mergeTo == 0)  // a merged label has the room of the columns it spans
                need[size_t(c)] = std::max(need[size_t(c)], widestWord(bold, cells[c]));
        measure(line, cells);
        d.m_lines.push_back(std::move(line));
    }
    void measure(ReportDocument::Line& line, const QStringList& cells)
    {
        int lines = 1;
        line.height = rowHeight(line.section, cells, line.kind != ReportDocument::Line::Row, line.mergeTo, lines);
        line.wraps = lines > 1;
    }
    // The width of a text's widest word, the room its column must give so no word is broken.
    double widestWord(bool bold, const QString& text) const
    {
        const double* table = bold ? boldAdvance : advance;
        double widest = 0;
        double word = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const QChar ch = i < text.size() ? text[i] : QChar(u' ');
            if (ch.isSpace()) {
                widest = std::max(widest, word);
                word = 0;
                start = i + 1;
            } else if (ch.unicode() > 255) {
                qsizetype end = i;
                while (end < text.size() && !text[end].isSpace())
                    ++end;
                widest = std::max(widest, (bold ? bfm : fm).horizontalAdvance(text.mid(start, end - start)));
                word = 0;
                i = end;
                start = end + 1;
            } else {
                word += table[ch.unicode()];
            }
        }
        return widest;
    }
    void fitWordsInColumns(int section, size_t firstLine);
    void addSectionLines(const ReportSection& section, const ReportSectionValues& values, Recordset rows, int index,
                         bool isMain);
    // By section and column: the widest word of the column's caption and cells.
    std::vector<std::vector<double>> wordNeed;
    void addTotals(const ReportSection& section, const Accumulator& acc, int index, const QString& label);
};

void ReportLayoutBuilder::addTotals(const ReportSection& section, const Accumulator& acc, int index,
                                    const QString& label)
{
    if (section.totals.empty())
        return;
    const int columns = int(section.columns.size());
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << QString();
    QStringList extra;
    int firstValueColumn = columns;
    for (size_t t = 0; t < section.totals.size(); ++t) {
        const ReportTotal& total = section.totals[t];
        int column = -1;
        for (int c = 0; c < columns; ++c)
            if (section.columns[size_t(c)].field.compare(total.field, Qt::CaseInsensitive) == 0)
                column = c;
        QString value;
        if (total.function == QLatin1String("count"))
            value = formatNumber(double(acc.count));
        else if (total.function == QLatin1String("distinct"))
            value = formatNumber(double(acc.distinct[t]));
        else if (column >= 0 && section.columns[size_t(column)].format == QLatin1String("money"))
            value = pesoText(acc.moneySums[t], PesoForm::Display);
        else
            value = formatNumber(acc.sums[t]);
        if (total.function == QLatin1String("sum") && column > 0) {
            cells[column] = value;
            firstValueColumn = std::min(firstValueColumn, column);
        } else {
            extra << (total.caption.isEmpty() ? value : total.caption + QStringLiteral(": ") + value);
        }
    }
    QString text = label;
    if (!extra.isEmpty())
        text += QStringLiteral("   ") + extra.join(QStringLiteral("   "));
    cells[0] = text;
    addCells(ReportDocument::Line::Totals, cells, index, std::max(0, firstValueColumn - 1));
}

void ReportLayoutBuilder::addSection(const ReportSection& section, const ReportSectionValues& values, Recordset rows,
                                     int index, bool isMain)
{
    ReportDocument::SectionLayout layout;
    double total = 0;
    for (const ReportColumn& c : section.columns)
        total += c.width;
    for (const ReportColumn& c : section.columns) {
        layout.captions << c.caption;
        layout.widths.push_back(c.width / total);
        layout.aligns.push_back(c.align);
    }
    d.m_sections.push_back(layout);
    wordNeed.emplace_back(section.columns.size(), 0.0);
    const size_t firstLine = d.m_lines.size();
    addSectionLines(section, values, std::move(rows), index, isMain);
    fitWordsInColumns(index, firstLine);
}

void ReportLayoutBuilder::fitWordsInColumns(int section, size_t firstLine)
{
    // The widths the file gives are shares of the page; a column whose share is narrower than its
    // widest word takes the word's width, and the other columns share what is left as the file
    // shares it. Only where the words together are wider than the page may a word still break.
    ReportDocument::SectionLayout& layout = d.m_sections[size_t(section)];
    const std::vector<double>& words = wordNeed[size_t(section)];
    const size_t n = layout.widths.size();
    std::vector<double> need(n, 0.0);
    bool narrow = false;
    for (size_t c = 0; c < n; ++c) {
        if (words[c] > 0)
            need[c] = (words[c] + 2 * kCellPadding + 1) / bodyWidth;
        narrow = narrow || layout.widths[c] < need[c];
    }
    if (!narrow)
        return;
    const std::vector<double> declared = layout.widths;
    std::vector<bool> held(n, false);
    for (bool more = true; more;) {
        double heldShare = 0;
        double freeDeclared = 0;
        for (size_t c = 0; c < n; ++c) {
            if (held[c])
                heldShare += need[c];
            else
                freeDeclared += declared[c];
        }
        if (heldShare > 1) {
            double total = 0;
            for (size_t c = 0; c < n; ++c)
                total += std::max(need[c], declared[c]);
            for (size_t c = 0; c < n; ++c)
                layout.widths[c] = std::max(need[c], declared[c]) / total;
            break;
        }
        more = false;
        for (size_t c = 0; c < n; ++c) {
            if (held[c]) {
                layout.widths[c] = need[c];
                continue;
            }
            layout.widths[c] = declared[c] / freeDeclared * (1 - heldShare);
            if (layout.widths[c] < need[c]) {
                held[c] = true;
                more = true;
            }
        }
    }
    // Every column held at its word's width leaves room over: the columns share it as they stand.
    double total = 0;
    for (double w : layout.widths)
        total += w;
    for (double& w : layout.widths)
        w /= total;
    // The section's lines were measured at the file's widths.
    for (size_t i = firstLine; i < d.m_lines.size(); ++i) {
        ReportDocument::Line& line = d.m_lines[i];
        if (line.section == section && (line.kind == ReportDocument::Line::TableHeader ||
                                        line.kind == ReportDocument::Line::Row || line.kind == ReportDocument::Line::Totals))
            measure(line, d.m_cells.cells(line.cells));
    }
}

void ReportLayoutBuilder::addSectionLines(const ReportSection& section, const ReportSectionValues& values,
                                          Recordset rows, int index, bool isMain)
{
    if (!isMain) {
        addText(ReportDocument::Line::Blank, QString(), index);
        if (!section.title.isEmpty())
            addText(ReportDocument::Line::SectionTitle, values.substitute(section.title), index);
    }
    if (section.data.isEmpty())
        return;

    // Field positions of the columns, groups and totals in the result.
    auto fieldOf = [&rows, &section](const QString& name) {
        const int i = rows.fieldIndex(name);
        if (i < 0)
            throw ReportError(QStringLiteral("The report's data has no field \"%1\" (%2)")
                                  .arg(name, section.name.isEmpty() ? QStringLiteral("main report") : section.name));
        return i;
    };
    std::vector<int> columnFields;
    for (const ReportColumn& c : section.columns)
        columnFields.push_back(fieldOf(c.field));
    std::vector<int> groupFields;
    for (const ReportGroup& g : section.groups)
        groupFields.push_back(fieldOf(g.field));
    std::vector<int> totalFields;
    for (const ReportTotal& t : section.totals)
        totalFields.push_back(t.field.isEmpty() ? -1 : fieldOf(t.field));
    auto formatOfField = [&section](const QString& field) { return columnFormat(section, field); };

    // Rows are printed in group order; within a group, in the order the data source gave them.
    const int n = rows.RecordCount();
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // Each row's group values, read once: the sort compares them many times over.
    const size_t levels = groupFields.size();
    std::vector<QString> keys(size_t(n) * levels);
    for (int i = 0; i < n; ++i)
        for (size_t g = 0; g < levels; ++g)
            keys[size_t(i) * levels + g] = rows.cellText(i, groupFields[g]);
    auto key = [&keys, levels](int row, size_t level) -> const QString& { return keys[size_t(row) * levels + level]; };
    if (levels > 0)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t g = 0; g < levels; ++g) {
                const int cmp = QString::compare(key(a, g), key(b, g), Qt::CaseInsensitive);
                if (cmp != 0)
                    return cmp < 0;
            }
            return false;
        });

    if (n == 0) {
        if (!section.noRows.isEmpty())
            addText(ReportDocument::Line::Text, values.substitute(section.noRows), index);
        return;
    }

    std::vector<Accumulator> acc(levels + 1);
    qint64 groupSerial = 0;
    for (auto& a : acc)
        a.reset(section.totals.size(), groupSerial++);
    std::vector<DistinctValues> distinct(section.totals.size());
    std::vector<QString> current(levels);
    std::vector<QString> currentCaption(levels);
    bool first = true;

    auto closeGroups = [&](size_t from) {
        for (size_t level = levels; level-- > from;) {
            addTotals(section, acc[level + 1], index, QStringLiteral("Total ") + currentCaption[level]);
            acc[level + 1].reset(section.totals.size(), groupSerial++);
        }
    };

    for (int k = 0; k < n; ++k) {
        const int r = order[size_t(k)];
        size_t changed = levels;
        for (size_t g = 0; g < levels; ++g)
            if (first || key(r, g).compare(current[g], Qt::CaseInsensitive) != 0) {
                changed = g;
                break;
            }
        if (changed < levels) {
            if (!first)
                closeGroups(changed);
            for (size_t g = changed; g < levels; ++g) {
                current[g] = key(r, g);
                QString caption = section.groups[g].caption;
                caption.replace(QLatin1Char('{') + section.groups[g].field + QLatin1Char('}'),
                                formatValue(rows.value(r, groupFields[g]),
                                            section.groups[g].format.isEmpty() ? formatOfField(section.groups[g].field)
                                                                               : section.groups[g].format));
                caption = values.substitute(caption);
                currentCaption[g] = caption;
                if (isMain)
                    groupLines.push_back({int(d.m_lines.size()), int(g), caption});
                addText(ReportDocument::Line::GroupHeader, caption, index, int(g));
            }
            addCells(ReportDocument::Line::TableHeader, d.m_sections[size_t(index)].captions, index);
        } else if (first) {
            addCells(ReportDocument::Line::TableHeader, d.m_sections[size_t(index)].captions, index);
        }
        first = false;

        QStringList cells;
        cells.reserve(qsizetype(columnFields.size()));
        for (size_t c = 0; c < columnFields.size(); ++c)
            cells << formatValue(rows.value(r, columnFields[c]), section.columns[c].format);
        addCells(ReportDocument::Line::Row, cells, index);
        ++d.m_rowCount;
        // The rest of the rows take about what the first took, and a little over for headers and totals.
        if (k == 0)
            d.m_cells.expect(d.m_lines.back().cells.size * (n - 1) * 9 / 8);

        for (auto& a : acc)
            ++a.count;
        for (size_t t = 0; t < section.totals.size(); ++t) {
            if (totalFields[t] < 0)
                continue;
            const QVariant v = rows.value(r, totalFields[t]);
            if (section.totals[t].function == QLatin1String("distinct")) {
                if (v.isNull())
                    continue;
                distinct[t].count(v.toString().toUpper(), acc, t);
            } else {
                const double number = v.toDouble();
                const Money money = Money::fromCentavos(v.toLongLong());
                for (auto& a : acc) {
                    a.sums[t] += number;
                    a.moneySums[t] += money;
                }
            }
        }
    }
    closeGroups(0);
    addTotals(section, acc[0], index, isMain ? QStringLiteral("Grand Total") : QStringLiteral("Total"));
}

void ReportLayoutBuilder::paginate()
{
    using Line = ReportDocument::Line;
    std::vector<Line> source = std::move(d.m_lines);
    d.m_lines.clear();
    d.m_lines.reserve(source.size() + source.size() / 20 + 4);
    size_t nextGroup = 0;
    qsizetype lastHeader = -1;  // the table header of the table being printed
    size_t pageStart = 0;
    double used = 0;
    auto closePage = [&] {
        d.m_pages.emplace_back(int(pageStart), int(d.m_lines.size() - pageStart));
        pageStart = d.m_lines.size();
        used = 0;
    };
    for (size_t i = 0; i < source.size(); ++i) {
        const Line::Kind kind = source[i].kind;
        // A heading keeps the lines it heads on its page: a group with its table header and first
        // row, a table header with its first row.
        double need = source[i].height;
        const size_t keep = kind == Line::GroupHeader ? 2 : kind == Line::TableHeader ? 1 : 0;
        for (size_t k = 1; k <= keep && i + k < source.size(); ++k)
            need += source[i + k].height;
        if (d.m_lines.size() > pageStart && used + need > bodyHeight) {
            closePage();
            if ((kind == Line::Row || kind == Line::Totals) && lastHeader >= 0 &&
                source[size_t(lastHeader)].section == source[i].section) {
                d.m_lines.push_back(source[size_t(lastHeader)]);
                used += source[size_t(lastHeader)].height;
            }
        }
        if (kind == Line::TableHeader)
            lastHeader = qsizetype(i);
        else if (kind != Line::Row && kind != Line::Totals)
            lastHeader = -1;
        while (nextGroup < groupLines.size() && size_t(groupLines[nextGroup].line) == i) {
            const PendingGroup& g = groupLines[nextGroup];
            std::vector<ReportDocument::GroupNode>* level = &d.m_groupTree;
            for (int depth = 0; depth < g.level && !level->empty(); ++depth)
                level = &level->back().children;
            level->push_back({g.caption, int(d.m_pages.size()), used, {}});
            ++nextGroup;
        }
        used += source[i].height;
        // A table header may be repeated on later pages, so it is copied, not moved.
        if (kind == Line::TableHeader)
            d.m_lines.push_back(source[i]);
        else
            d.m_lines.push_back(std::move(source[i]));
    }
    if (d.m_lines.size() > pageStart || d.m_pages.empty())
        closePage();
}

std::shared_ptr<ReportDocument> ReportDocument::build(const ReportDefinition& definition, const QString& hospitalName,
                                                      const ReportSectionValues& main,
                                                      const std::vector<const ReportSectionValues*>& subreports,
                                                      const std::vector<Recordset>& rows, const QDateTime& printedAt)
{
    std::shared_ptr<ReportDocument> doc(new ReportDocument());
    doc->m_landscape = definition.landscape;
    doc->m_pageSize = definition.landscape ? QSizeF(11 * kDpi, 8.5 * kDpi) : QSizeF(8.5 * kDpi, 11 * kDpi);
    doc->m_title = main.substitute(definition.title);
    doc->m_hasHospital = !hospitalName.isEmpty();
    if (doc->m_hasHospital)
        doc->m_banner << hospitalName;
    if (!doc->m_title.isEmpty())
        doc->m_banner << doc->m_title;
    const Recordset* mainRows = rows.empty() ? nullptr : &rows[0];
    for (const QString& line : definition.header)
        doc->m_banner << withFirstRow(main.substitute(line), definition, mainRows);
    doc->m_printedAt = printedAt;

    ReportLayoutBuilder builder(*doc);
    builder.bodyWidth = doc->m_pageSize.width() - 2 * doc->m_margin;
    // The banner and the page footer take their room from every page.
    double banner = 8;
    for (int i = 0; i < doc->m_banner.size(); ++i) {
        const bool isHospital = i == 0 && doc->m_hasHospital;
        const bool isTitle = i == (doc->m_hasHospital ? 1 : 0) && !doc->m_title.isEmpty();
        const Face face = isHospital ? Face::Hospital : isTitle ? Face::Title : Face::Header;
        banner += FaceMetrics::of(face).wrappedHeight(doc->m_banner[i], builder.bodyWidth) + 2;
    }
    const double footer = FaceMetrics::of(Face::Header).height + 12;
    doc->m_bannerHeight = banner * kSafety;
    builder.bodyHeight = doc->m_pageSize.height() - 2 * doc->m_margin - doc->m_bannerHeight - footer;

    builder.addSection(definition, main, rows.empty() ? Recordset::fromRows({}, {}) : rows[0], 0, true);
    for (size_t s = 0; s < subreports.size(); ++s)
        builder.addSection(subreports[s]->section(), *subreports[s],
                           s + 1 < rows.size() ? rows[s + 1] : Recordset::fromRows({}, {}), int(s + 1), false);
    if (!definition.footer.isEmpty()) {
        ReportDocument::Line blank;
        blank.kind = Line::Blank;
        blank.height = builder.lineHeight;
        doc->m_lines.push_back(blank);
        for (const QString& f : definition.footer) {
            ReportDocument::Line line;
            line.kind = Line::Text;
            line.text = withFirstRow(main.substitute(f), definition, mainRows);
            line.height = (builder.lineHeight + 4) * kSafety;
            doc->m_lines.push_back(line);
        }
    }
    builder.paginate();
    doc->m_cells.squeeze();
    return doc;
}

namespace {

// The lines a text takes in `width`, broken as the measuring broke them: at word boundaries, and
// anywhere in a word longer than the width. Breaks are found on the layout device, so a page shows
// the same lines on the screen and on paper.
QStringList wrapLines(const QFont& font, const QString& text, double width)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font, layoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = t.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

Qt::Alignment alignmentOf(const QString& align)
{
    return align == QLatin1String("right")    ? Qt::AlignRight
           : align == QLatin1String("center") ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
}

} // namespace

// Wrapped texts already broken into lines: a long report repeats the same long texts in row after
// row. Kept small; it is a cache, not the report.
struct ReportDocument::WrapCache
{
    QHash<QString, QStringList> lines;
    const QStringList& wrap(Face face, const QString& text, double width)
    {
        const QString key = QString::number(int(face)) + QLatin1Char(':') + QString::number(width, 'f', 3) +
                            QLatin1Char(':') + text;
        auto it = lines.constFind(key);
        if (it != lines.constEnd())
            return *it;
        if (lines.size() >= 1024)
            lines.clear();
        return *lines.insert(key, wrapLines(FaceMetrics::of(face).font, text, width));
    }
};

ReportDocument::~ReportDocument() = default;

namespace {
// A cell's length goes in one character; a longer cell's in this mark and two more.
constexpr char16_t kLongCell = 0xFFFF;
} // namespace

ReportCellText::Span ReportCellText::append(const QStringList& cells)
{
    const Span span{qsizetype(m_text.size()), 0};
    for (const QString& cell : cells) {
        const auto length = quint32(cell.size());
        if (length < kLongCell) {
            m_text.push_back(char16_t(length));
        } else {
            m_text.push_back(kLongCell);
            m_text.push_back(char16_t(length >> 16));
            m_text.push_back(char16_t(length & 0xFFFF));
        }
        const char16_t* text = reinterpret_cast<const char16_t*>(cell.utf16());
        m_text.insert(m_text.end(), text, text + length);
    }
    return {span.at, qsizetype(m_text.size()) - span.at};
}

QStringList ReportCellText::cells(Span span) const
{
    QStringList out;
    const char16_t* at = m_text.data() + span.at;
    const char16_t* const end = at + span.size;
    while (at < end) {
        quint32 length = *at;
        ++at;
        if (length == kLongCell) {
            length = quint32(at[0]) << 16 | at[1];
            at += 2;
        }
        out << QString(reinterpret_cast<const QChar*>(at), qsizetype(length));
        at += length;
    }
    return out;
}

namespace {

// Draws text on one painter in page units. The faces are points at 96 dots per inch: the painter is
// scaled to page units, so on a device of another resolution a face is made smaller by as much as
// the scale enlarges it. A line is placed from the layout device's measures, so it stands where
// the pages were cut for on any device.
class PageWriter
{
public:
    explicit PageWriter(QPainter* painter) : m_painter(painter)
    {
        const QPaintDevice* device = painter->device();
        const double k = device && device->logicalDpiY() > 0 ? ReportDocument::kDpi / device->logicalDpiY() : 1.0;
        for (int f = 0; f < kFaces; ++f) {
            m_fonts[f] = faceFont(Face(f));
            m_fonts[f].setPointSizeF(m_fonts[f].pointSizeF() * k);
            if (device)
                m_raw[f] = QRawFont::fromFont(QFont(m_fonts[f], device));
        }
    }

    // One line of text in the box's width, from the box's top.
    void line(Face face, const QString& text, double left, double top, double width, Qt::Alignment align)
    {
        if (text.isEmpty())
            return;
        const FaceMetrics& m = FaceMetrics::of(face);
        double x = left;
        if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double room = width - m.width(text);
            x += align & Qt::AlignRight ? room : room / 2;
        }
        const QPointF baseline(x, top + m.ascent);
        if (drawGlyphs(face, text, baseline))
            return;
        if (m_face != int(face)) {
            m_painter->setFont(m_fonts[int(face)]);
            m_face = int(face);
        }
        m_painter->drawText(baseline, text);
    }
    void lines(Face face, const QStringList& texts, double left, double top, double width, Qt::Alignment align)
    {
        for (const QString& text : texts) {
            line(face, text, left, top, width, align);
            top += FaceMetrics::of(face).height;
        }
    }

private:
    // Latin-1 text in the face's own glyphs, placed one after the other: a report's cells need no
    // shaping, and shaping every cell costs more than drawing it. Anything else is drawn as text.
    bool drawGlyphs(Face face, const QString& text, const QPointF& baseline)
    {
        const QRawFont& raw = m_raw[int(face)];
        if (!raw.isValid())
            return false;
        for (const QChar ch : text)
            if (ch.unicode() > 255 || ch.unicode() < 32)
                return false;
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        for (quint32 g : glyphs)
            if (g == 0)
                return false;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        QPointF at;
        for (const QPointF& advance : advances) {
            positions << at;
            at += advance;
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        m_painter->drawGlyphRun(baseline, run);
        return true;
    }

    QPainter* m_painter;
    QFont m_fonts[kFaces];
    QRawFont m_raw[kFaces];
    int m_face = -1;
};

} // namespace

QSizeF ReportPage::size() const
{
    return {m_document->m_pageSize.width() - 2 * m_document->m_margin, m_document->pageHeight(m_index)};
}

QString ReportPage::toPlainText() const
{
    return m_document->pageText(m_index);
}

std::unique_ptr<ReportPage> ReportDocument::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    ++m_composed;
    return std::make_unique<ReportPage>(this, index);
}

double ReportDocument::pageHeight(int index) const
{
    double height = m_bannerHeight;
    const auto [first, count] = m_pages[size_t(index)];
    for (int i = first; i < first + count; ++i)
        height += m_lines[size_t(i)].height;
    return height;
}

QString ReportDocument::pageText(int index) const
{
    QStringList out = m_banner;
    const auto [first, count] = m_pages[size_t(index)];
    for (int i = first; i < first + count; ++i) {
        const Line& line = m_lines[size_t(i)];
        if (line.kind != Line::TableHeader && line.kind != Line::Row && line.kind != Line::Totals) {
            out << line.text;
            continue;
        }
        const QStringList cells = m_cells.cells(line.cells);
        for (int c = 0; c < cells.size(); ++c)
            if (line.kind != Line::Totals || c == 0 || c > line.mergeTo)
                out << cells[c];
    }
    return out.join(QLatin1Char('\n'));
}

struct ReportDocument::PageText
{
    int face = 0;
    QString text;
    QStringList lines;
    double left = 0;
    double top = 0;
    double width = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

void ReportDocument::visitPage(int index, const std::function<void(const PageText&)>& onText,
                               const std::function<void(const QLineF&)>& onRule) const
{
    if (!m_wrapCache)
        m_wrapCache = std::make_unique<WrapCache>();
    const double bodyWidth = m_pageSize.width() - 2 * m_margin;
    auto text = [&](Face face, const QString& whole, QStringList lines, double left, double top, double width,
                    Qt::Alignment align) {
        onText({int(face), whole, std::move(lines), left, top, width, align});
    };

    double y = 0;
    for (int i = 0; i < m_banner.size(); ++i) {
        const bool isHospital = i == 0 && m_hasHospital;
        const bool isTitle = i == (m_hasHospital ? 1 : 0) && !m_title.isEmpty();
        const Face face = isHospital ? Face::Hospital : isTitle ? Face::Title : Face::Header;
        const QStringList& lines = m_wrapCache->wrap(face, m_banner[i], bodyWidth);
        text(face, m_banner[i], lines, 0, y, bodyWidth, Qt::AlignHCenter);
        y += lines.size() * FaceMetrics::of(face).height + 2;
    }

    y = m_bannerHeight;
    const auto [first, count] = m_pages[size_t(index)];
    for (int i = first; i < first + count; ++i) {
        const Line& line = m_lines[size_t(i)];
        if (line.kind == Line::TableHeader || line.kind == Line::Row || line.kind == Line::Totals) {
            const SectionLayout& layout = m_sections[size_t(line.section)];
            const bool isHeader = line.kind == Line::TableHeader;
            const bool isTotals = line.kind == Line::Totals;
            const Face face = isHeader || isTotals ? Face::Bold : Face::Body;
            const QStringList cells = m_cells.cells(line.cells);
            const int columns = std::min(int(cells.size()), int(layout.widths.size()));
            double x = 0;
            for (int c = 0; c < columns; ++c) {
                // A totals label spans the columns up to its first value, and keeps to the left.
                const int last = isTotals && c == 0 ? std::clamp(line.mergeTo, 0, columns - 1) : c;
                double width = 0;
                for (int k = c; k <= last; ++k)
                    width += layout.widths[size_t(k)] * bodyWidth;
                const Qt::Alignment align = isTotals && c == 0 ? Qt::AlignLeft : alignmentOf(layout.aligns[size_t(c)]);
                const QString& cell = cells[c];
                const double left = x + kCellPadding;
                const double inner = width - 2 * kCellPadding;
                x += width;
                c = last;
                // Only a cell that does not fit is broken into lines; the row's other cells have one.
                if (line.wraps && FaceMetrics::of(face).width(cell) > inner * 0.95)
                    text(face, cell, m_wrapCache->wrap(face, cell, inner), left, y + kCellPadding, inner, align);
                else
                    text(face, cell, {cell}, left, y + kCellPadding, inner, align);
            }
            if (isHeader || isTotals) {
                const double ry = isHeader ? y + line.height / kSafety - 0.5 : y + 0.5;
                onRule(QLineF(0, ry, bodyWidth, ry));
            }
        } else if (!line.text.isEmpty()) {
            const bool heading = line.kind == Line::GroupHeader || line.kind == Line::SectionTitle;
            const Face face = line.kind == Line::Text || line.kind == Line::Blank ? Face::Body : Face::Bold;
            const double indent = line.level * 12;
            text(face, line.text, m_wrapCache->wrap(face, line.text, bodyWidth - indent), indent, y + (heading ? 3 : 2),
                 bodyWidth - indent, Qt::AlignLeft);
        }
        y += line.height;
    }
}

std::vector<ReportPage::DrawnText> ReportPage::drawnTexts() const
{
    std::vector<DrawnText> out;
    m_document->visitPage(
        m_index, [&out](const ReportDocument::PageText& t) { out.push_back({t.text, t.lines}); }, [](const QLineF&) {});
    return out;
}

void ReportDocument::drawPage(QPainter* painter, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    ++m_composed;
    const double bodyWidth = m_pageSize.width() - 2 * m_margin;
    painter->save();
    painter->translate(m_margin, m_margin);
    painter->setPen(Qt::black);
    PageWriter writer(painter);
    visitPage(
        index,
        [&writer](const PageText& t) { writer.lines(Face(t.face), t.lines, t.left, t.top, t.width, t.align); },
        [painter](const QLineF& rule) { painter->drawLine(rule); });

    // In page units, so the footer keeps its size on a device of any resolution.
    QFont footerFont(QStringLiteral("Arial"));
    footerFont.setPixelSize(11);
    painter->setFont(footerFont);
    const QRectF footer(0, m_pageSize.height() - 2 * m_margin - 14, bodyWidth, 14);
    painter->drawText(footer, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Printed: ") + printedOn());
    painter->drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                      QStringLiteral("Page %1 of %2").arg(index + 1).arg(pageCount()));
    painter->restore();
}

QString ReportDocument::printedOn() const
{
    return m_printedAt.toString(DateText::kPrintedOnFormat);
}

QString ReportDocument::plainText() const
{
    QStringList pages;
    for (int i = 0; i < pageCount(); ++i)
        pages << page(i)->toPlainText();
    return pages.join(QLatin1Char('\n'));
}

bool ReportDocument::paintAll(QPagedPaintDevice* device, const PageProgress& progress) const
{
    QPainter painter;
    if (!painter.begin(device))
        throw ReportError(QStringLiteral("The printer could not be started."));
    // Pages are laid out at 96 dots per inch on Letter paper; the device may have any resolution,
    // and paper of its own. On paper smaller than the page, the whole page is made smaller, its
    // margins with it, so no line or figure falls off the sheet; it stands in the middle of the
    // sheet's width, and is never made larger.
    const double sx = device->logicalDpiX() / kDpi;
    const double sy = device->logicalDpiY() / kDpi;
    const double fit = std::min({1.0, device->width() / (m_pageSize.width() * sx),
                                 device->height() / (m_pageSize.height() * sy)});
    const double left = std::max(0.0, (device->width() - m_pageSize.width() * sx * fit) / 2);
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0 && !device->newPage())
            throw ReportError(QStringLiteral("The printer refused a new page."));
        painter.save();
        painter.translate(left, 0);
        painter.scale(sx * fit, sy * fit);
        drawPage(&painter, i);
        painter.restore();
        if (progress && !progress(i + 1, pageCount())) {
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

bool ReportDocument::writePdf(QIODevice& out, const PageProgress& progress) const
{
    return writePdf(out, QSizeF(), progress);
}

bool ReportDocument::writePdf(QIODevice& out, const QSizeF& paperMm, const PageProgress& progress) const
{
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("Corvanta"));
    writer.setTitle(m_title);
    writer.setResolution(300);
    writer.setPageSize(paperMm.isEmpty() ? QPageSize(QPageSize::Letter)
                                         : QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    writer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return paintAll(&writer, progress);
}

bool ReportDocument::writePdf(const QString& path, const PageProgress& progress) const
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    return !PdfFile::save(
                file.absolutePath(), [&name](int) { return name; }, PdfFile::Naming::Replace, 0666,
                [&](QIODevice& out) { return writePdf(out, progress); })
                .isEmpty();
}
