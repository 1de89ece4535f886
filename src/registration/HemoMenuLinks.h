#pragma once
// The main window's parts that the patient lists use: the progress bar on its toolbar, the
// "&Inquiry" menu and the hemo location pop-up menu. Kept together so the lists know the main
// window in one place only; the main window, above the lists, hands them over when it loads.
#include <functional>
#include <optional>

class QMenu;
class QPoint;
class QProgressBar;

struct MainWindowParts
{
    QProgressBar* ProgressBar1 = nullptr;
    QMenu* mnuInqr = nullptr;
    QMenu* mnuLocation = nullptr;
};
// `parts` gives the main window's parts while it is loaded, none otherwise.
void installMainWindowParts(std::function<std::optional<MainWindowParts>()> parts);

// The toolbar's progress bar, or null when the main window is not there.
QProgressBar* listProgressBar();
// Moves the progress bar so that its right edge meets `right` (pixels, in the toolbar).
void placeListProgressBar(int right);
void setInquiryMenuEnabled(bool enabled);
// Shows the "Update Hemo Location" pop-up menu at a screen position; returns when the menu is
// dismissed or the dialog it opened has closed.
void popUpLocationMenu(const QPoint& globalPos);
