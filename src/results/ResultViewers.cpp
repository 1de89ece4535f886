/*
 * Keeps two replaceable functions, one for the tabular laboratory view and one for heart reports,
 * and forwards the tabs' calls to whichever is installed.
 */
#include "results/ResultViewers.h"

#include "platform/controls/MSHFlexGrid.h"
#include "results/clsHeartViewer.h"
#include "results/clsLabTabFormat.h"

namespace ResultViewers {
namespace {
LabTabularLoader& labTabular()
{
    // Made at first use, so a setter may run at any point of start-up; it begins as an empty
    // function.
    static LabTabularLoader loader;
    return loader;
}
HeartResultViewer& heartViewer()
{
    static HeartResultViewer viewer;
    return viewer;
}
} // namespace

void setLabTabularLoader(LabTabularLoader loader) { labTabular() = std::move(loader); }
void setHeartResultViewer(HeartResultViewer viewer) { heartViewer() = std::move(viewer); }

void installSharedClasses()
{
    setLabTabularLoader([](const QString& admissionNumber, MSHFlexGrid& grid) {
        clsLabTabFormat& layout = clsLabTabFormat::Shared();
        // Must come before Load_Results, which takes the admission from the shared instance.
        layout.setAdmissionNumber(admissionNumber);
        layout.Load_Results(grid);
    });
    setHeartResultViewer([](const QString& requestNumber) { clsHeartViewer::Shared().ViewHeartResult(requestNumber); });
}

void loadLabTabular(const QString& admissionNumber, MSHFlexGrid& grid)
{
    if (labTabular()) {
        labTabular()(admissionNumber, grid);
        return;
    }
    // Without the layout nothing of an earlier patient may stay on view.
    grid.Clear();
    // Leaves the header and one blank row.
    grid.setRows(2);
}

void viewHeartResult(const QString& requestNumber)
{
    // Calling an empty std::function would throw, so nothing happens until a viewer is set.
    if (heartViewer())
        heartViewer()(requestNumber);
}

} // namespace ResultViewers
