#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The program's title, under which most boxes are shown.
inline const QString AppTitle = QStringLiteral("Corvanta");

// Button and icon flags and answers, with the values the program's text uses.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The one place every message box and modal question is shown. The text is always plain text.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = AppTitle);

// Where the window system stamps its keys with its own time (an X display), a box takes no key the
// nurse typed before it appeared, nor one of typing that runs on from those without a pause: the
// first key after a pause answers it (base/ModalKeys.h).

// Shows a modal dialog and returns its result (QDialog::Accepted / Rejected, or what it set). A dialog
// that takes typing takes every key typed at it, in order, also those typed as it came up; a dialog
// of buttons only is kept from keys typed ahead as a box is.
int ShowModal(QDialog* dialog);

// The seam itself: in the program it shows real boxes and runs dialogs; a test installs handlers
// that answer without blocking (see tests/support/MessageScript.h).
namespace MessageSeam {

struct Box
{
    QString title;
    QString text;
    int style = vbOKOnly;
    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
};

using BoxHandler = std::function<int(const Box&)>;
using DialogHandler = std::function<int(QDialog*)>;

void setBoxHandler(BoxHandler handler);
void setDialogHandler(DialogHandler handler);
void reset();
// A dialog shown as the program shows it, whatever handler stands in meanwhile: for a test that works
// the real window.
int showModalAsTheProgramDoes(QDialog* dialog);

} // namespace MessageSeam
