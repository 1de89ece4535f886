#pragma once
// What the result tabs share beyond the list mechanism (common/DataList.h): every result list fills
// by DataList::Fill::FirstIntoBlankRow, its column 0 one twip and each column's width beside it.
#include "common/DataList.h"

#include <QString>

class MSHFlexGrid;

// A result tab's list of the given columns.
DataList resultList(std::vector<DataList::Column> columns);

// The list of the departments whose results a doctor reads (radiology, nuclear medicine,
// pulmonary): the key, exam, dates, the doctor's three names and the interpretation, under one
// header. The departments name their key field differently; a list without the middle name leaves
// its column empty.
DataList readingResultList(const char* keyField, bool middleName = true);
struct ReadingCol
{
    enum : int { TransNo = 1, ExamName, TransDate, ResultDate, LastName, FirstName, MiddleName, Interpretation };
};

// A grid that holds nothing to act on: the header row and one data row, its current row's key
// cell empty.
bool resultGridEmpty(const MSHFlexGrid& grid);

// The reading doctor as the detail boxes show one: last name, " , ", first name, " ", middle name,
// from three consecutive cells of a row.
QString resultDoctorText(const MSHFlexGrid& grid, int row, int lastNameCol);
