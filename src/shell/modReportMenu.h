#pragma once
#include <QString>

// The report items of the main window's menus, dispatched by the item's name ("mnuCensus",
// "HemoFirstShift", "mnuQuarterly", ...). The main window enables an item only when it is handled.
bool ReportMenuHandles(const QString& itemName);
void ReportMenu_Click(const QString& itemName);
