#include "requests/frmPrintRequestForm.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "common/RecordWindow.h"
#include "requests/LabRequestForm.h"
#include "shared/modGlobals.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {
const char kSentToPrinter[] = "Printing of request form is now being sent to the printer. Depending on the speed of "
                              "your printer, it may take a minute or two before the request form is printed.";
} // namespace

frmPrintRequestForm::frmPrintRequestForm()
{
    setObjectName(QStringLiteral("frmPrintRequestForm"));
    setWindowTitle(QStringLiteral("Printing of Request Form"));
    setFixedSize(twipsSize(6240, 3390));

    ControlBuilder b(this);
    const struct
    {
        const char* text;
        int top, height;
    } messages[] = {
        {kSentToPrinter, 120, 660},
        {"If the request form is printed, click OK.", 840, 255},
        {"If the request form did not print, click REPRINT.", 1140, 255},
        {"Make sure that the printer is properly connected to the computer and turn-on before you click the "
         "REPRINT button.", 1500, 660},
    };
    for (int i = 0; i < 4; ++i) {
        const int left = i == 3 ? 840 : 120;
        QLabel* label = b.label(ControlBuilder::arrayName(QStringLiteral("lblMessage"), i),
                                QString::fromLatin1(messages[i].text), left, messages[i].top, 6000 - left,
                                messages[i].height);
        label->setWordWrap(true);
        lblMessage.push_back(label);
    }
    QFont bold = lblMessage[3]->font();
    bold.setBold(true);
    lblMessage[3]->setFont(bold);
    QLabel* picture = b.label(QStringLiteral("Image1"), QString(), 120, 1560, 480, 480);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(twipsSize(480, 480)));

    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {QStringLiteral("OK"), QStringLiteral("REPRINT")}, 1800,
                              2460, 1215, 495, 1455);
    // Enter answers OK unless REPRINT has the focus.
    cmdOption[OK]->setDefault(true);
    onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); });
    // A fixed border without a control box: OK or REPRINT is the way out.
    Forms::setTitleBar(this, {.closeBox = false, .toolWindow = true});
}

void frmPrintRequestForm::ShowFor(RecordWindow& record, bool formSentToPrinter)
{
    frmPrintRequestForm& box = Get();
    box.lblMessage[0]->setText(formSentToPrinter ? QString::fromLatin1(kSentToPrinter)
                                                 : QStringLiteral("The request form was not sent to a printer."));
    if (box.m_record != &record) {
        if (box.m_record)
            disconnect(box.m_record, nullptr, &box, nullptr);
        box.m_record = &record;
        // The box re-prints from the record's header: it goes when the record goes.
        connect(&record, &QObject::destroyed, &box, [] { Unload(); });
    }
    // The box stands over the main window and takes the keyboard from the record: Enter and
    // Escape are its answers.
    if (QWidget* main = record.window(); box.parentWidget() != main)
        box.setParent(main, box.windowFlags());
    const bool opening = !box.isVisible();
    box.show();
    box.raise();
    box.activateWindow();
    if (opening)
        box.cmdOption[OK]->setFocus();
}

void frmPrintRequestForm::reject()
{
    // Escape prints nothing again: the form is taken as printed.
    cmdOption_Click(OK);
}

void frmPrintRequestForm::cmdOption_Click(int index)
{
    if (index == Reprint) {
        const RequestFormOutput output{QStringLiteral("\\LabRequestForm.RPT"),
                                       QStringLiteral("RE-PRINT LABORATORY REQUEST FORM"), false};
        // A failure leaves the box open for another try.
        if (!Reprint_ChargeSlip(m_record ? formPatientOf(*m_record) : RequestFormPatient{},
                                SentRequests.LastReferenceNum, output))
            return;
    }
    Unload();
}
