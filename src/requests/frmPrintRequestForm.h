#pragma once
// "Printing of Request Form": the box a send of laboratory requests leaves beside its record
// window after printing the form, to print it again (in a viewer) when it did not come out.
// Modeless; it closes through its buttons (Escape answers OK), or with the record window it was
// shown for.
#include "base/Forms.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class RecordWindow;
class QLabel;
class QPushButton;

class frmPrintRequestForm : public QDialog, public FormInstance<frmPrintRequestForm>
{
    Q_OBJECT

public:
    enum Option : int { OK, Reprint };

    // Shows the box beside the record window, without blocking; a box already open stays the one.
    // Its first line says that the form is on its way to the printer only when it is.
    static void ShowFor(RecordWindow& record, bool formSentToPrinter);

    std::vector<QLabel*> lblMessage;      // lblMessage(0) to lblMessage(3)
    std::vector<QPushButton*> cmdOption;  // "OK", "REPRINT"

    void cmdOption_Click(int index);
    void reject() override;

private:
    friend class FormInstance<frmPrintRequestForm>;
    frmPrintRequestForm();

    QPointer<RecordWindow> m_record;
};
