#pragma once
// The report runtime: a report file is a small JSON document of our own that says what a printed
// report shows and where its rows come from.
//
//   {
//     "title": "CENSUS REPORT",                 caption line under the hospital name
//     "hospitalName": "",                        the text the program fills with the hospital's name
//     "orientation": "portrait" | "landscape",
//     "header": ["From {DateFrom} to {DateTo}"], lines under the title; {Name} is a parameter's value,
//                                                or else the field of that name of the first row
//     "footer": ["Prepared by: {PreparedBy}"],   lines after the last row, named the same way
//     "parameters": ["DateFrom", "DateTo", ...], the parameter fields, in the order values are given
//     "data": { "procedure": "REPORTS..sp_X", "arguments": ["@DateFrom", "@DateTo", "1"] }
//          or { "statement": "SELECT ... WHERE x = @DateFrom" },
//                                                "@Name" is a parameter, anything else a literal
//     "groups": [ { "field": "RegDay", "caption": "Date: {RegDay}", "format": "date" } ],  outermost first
//     "columns": [ { "field": "HemoNum", "caption": "Hemo #", "width": 10,   a share of the page;
//                                                a column narrower than its widest word widens
//                    "align": "left|right|center", "format": "text|money|date|datetime|time|month" } ],
//     "totals": [ { "function": "count|sum|distinct", "field": "Amount", "caption": "Total" } ],
//     "noRows": "No registration in this period.",
//     "subreports": [ { "name": "Labs", "title": "...", "parameters": [...], "data": {...},
//                       "groups": [...], "columns": [...], "totals": [...] } ]
//   }
//
// Totals print at the foot of every group and once for the whole report.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <stdexcept>
#include <vector>

class Connection;
class ReportDocument;

// A failure of the runtime: its text is the description shown to the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    QString Description() const { return m_description; }

private:
    QString m_description;
};

struct ReportColumn
{
    QString field;
    QString caption;
    double width = 10;
    QString align = QStringLiteral("left");
    QString format = QStringLiteral("text");
};

struct ReportGroup
{
    QString field;
    QString caption;  // "{field}" when the file gives none
    QString format;   // as a column's; a column's own when empty
};

struct ReportTotal
{
    QString function;  // count, sum, distinct
    QString field;
    QString caption;
};

struct ReportDataSource
{
    QString procedure;
    QString statement;
    QStringList arguments;
    bool isEmpty() const { return procedure.isEmpty() && statement.isEmpty(); }
};

// The part of a report that a subreport repeats: its own fields, rows and layout.
struct ReportSection
{
    QString name;
    QString title;
    QStringList parameters;
    ReportDataSource data;
    std::vector<ReportGroup> groups;
    std::vector<ReportColumn> columns;
    std::vector<ReportTotal> totals;
    QString noRows;
};

struct ReportDefinition : ReportSection
{
    QString hospitalName;
    bool landscape = false;
    QStringList header;
    QStringList footer;
    std::vector<ReportSection> subreports;

    // Reads a report file; a missing or unreadable file, or one that is not a report, is a ReportError.
    static ReportDefinition load(const QString& path);
    static ReportDefinition parse(const QByteArray& text, const QString& fileName);
};

// The log-on of one data source ("table") of a report.
struct ReportLogOn
{
    QString server;
    QString database;
    QString user;
    QString password;
    bool given = false;
};

// A report section opened for one print: its definition and the values given to its fields.
class ReportSectionValues
{
public:
    explicit ReportSectionValues(const ReportSection* section) : m_section(section) {}

    const ReportSection& section() const { return *m_section; }
    int ParameterFieldCount() const { return int(m_section->parameters.size()); }
    // Field i's current value; a field that got none is null.
    QVariant currentValue(int field) const;
    bool hasValue(int field) const;
    void AddCurrentValue(int field, const QVariant& value);
    // The parameter fields filled from `values` in order; surplus values are ignored.
    void addValues(const QVariantList& values);

    // One table per data source: a section without one has none.
    int TableCount() const { return m_section->data.isEmpty() ? 0 : 1; }
    void SetLogOnInfo(int table, const QString& server, const QString& database, const QString& user,
                      const QString& password);
    const ReportLogOn& logOn() const { return m_logOn; }

    // Text with every {Name} replaced by that field's value, an amount (Money) written as the
    // program writes amounts (unknown names stay as written).
    QString substitute(const QString& text) const;

private:
    const ReportSection* m_section;
    std::vector<QVariant> m_values;
    std::vector<bool> m_given;
    ReportLogOn m_logOn;
};

// An opened report file: the stand-in for the runtime's report object.
class ReportFile
{
public:
    // Opens the file at `path` ("\" in it is taken as a folder separator). Raises ReportError.
    static std::shared_ptr<ReportFile> OpenReport(const QString& path);

    const QString& path() const { return m_path; }
    const ReportDefinition& definition() const { return *m_definition; }

    // The text the program fills with the hospital's name.
    QString HospitalNameText() const { return m_hospitalName; }
    void setHospitalNameText(const QString& text) { m_hospitalName = text; }

    ReportSectionValues& main() { return m_main; }
    const ReportSectionValues& main() const { return m_main; }

    // Opens a subreport by name (case-insensitive); it stays part of this report. Raises ReportError.
    ReportSectionValues& OpenSubreport(const QString& name);
    const ReportSectionValues* subreport(const QString& name) const;

    // Reads every data source on `connection` and lays the report out in pages. Raises ReportError
    // (and DbError from the server).
    std::shared_ptr<ReportDocument> run(Connection& connection) const;

private:
    ReportFile(const QString& path, std::shared_ptr<const ReportDefinition> definition);

    QString m_path;
    std::shared_ptr<const ReportDefinition> m_definition;
    QString m_hospitalName;
    ReportSectionValues m_main;
    std::vector<std::unique_ptr<ReportSectionValues>> m_subreports;
};
