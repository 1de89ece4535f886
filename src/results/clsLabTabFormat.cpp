#include "results/clsLabTabFormat.h"

#include "base/DateText.h"
#include "base/NumberText.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/VbColor.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QLocale>
#include <cmath>

namespace {

const QString kDayCount = QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol");
const QString kResults = QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues");

struct LabCol
{
    enum : int { Exam, NormalValue, FirstDay };
};

constexpr int kExamWidth = 3500;
constexpr int kNormalValueWidth = 2000;
constexpr int kDayWidth = 800;
constexpr quint32 kResultsBackColor = 0x00C0C0FF;  // light red

QString dayText(const QDate& day)
{
    return day.isValid() ? QLocale::c().toString(day, DateText::kColumnDateFormat) : QString();
}

// Keeps the grid from drawing while it is being filled, also when a read fails halfway.
class RedrawOff
{
public:
    explicit RedrawOff(MSHFlexGrid& grid) : m_grid(grid) { m_grid.setRedraw(false); }
    ~RedrawOff() { m_grid.setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    MSHFlexGrid& m_grid;
};

} // namespace

clsLabTabFormat& clsLabTabFormat::Shared()
{
    if (!LabTabFormat)
        LabTabFormat = new clsLabTabFormat();
    return *LabTabFormat;
}

void clsLabTabFormat::Load_Results(MSHFlexGrid& grid)
{
    const QString idNum = m_admissionNumber.trimmed();
    Connection& db = Db();

    int dayCount = 0;
    QDate startDate;
    Recordset rs = db.CallProcedure(kDayCount, {idNum});
    if (!rs.eof()) {
        dayCount = std::max(0, rs.Fields("maxcol").toInt());
        startDate = DateText::parse(rs.text("StartDate")).date();
        // The server's blank date, which other systems store for "no date", is no first day.
        if (!DateText::isSet(startDate))
            startDate = QDate();
    }
    rs = db.CallProcedure(kResults, {idNum});

    const int codeCol = LabCol::FirstDay + dayCount;
    RedrawOff redrawOff(grid);
    grid.Clear();
    grid.setCols(codeCol + 1);
    grid.setRows(rs.eof() ? 3 : 2);
    grid.setFixedCols(2);
    grid.setColWidth(LabCol::Exam, kExamWidth);
    grid.setColWidth(LabCol::NormalValue, kNormalValueWidth);
    grid.setColWidth(codeCol, 0);

    if (!rs.eof()) {
        for (int col = LabCol::FirstDay; col < codeCol; ++col) {
            grid.setColWidth(col, kDayWidth);
            // Without a first day the columns stay undated, so no result lands in them.
            grid.setTextMatrix(0, col, dayText(startDate.isValid() ? startDate.addDays(col - LabCol::FirstDay) : QDate()));
        }
        grid.setTextMatrix(0, LabCol::Exam, QStringLiteral("             EXAMINATION"));
        grid.setTextMatrix(0, LabCol::NormalValue, QStringLiteral("NORMAL VALUES"));

        // The rows come a section at a time and, within it, an exam at a time. The grid always
        // ends with an empty row, which is where the next heading or exam row goes.
        QString section = rs.text("Section");
        bool headingWritten = false;
        int headingRow = 1;
        QString previousExam;
        bool examRowMade = false;
        for (; !rs.eof(); rs.MoveNext()) {
            const QString rowSection = rs.text("Section");
            if (rowSection.trimmed() != section.trimmed()) {
                section = rowSection;
                grid.setRows(grid.Rows() + 1);
                headingWritten = false;
                // A section's first exam starts its own row even when the section before ended
                // with an exam of the same name: that row would be this section's heading.
                examRowMade = false;
            }
            if (!headingWritten) {
                grid.setTextMatrix(headingRow, LabCol::Exam, rowSection.trimmed());
                ++headingRow;
                headingWritten = true;
            }
            if (grid.Rows() == 2)
                grid.setRows(3);
            grid.setBackColor(vbColor(kResultsBackColor));

            const QString exam = rs.text("Exam");
            const QString resultDay = dayText(DateText::parse(rs.text("Resultdate")).date());
            const QString result = resultFigureText(rs.Fields("result"));
            auto eachDayColumn = [&](auto&& write) {
                if (resultDay.isEmpty())
                    return;
                for (int col = LabCol::FirstDay; col < codeCol; ++col)
                    if (grid.TextMatrix(0, col) == resultDay)
                        write(col);
            };
            if (examRowMade && exam == previousExam) {
                const int row = grid.Rows() - 2;
                grid.setTextMatrix(row, LabCol::Exam, QLatin1Char(' ') + exam);
                grid.setTextMatrix(row, LabCol::NormalValue, rs.text("NormalValue").trimmed());
                eachDayColumn([&](int col) {
                    const QString earlier = grid.TextMatrix(row, col);
                    grid.setTextMatrix(row, col, earlier.isEmpty() ? result : earlier.trimmed() + QStringLiteral(", ") + result);
                });
            } else {
                previousExam = exam;
                examRowMade = true;
                const int row = grid.Rows() - 1;
                grid.setTextMatrix(row, LabCol::Exam, QLatin1Char(' ') + exam);
                grid.setTextMatrix(row, LabCol::NormalValue, rs.text("NormalValue"));
                grid.setTextMatrix(row, codeCol, rs.text("LabExamID"));
                eachDayColumn([&](int col) { grid.setTextMatrix(row, col, result); });
                grid.setRows(grid.Rows() + 1);
                ++headingRow;
            }
        }
        if (grid.Rows() > 2)
            grid.RemoveItem(grid.Rows() - 1);
    }

    // A day on which no exam has a result takes no room.
    for (int col = LabCol::FirstDay; col < grid.Cols(); ++col) {
        bool anyText = false;
        for (int row = 1; row < grid.Rows() && !anyText; ++row)
            anyText = !grid.TextMatrix(row, col).isEmpty();
        if (!anyText)
            grid.setColWidth(col, 0);
    }
    rs.Close();
}
