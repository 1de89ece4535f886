/*
 * Shows a small modal dialog that names an admission and the requesting user, and records the call
 * and the component's release for tests.
 */
#include "platform/components/ComponentSeam.h"
#include "platform/components/clsTissueExamRequest.h"
#include "base/Controls.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "base/Twips.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

clsTissueExamRequest::clsTissueExamRequest() = default;
clsTissueExamRequest::~clsTissueExamRequest() { ComponentSeam::record(QStringLiteral("release clsTissueExamRequest")); }

void clsTissueExamRequest::showform(const QString& admissionNumber, bool flag, const QString& requestedBy)
{
    // The three values are joined by bars, so admission 1234 asked for by NURSE1 with the flag set
    // ends in "1234|True|NURSE1". The flag goes into this text and not into the dialog.
    ComponentSeam::record(QStringLiteral("clsTissueExamRequest.showform ") + admissionNumber + QLatin1Char('|') +
                          (flag ? QStringLiteral("True") : QStringLiteral("False")) + QLatin1Char('|') + requestedBy);
    // The histopathology section's own request entry stands outside this program; its dialog here
    // names the admission and the requesting user.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmTissueExamRequest"));
    dialog.setWindowTitle(QStringLiteral("Histopathology Request"));
    dialog.setFixedSize(twipsSize(4800, 1800));
    ControlBuilder b(&dialog);
    b.label(QStringLiteral("lblAdmission"), QStringLiteral("Adm. #: ") + admissionNumber, 240, 240, 4300, 285);
    b.label(QStringLiteral("lblRequestedBy"), QStringLiteral("Requested by: ") + requestedBy, 240, 600, 4300, 285);
    // 3360 + 1200 leaves 240 of the width of 4800, the same margin the labels keep on the left.
    QPushButton* close = b.button(QStringLiteral("cmdClose"), QStringLiteral("Close"), 3360, 1140, 1200, 405);
    // Closing hands nothing back: the dialog's result is not read.
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    Forms::setTitleBar(&dialog);
    ShowModal(&dialog);
}
