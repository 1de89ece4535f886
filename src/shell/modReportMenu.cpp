#include "shell/modReportMenu.h"

// No report item is printed yet: the main window keeps these items disabled.
bool ReportMenuHandles(const QString&)
{
    return false;
}

void ReportMenu_Click(const QString&)
{
}
