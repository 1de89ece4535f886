#pragma once
// The one way a result tab lists its results, for every department and both record windows: a
// list is the grid's header, each column's width beside column 0's, and the field each column
// shows. A tab rebuilds its grid empty (column 0 one twip, a header row and one blank data row),
// then writes the records in the source's order: the first into that blank row, every further one
// into a new last row, so a record without a key (column 1) keeps its row.
#include <QString>
#include <vector>

class MSHFlexGrid;
class Recordset;

struct ResultList
{
    struct Column
    {
        int width;           // twips beside column 0's
        const char* field;   // nullptr: a column this list leaves empty
    };
    QString format;          // the header format string, column 0 blank
    std::vector<Column> columns;   // columns 1 onward
};

// The list of the departments whose results a doctor reads (radiology, nuclear medicine,
// pulmonary): the key, exam, dates, the doctor's three names and the interpretation, under one
// header. The departments name their key field differently; a list without the middle name leaves
// its column empty.
ResultList readingResultList(const char* keyField, bool middleName = true);
struct ReadingCol
{
    enum : int { TransNo = 1, ExamName, TransDate, ResultDate, LastName, FirstName, MiddleName, Interpretation };
};

// Clears the grid and lays it out for the list with two rows, the data row blank.
void rebuildResultGrid(MSHFlexGrid& grid, const ResultList& list);
// Writes every record left in the result set into the grid by the row-fill rule, each value as
// text and a null as empty text, then closes the result set; gives the number of records read.
// A failure while reading passes to the caller; what was written stays.
int fillResultGrid(MSHFlexGrid& grid, Recordset& results, const ResultList& list);
// Rebuilds the grid, fills it, and takes clicks only when something came (the tabs whose empty
// list answers no click).
int loadResultGrid(MSHFlexGrid& grid, Recordset results, const ResultList& list);

// A grid that holds nothing to act on: the header row and one data row, its current row's key
// cell empty.
bool resultGridEmpty(const MSHFlexGrid& grid);

// The reading doctor as the detail boxes show one: last name, " , ", first name, " ", middle name,
// from three consecutive cells of a row.
QString resultDoctorText(const MSHFlexGrid& grid, int row, int lastNameCol);
