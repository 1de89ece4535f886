#pragma once
// Where the result tabs reach the two shared result classes: the laboratory's day-by-day layout of
// an admission's results, and the heart station's result reports. The program installs both at
// start-up (installSharedClasses); until it does, the tabular view stays empty and a heart-station
// View shows nothing.
#include <QString>
#include <functional>

class MSHFlexGrid;

namespace ResultViewers {

// Lays out the admission's laboratory results day by day in the grid, clearing it first (the
// first exam's row is row 2, its last, zero-wide column the exam's code). Raises DbError.
using LabTabularLoader = std::function<void(const QString& admissionNumber, MSHFlexGrid& grid)>;
// Opens the heart-station result report of a request, or shows nothing when it has none.
using HeartResultViewer = std::function<void(const QString& requestNumber)>;

void setLabTabularLoader(LabTabularLoader loader);
void setHeartResultViewer(HeartResultViewer viewer);

// Points both at the program's shared instances, clsLabTabFormat::Shared() and
// clsHeartViewer::Shared(), as the main window does at start-up.
void installSharedClasses();

// What the tabs call.
void loadLabTabular(const QString& admissionNumber, MSHFlexGrid& grid);
void viewHeartResult(const QString& requestNumber);

} // namespace ResultViewers
