/*
 * Describes the result lists' columns and reads back the grids filled from them; readingResultList
 * passes its columns through resultList, so both share one fill and width rule.
 */
#include "results/ResultGrid.h"

#include "platform/controls/MSHFlexGrid.h"

DataList resultList(std::vector<DataList::Column> columns)
{
    return {std::move(columns), DataList::Fill::FirstIntoBlankRow, 1, DataList::Widths::BesideBlank};
}

DataList readingResultList(const char* keyField, bool middleName)
{
    // The order must match ReadingCol, which counts from 1 because column 0 is the blank one.
    return resultList({{"<Trans. No ", 1000, keyField},
                       {"<Exam. Name               ", 3000, "EXAM. NAME", DataList::Kind::FreeText},
                       {"<Trans. Date        ", kDateTimeColumnWidth, "TRANS. DATE"},
                       {"<Result Date       ", kDateTimeColumnWidth, "RESULT DATE"},
                       {"<DR. Lastname ", 1500, "DR. LASTNAME", DataList::Kind::FreeText},
                       {"<DR. Firstname ", 1500, "DR. FIRSTNAME", DataList::Kind::FreeText},
                       {"<DR. Middlename ", 1500, middleName ? "Dr. MiddleName" : nullptr, DataList::Kind::FreeText},
                       {"<Interpretation", 1500, "Interpretation", DataList::Kind::FreeText}});
}

bool resultGridEmpty(const MSHFlexGrid& grid)
{
    // Two rows alone prove nothing: a single result also fills just the header and one row, so the
    // key in column 1 decides.
    return grid.Rows() == 2 && grid.TextMatrix(grid.Row(), 1).isEmpty();
}

QString resultDoctorText(const MSHFlexGrid& grid, int row, int lastNameCol)
{
    return grid.TextMatrix(row, lastNameCol) + QStringLiteral(" , ") + grid.TextMatrix(row, lastNameCol + 1) +
           QLatin1Char(' ') + grid.TextMatrix(row, lastNameCol + 2);
}
