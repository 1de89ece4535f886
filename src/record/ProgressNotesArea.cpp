#include "record/ProgressNotesArea.h"

#include "record/ClinicalRecordWindow.h"

#include <QPushButton>

ProgressNotesArea::ProgressNotesArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("&Medical Progress Notes"), Selection::Loads)
{
    cmdNotesExit = controls().button(QStringLiteral("cmdNotesExit"), QStringLiteral("Exit"), 13935, 6000, 975, 375);
    connect(cmdNotesExit, &QPushButton::clicked, &window, &ClinicalRecordWindow::exitIfPatientShown);
}
