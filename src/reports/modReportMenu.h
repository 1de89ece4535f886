#pragma once
#include <QDate>
#include <QString>

// The report items of the main window's menus, dispatched by the item's name ("mnuCensus",
// "HemoFirstShift", "mnuQuarterly", ...). The main window enables an item only when it is handled.
bool ReportMenuHandles(const QString& itemName);
void ReportMenu_Click(const QString& itemName);
// The report file an item prints, as it is appended to the program's folder ("" for none).
QString ReportMenuFile(const QString& itemName);

// The workstation's date, whose year the quarter reports print.
QDate WorkstationToday();
