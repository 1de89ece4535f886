/*
 * Turns a JSON report file into a definition, gathers the parameter values and logon a program
 * gives for the main report and its subreports, then queries the server and hands the rows to
 * ReportDocument to be laid out. Opened reports share cached, const definitions; what differs from
 * one use to the next is kept per section in ReportSectionValues, which points into the
 * definition. Values and logons therefore go in between OpenReport and run, and a section that has
 * both data and tables must be logged on before run reads it. Bad files, unknown names and wrong
 * indexes are raised as ReportError.
 */
#include "platform/reports/ReportFile.h"

#include "platform/reports/ReportDocument.h"
#include "platform/server/Connection.h"
#include "base/DbError.h"
#include "base/Money.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sys/stat.h>
#include <time.h>

namespace {

// Accepts one string or an array, so "header": "A" and "header": ["A"] give the same list. An
// element that is not a string becomes an empty text instead of being dropped, which keeps later
// elements at their positions; parameters are addressed by position.
QStringList stringList(const QJsonValue& value)
{
    QStringList out;
    if (value.isString())
        out << value.toString();
    for (const QJsonValue& v : value.toArray())
        out << v.toString();
    return out;
}

// Reads what the main report and a subreport have in common; parse calls it for both. A missing
// key takes a default, and the checks throw with the file's name, so a section that is returned
// has a field in every group and column.
ReportSection parseSection(const QJsonObject& o, const QString& fileName)
{
    ReportSection s;
    s.name = o.value(QStringLiteral("name")).toString();
    s.title = o.value(QStringLiteral("title")).toString();
    s.parameters = stringList(o.value(QStringLiteral("parameters")));
    s.noRows = o.value(QStringLiteral("noRows")).toString();
    const QJsonObject data = o.value(QStringLiteral("data")).toObject();
    s.data.procedure = data.value(QStringLiteral("procedure")).toString();
    s.data.statement = data.value(QStringLiteral("statement")).toString();
    s.data.arguments = stringList(data.value(QStringLiteral("arguments")));
    for (const QJsonValue& v : o.value(QStringLiteral("groups")).toArray()) {
        const QJsonObject g = v.toObject();
        ReportGroup group{g.value(QStringLiteral("field")).toString(), g.value(QStringLiteral("caption")).toString(),
                          g.value(QStringLiteral("format")).toString()};
        if (group.field.isEmpty())
            throw ReportError(QStringLiteral("%1: a group names no field").arg(fileName));
        // A group without a caption shows its field's value: the field Ward gets the caption
        // "{Ward}".
        if (group.caption.isEmpty())
            group.caption = QStringLiteral("{%1}").arg(group.field);
        s.groups.push_back(group);
    }
    for (const QJsonValue& v : o.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject c = v.toObject();
        ReportColumn column;
        column.field = c.value(QStringLiteral("field")).toString();
        // The field's name stands in only when the caption is absent or not a string. An empty
        // caption in the file stays empty, so a column can have a blank heading.
        column.caption = c.value(QStringLiteral("caption")).toString(column.field);
        column.width = c.value(QStringLiteral("width")).toDouble(10);
        column.align = c.value(QStringLiteral("align")).toString(QStringLiteral("left"));
        column.format = c.value(QStringLiteral("format")).toString(QStringLiteral("text"));
        // A missing width has already become 10 here, so this catches a width written as zero or
        // less.
        if (column.field.isEmpty() || column.width <= 0)
            throw ReportError(QStringLiteral("%1: a column needs a field and a width").arg(fileName));
        // Amounts go to the right unless the file says otherwise. The test is for the key, not the
        // value, because column.align already holds "left" by default and could not tell a written
        // "left" from a missing one.
        if (column.format == QLatin1String("money") && !c.contains(QStringLiteral("align")))
            column.align = QStringLiteral("right");
        s.columns.push_back(column);
    }
    for (const QJsonValue& v : o.value(QStringLiteral("totals")).toArray()) {
        const QJsonObject t = v.toObject();
        ReportTotal total{t.value(QStringLiteral("function")).toString(QStringLiteral("count")).toLower(),
                          t.value(QStringLiteral("field")).toString(), t.value(QStringLiteral("caption")).toString()};
        if (total.function != QLatin1String("count") && total.function != QLatin1String("sum") &&
            total.function != QLatin1String("distinct"))
            throw ReportError(QStringLiteral("%1: unknown total \"%2\"").arg(fileName, total.function));
        // A count can do without a field; sum and distinct have to know which one they work on.
        if (total.function != QLatin1String("count") && total.field.isEmpty())
            throw ReportError(QStringLiteral("%1: a %2 total names no field").arg(fileName, total.function));
        s.totals.push_back(total);
    }
    if (s.columns.empty() && !s.data.isEmpty())
        throw ReportError(QStringLiteral("%1: a report with data needs columns").arg(fileName));
    return s;
}

// "@Name" marks in a statement become positional marks bound to those fields' values, so a value
// is never pasted into the text. Quoted literals are left alone.
QString bindNamed(const QString& statement, const ReportSectionValues& values, QVariantList& bound)
{
    QString out;
    out.reserve(statement.size());
    // Values are appended to bound in the order their marks appear, because each "?" takes the
    // next one. A name used twice is bound twice. With "a=@Id", the mark at 2 is read up to 5, the
    // text becomes "a=?" and Id's value is appended.
    const QStringList& names = values.section().parameters;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype end = statement.indexOf(QLatin1Char('\''), i + 1);
            // A literal that is never closed runs to the end of the statement. A doubled quote
            // needs no case of its own: 'it''s' is copied as two literals, 'it' and then 's', with
            // nothing between them.
            const qsizetype stop = end < 0 ? statement.size() - 1 : end;
            out += statement.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('@')) {
            qsizetype j = i + 1;
            while (j < statement.size() && (statement[j].isLetterOrNumber() || statement[j] == QLatin1Char('_')))
                ++j;
            const QString name = statement.mid(i + 1, j - i - 1);
            const qsizetype field = names.indexOf(name, 0);
            qsizetype found = field;
            // The exact spelling is tried first, so it wins where two parameters differ only in
            // case.
            if (found < 0)
                for (qsizetype k = 0; k < names.size(); ++k)
                    if (names[k].compare(name, Qt::CaseInsensitive) == 0)
                        found = k;
            if (found < 0)
                throw ReportError(QStringLiteral("The statement names an unknown parameter field @%1").arg(name));
            out += QLatin1Char('?');
            bound << values.currentValue(int(found));
            // The loop's own increment then lands on the first character after the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// An argument starting with "@" stands for the value of the parameter it names, whatever the case;
// the whole rest of the text is taken as the name. Any other argument is passed on as the text it
// is.
QVariant argumentValue(const QString& argument, const ReportSectionValues& values)
{
    if (!argument.startsWith(QLatin1Char('@')))
        return argument;
    const QStringList& names = values.section().parameters;
    for (qsizetype k = 0; k < names.size(); ++k)
        if (names[k].compare(argument.mid(1), Qt::CaseInsensitive) == 0)
            return values.currentValue(int(k));
    throw ReportError(QStringLiteral("The data source names an unknown parameter field %1").arg(argument));
}

Recordset readRows(Connection& connection, const ReportSectionValues& values)
{
    const ReportDataSource& data = values.section().data;
    // A section without a data source still gives a recordset, an empty one, so that run has one
    // recordset for every section.
    if (data.isEmpty())
        return Recordset::fromRows({}, {});
    // Only the given flag is looked at. The rows are read over the connection passed in, not with
    // the server and user stored in the logon.
    if (values.TableCount() > 0 && !values.logOn().given)
        throw ReportError(QStringLiteral("Logon failed: the report's tables were not logged on."));
    QVariantList bound;
    // When a section names both a procedure and a statement, the procedure is used and the
    // statement ignored.
    if (!data.procedure.isEmpty()) {
        for (const QString& a : data.arguments)
            bound << argumentValue(a, values);
        return connection.CallProcedure(data.procedure, bound);
    }
    const QString sql = bindNamed(data.statement, values, bound);
    return connection.OpenRecordset(sql, bound);
}

} // namespace

ReportDefinition ReportDefinition::parse(const QByteArray& text, const QString& fileName)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(text, &error);
    if (json.isNull() || !json.isObject())
        throw ReportError(QStringLiteral("%1 is not a valid report file: %2").arg(fileName, error.errorString()));
    const QJsonObject o = json.object();
    ReportDefinition d;
    // Fills the part a report shares with its subreports; the keys read below belong to the whole
    // report. Subreports go through parseSection alone, so a "subreports" key inside a subreport
    // has no effect.
    static_cast<ReportSection&>(d) = parseSection(o, fileName);
    d.hospitalName = o.value(QStringLiteral("hospitalName")).toString();
    d.landscape = o.value(QStringLiteral("orientation")).toString().compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
    d.header = stringList(o.value(QStringLiteral("header")));
    d.footer = stringList(o.value(QStringLiteral("footer")));
    for (const QJsonValue& v : o.value(QStringLiteral("subreports")).toArray()) {
        ReportSection sub = parseSection(v.toObject(), fileName);
        // OpenSubreport finds a subreport by its name, so one without a name could not be given
        // values.
        if (sub.name.isEmpty())
            throw ReportError(QStringLiteral("%1: a subreport has no name").arg(fileName));
        d.subreports.push_back(sub);
    }
    return d;
}

namespace {

QByteArray readReportFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Asked only after the open failed, to tell a missing file from one that is there but
        // cannot be read.
        if (!file.exists())
            throw ReportError(QStringLiteral("File not found: %1").arg(path));
        throw ReportError(QStringLiteral("Unable to open the report file %1: %2").arg(path, file.errorString()));
    }
    return file.readAll();
}

// What the system says of a file, which changes when its text may have: where it lies, its size,
// and when it and its entry were last written, to the nanosecond the file system keeps.
struct FileStamp
{
    // The size of -1 marks a stamp that could not be taken, since a real file's size is never
    // negative; valid() rests on it.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    static FileStamp of(const QString& path)
    {
        FileStamp s;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return s;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        // The change time moves even when a program sets the modification time back, so a file
        // restored with its old times and the same size still gets a different stamp.
        s.changed = st.st_ctim;
        return s;
    }
    bool valid() const { return size >= 0; }
    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The report files read so far, each with the text it was read from: a slip printed after every
// save is parsed once, and a file whose text has changed is parsed again. The text is read again
// only when the file's stamp has changed since, or when the file had been written (or its times
// set) shortly before it was read: the system keeps a file's times to its clock's tick (a few
// milliseconds), so a file written again in the same tick keeps its stamp, and a stamp that recent
// proves nothing.
std::shared_ptr<const ReportDefinition> definitionAt(const QString& path)
{
    struct Read
    {
        QByteArray text;
        FileStamp stamp;
        bool settled = false;  // written well before it was read: its stamp tells a change
        std::shared_ptr<const ReportDefinition> definition;
    };
    // Shared by every call and kept until the program ends, without a lock, so calls must not
    // overlap. The key is the path as given: two spellings of one file are read and kept
    // separately.
    static QHash<QString, Read> read;
    // Taken before the text is read. If the file is written in between, the older stamp is stored
    // with the newer text and the next call reads again; a stamp taken afterwards could hide that
    // write.
    const FileStamp stamp = FileStamp::of(path);
    auto it = read.find(path);
    if (it != read.end() && it->settled && stamp.valid() && it->stamp == stamp)
        return it->definition;
    QByteArray text = readReportFile(path);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Whole seconds are compared, so the difference must be at least 3: a file changed in second
    // 100 is settled from second 103 on. Until then each call reads the text again, but parses it
    // only if it differs.
    const bool settled = stamp.valid() && now.tv_sec - stamp.changed.tv_sec > 2;
    // The same text under a new stamp, as after a copy or a touch, keeps the parsed definition and
    // only renews the stamp.
    if (it != read.end() && it->text == text) {
        it->stamp = stamp;
        it->settled = settled;
        return it->definition;
    }
    // Parsed before the entry is replaced, so a file that fails to parse leaves the earlier entry
    // as it was. Reports already open keep the old definition through their own shared pointer.
    auto definition = std::make_shared<const ReportDefinition>(ReportDefinition::parse(text, QFileInfo(path).fileName()));
    read.insert(path, {std::move(text), stamp, settled, definition});
    return definition;
}

} // namespace

// Reads and parses the file on every call, without the cache OpenReport goes through.
ReportDefinition ReportDefinition::load(const QString& path)
{
    return parse(readReportFile(path), QFileInfo(path).fileName());
}

// A field that was never given, or an index out of range, yields an invalid QVariant instead of an
// error. m_values stays empty until the first value is added, so its size has to be checked too.
QVariant ReportSectionValues::currentValue(int field) const
{
    return field >= 0 && size_t(field) < m_values.size() ? m_values[size_t(field)] : QVariant();
}

bool ReportSectionValues::hasValue(int field) const
{
    return field >= 0 && size_t(field) < m_given.size() && m_given[size_t(field)];
}

void ReportSectionValues::AddCurrentValue(int field, const QVariant& value)
{
    if (field < 0 || field >= ParameterFieldCount())
        throw ReportError(QStringLiteral("Invalid parameter field index %1").arg(field));
    // Both lists grow together to the full parameter count, so fields can be given in any order
    // and those left out stay marked as not given.
    if (m_values.size() < size_t(ParameterFieldCount())) {
        m_values.resize(size_t(ParameterFieldCount()));
        m_given.resize(size_t(ParameterFieldCount()), false);
    }
    // Only texts, numbers and amounts are values a parameter field takes.
    if (value.isValid() && value.metaType() != QMetaType::fromType<Money>() && !value.canConvert<QString>())
        throw ReportError(QStringLiteral("The parameter field %1 does not take a value of this type")
                              .arg(m_section->parameters[field]));
    m_values[size_t(field)] = value;
    // Set even for an invalid QVariant, so hasValue tells a field given as null from one never
    // given. A second value for a field replaces the first.
    m_given[size_t(field)] = true;
}

// Values go to the parameters by position. Extra values are ignored, and parameters beyond the end
// of the list keep what they had.
void ReportSectionValues::addValues(const QVariantList& values)
{
    for (int i = 0; i < ParameterFieldCount() && i < values.size(); ++i)
        AddCurrentValue(i, values[i]);
}

void ReportSectionValues::SetLogOnInfo(int table, const QString& server, const QString& database,
                                       const QString& user, const QString& password)
{
    if (table < 0 || table >= TableCount())
        throw ReportError(QStringLiteral("Invalid table index %1").arg(table));
    // One logon is held for the whole section, whichever table it was given for; a later call
    // replaces it.
    m_logOn = {server, database, user, password, true};
}

// Puts values in place of "{Name}" marks. The name must match in case, unlike "@Name" in a data
// source. A parameter without a value leaves an empty text, and braces around an unknown name stay
// as they are.
QString ReportSectionValues::substitute(const QString& text) const
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString out = text;
    const QStringList& names = m_section->parameters;
    for (int i = 0; i < names.size(); ++i) {
        const QVariant value = currentValue(i);
        // An amount prints as every amount of a report does ("1,180.00").
        const bool amount = value.metaType() == QMetaType::fromType<Money>();
        const QString shown = amount ? pesoText(value.value<Money>(), PesoForm::Display) : value.toString();
        out.replace(QLatin1Char('{') + names[i] + QLatin1Char('}'), shown);
    }
    return out;
}

// m_hospitalName and m_main are set from m_definition, so it has to be declared before them in the
// class: members are initialised in the order of declaration. m_main keeps a plain pointer into
// the definition, which the shared pointer keeps alive.
ReportFile::ReportFile(const QString& path, std::shared_ptr<const ReportDefinition> definition)
    : m_path(path), m_definition(std::move(definition)), m_hospitalName(m_definition->hospitalName),
      m_main(m_definition.get())
{
}

std::shared_ptr<ReportFile> ReportFile::OpenReport(const QString& path)
{
    QString local = path;
    // Done before the lookup, so a path written with either kind of slash finds the same cache
    // entry.
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return std::shared_ptr<ReportFile>(new ReportFile(local, definitionAt(local)));
}

// Opening a subreport again returns the same object with the values it already has. Each is held
// by its own pointer, so a reference handed out earlier stays good when m_subreports grows.
ReportSectionValues& ReportFile::OpenSubreport(const QString& name)
{
    for (auto& opened : m_subreports)
        if (opened->section().name.compare(name, Qt::CaseInsensitive) == 0)
            return *opened;
    for (const ReportSection& s : m_definition->subreports)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            m_subreports.push_back(std::make_unique<ReportSectionValues>(&s));
            return *m_subreports.back();
        }
    throw ReportError(QStringLiteral("Invalid subreport name: %1").arg(name));
}

// Looks only among the opened subreports and returns null for the others, so run can ask without
// opening any.
const ReportSectionValues* ReportFile::subreport(const QString& name) const
{
    for (const auto& opened : m_subreports)
        if (opened->section().name.compare(name, Qt::CaseInsensitive) == 0)
            return opened.get();
    return nullptr;
}

std::shared_ptr<ReportDocument> ReportFile::run(Connection& connection) const
{
    std::vector<Recordset> rows;
    // The main report's rows come first, so rows[i + 1] belongs to subs[i]; build relies on that
    // order.
    rows.push_back(readRows(connection, m_main));
    // A subreport the program did not open prints with no values; it still runs (and shows its
    // "no rows" text) so the layout of the file is always the same.
    std::vector<std::unique_ptr<ReportSectionValues>> unopened;
    std::vector<const ReportSectionValues*> subs;
    for (const ReportSection& s : m_definition->subreports) {
        const ReportSectionValues* opened = subreport(s.name);
        if (!opened) {
            unopened.push_back(std::make_unique<ReportSectionValues>(&s));
            // readRows refuses a section with tables and no logon, so an unopened subreport
            // borrows the main report's. One the program opened gets no such copy and needs its
            // own SetLogOnInfo call.
            if (unopened.back()->TableCount() > 0)
                unopened.back()->SetLogOnInfo(0, m_main.logOn().server, m_main.logOn().database,
                                              m_main.logOn().user, m_main.logOn().password);
            opened = unopened.back().get();
        }
        subs.push_back(opened);
        rows.push_back(readRows(connection, *opened));
    }
    // Stamped by the clock of the server it read, not the workstation's.
    return ReportDocument::build(*m_definition, m_hospitalName, m_main, subs, rows, connection.statementTime());
}
