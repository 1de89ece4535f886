#include "base/DateText.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/server/Recordset.h"
#include "shared/ProgramFolder.h"
#include "support/ProgramSession.h"

#include <QDate>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QStringList words(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// The texts of a document that are drawn over more than one line with a word cut in two (the words
// of the lines are not the words of the text), one a line.
std::string brokenTexts(const ReportDocument& doc)
{
    QStringList broken;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportPage::DrawnText& t : doc.page(p)->drawnTexts())
            if (t.lines.size() > 1 && words(t.lines.join(QLatin1Char(' '))) != words(t.text))
                broken << QStringLiteral("\"%1\" drawn as \"%2\"").arg(t.text, t.lines.join(QStringLiteral("|")));
    return broken.join(QLatin1Char('\n')).toStdString();
}

// Every report file of the program's folder, subfolders too.
QStringList reportFiles()
{
    QStringList files;
    QDirIterator it(ProgramFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) == 0)
            files << path;
    }
    files.sort();
    return files;
}

// Over the demo hospital, what the prints of one patient's pages read: the patient at work's
// x-ray staged for its print by the signed-on user, and a ward's request for his next session.
const char* const kStaged = R"sql(
INSERT INTO RADIOLOGY..tbRadioResultPrint (PatientName, HospNum, IDNum, Age, Sex, Status, RoomID, Doctor, Examination,
    Transdate, FileNum, Interpretation, Radiologist, Radiologist2, Remarks, UserID, DatePrinted) VALUES
    ('RAMOS ,FELIPE BAUTISTA', '100109', '710001', '67', 'M', 'MARRIED', 'HEMO/OPD', 'SANTOS, JOSE CRUZ', 'CHEST PA',
     '12/15/2026 07:20:00 AM', 'F-90120', 'Mild cardiomegaly. Lungs are clear.', 'VILLANUEVA, ROBERTO CRUZ',
     'MENDOZA, CARMELITA REYES', 'For comparison with previous films.', 'E-0001', GETDATE());
INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, StationID, RoomID, DoctorID,
    RequestedBy, AccountKind, PatientType, Remarks, Processed, Revoked) VALUES
    ('100109', '710001', datetime(GETDATE(), '+2 days'), GETDATE(), 'MW', 'MW-101', 'D004', '16005', 'Charge', 'O',
     'FOR HD, ELEVATED BUN AND CREATININE', 0, 0);
)sql";

// Values as the program gives them, for the demo hospital's patient at work and its recent days;
// a parameter not named here gets its own name, which only a header line shows.
QVariant valueFor(const QString& parameter)
{
    const QDate today = QDate::currentDate();
    const QString name = parameter.toLower();
    if (name.contains(QLatin1String("from")))
        return DateText::shortDate(today.addDays(-400));
    if (name.contains(QLatin1String("to")) && name.startsWith(QLatin1String("date")))
        return DateText::shortDate(today.addDays(30));
    if (name.startsWith(QLatin1String("month")) && name.endsWith(QLatin1String("to")))
        return DateText::shortDate(today.addDays(30));
    if (name == QLatin1String("year"))
        return QString::number(today.year());
    if (name == QLatin1String("idnum") || name == QLatin1String("ledgeridnum"))
        return QStringLiteral("710001");
    if (name == QLatin1String("hospnum") || name == QLatin1String("ledgerhospnum"))
        return QStringLiteral("100109");
    if (name == QLatin1String("requestnum"))
        return QStringLiteral("000000023");
    if (name == QLatin1String("filenumber"))
        return QStringLiteral("EEG-26-051");
    if (name == QLatin1String("usercode"))
        return QStringLiteral("E-0001");
    return parameter;
}

void giveValues(ReportSectionValues& values)
{
    if (values.TableCount() > 0)
        values.SetLogOnInfo(0, QStringLiteral("s"), QStringLiteral("d"), QStringLiteral("u"), QString());
    for (int i = 0; i < values.ParameterFieldCount(); ++i)
        values.AddCurrentValue(i, valueFor(values.section().parameters[i]));
}

// A row for each section whose every field is empty: the table and its captions print whatever
// data the demo holds.
std::vector<Recordset> emptyRows(const ReportDefinition& definition)
{
    std::vector<Recordset> rows;
    auto rowOf = [](const ReportSection& s) {
        QStringList fields;
        for (const ReportColumn& c : s.columns)
            fields << c.field;
        for (const ReportGroup& g : s.groups)
            fields << g.field;
        for (const ReportTotal& t : s.totals)
            if (!t.field.isEmpty())
                fields << t.field;
        fields.removeDuplicates();
        return Recordset::fromRows(fields, {QVariantList(fields.size(), QString())});
    };
    rows.push_back(rowOf(definition));
    for (const ReportSection& s : definition.subreports)
        rows.push_back(rowOf(s));
    return rows;
}

TEST(ReportWords, NoReportBreaksAWordOfAColumnHeadingOrAField)
{
    ProgramSession session(QString::fromUtf8(kStaged), true);
    const QStringList files = reportFiles();
    ASSERT_GT(files.size(), 40);
    for (const QString& path : files) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        auto file = ReportFile::OpenReport(path);
        giveValues(file->main());
        std::vector<const ReportSectionValues*> subreports;
        for (const ReportSection& s : file->definition().subreports) {
            ReportSectionValues& sub = file->OpenSubreport(s.name);
            giveValues(sub);
            subreports.push_back(&sub);
        }
        // Its captions over a row of nothing, then the demo hospital's own rows.
        const auto captions = ReportDocument::build(file->definition(), QStringLiteral("SAN RAFAEL REGIONAL MEDICAL CENTER"),
                                                    file->main(), subreports, emptyRows(file->definition()),
                                                    QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        EXPECT_EQ(brokenTexts(*captions), "");
        file->setHospitalNameText(QStringLiteral("SAN RAFAEL REGIONAL MEDICAL CENTER"));
        const auto demo = file->run(session.db().connection());
        EXPECT_EQ(brokenTexts(*demo), "");
    }
}

} // namespace
