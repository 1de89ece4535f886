/*
 * Passes the patient lists' requests on to the main window's widgets through one installed
 * function, which is asked anew at each call so that no widget pointer is kept here. Without a
 * function or a main window the widgets are left alone.
 */
#include "registration/HemoMenuLinks.h"

#include "shared/modGlobals.h"

#include <QMenu>
#include <QPoint>
#include <QProgressBar>

namespace {

std::function<std::optional<MainWindowParts>()>& installedParts()
{
    static std::function<std::optional<MainWindowParts>()> parts;
    return parts;
}

std::optional<MainWindowParts> mainWindow()
{
    // Calling an empty std::function would throw, hence the test first.
    return installedParts() ? installedParts()() : std::nullopt;
}

} // namespace

void installMainWindowParts(std::function<std::optional<MainWindowParts>()> parts)
{
    installedParts() = std::move(parts);
}

QProgressBar* listProgressBar()
{
    const std::optional<MainWindowParts> main = mainWindow();
    return main ? main->ProgressBar1 : nullptr;
}

// With `right` 800 and a bar 200 wide, the bar moves to x 600.
void placeListProgressBar(int right)
{
    if (QProgressBar* bar = listProgressBar())
        bar->move(right - bar->width(), bar->y());
}

void setInquiryMenuEnabled(bool enabled)
{
    // Without the list there is no opened patient to inquire about.
    if (!enabled)
        InquiryPatient = {};
    if (const std::optional<MainWindowParts> main = mainWindow())
        main->mnuInqr->menuAction()->setEnabled(enabled);
}

void popUpLocationMenu(const QPoint& globalPos)
{
    if (const std::optional<MainWindowParts> main = mainWindow())
        main->mnuLocation->exec(globalPos);
}
