/*
 * Builds the print dialog and holds the user's choice for the caller to read. The last entry of
 * the printer box stands for printing into a file, and the rest turns on whether it is the current
 * one: choiceChanged enables either the file row or the copies, and printer and outputFile each
 * answer empty in the other's case. Nothing is printed or written here.
 */
#include "platform/reports/PrinterChoice.h"

#include "base/Forms.h"
#include "base/MsgBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kToFile = QStringLiteral("Print to File (PDF)");
}

PrinterChoice::PrinterChoice(const QStringList& printers, const QString& preferred, const QString& fileName,
                             QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPrint"));
    setWindowTitle(QStringLiteral("Print"));

    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->addItems(printers);
    // Has to stay the last entry: fileChosen knows it by its position, not its text, so a printer
    // of the same name is not mistaken for it.
    cboPrinter->addItem(kToFile);
    // Without the preferred printer the first entry is chosen, which is the file when the list of
    // printers is empty.
    cboPrinter->setCurrentIndex(printers.contains(preferred) ? int(printers.indexOf(preferred)) : 0);

    txtFile = new QLineEdit(fileName, this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setMinimumWidth(320);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    // Return still means Print while this button has the focus; an auto-default button would take
    // the key for itself.
    cmdBrowse->setAutoDefault(false);
    auto* file = new QHBoxLayout;
    file->addWidget(txtFile, 1);
    file->addWidget(cmdBrowse);

    spnCopies = new QSpinBox(this);
    spnCopies->setObjectName(QStringLiteral("spnCopies"));
    // The range also lifts the box's starting value from 0 to 1.
    spnCopies->setRange(1, 999);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Printer:"), cboPrinter);
    // A row of a box and its button takes no buddy of itself: the label is handed the box.
    auto* fileLabel = new QLabel(QStringLiteral("&File:"), this);
    fileLabel->setBuddy(txtFile);
    form->addRow(fileLabel, file);
    form->addRow(QStringLiteral("&Copies:"), spnCopies);

    auto* buttons = new QDialogButtonBox(this);
    cmdPrint = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Leads to the accept below, which can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterChoice::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrinterChoice::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(cboPrinter, &QComboBox::currentIndexChanged, this, &PrinterChoice::choiceChanged);
    connect(cmdBrowse, &QPushButton::clicked, this, &PrinterChoice::cmdBrowse_Click);
    // The index was set before the signal was connected, so the fields are brought into step with
    // it once by hand.
    choiceChanged();
    Forms::setTitleBar(this);
}

bool PrinterChoice::fileChosen() const { return cboPrinter->currentIndex() == cboPrinter->count() - 1; }

QString PrinterChoice::printer() const { return fileChosen() ? QString() : cboPrinter->currentText(); }

QString PrinterChoice::outputFile() const { return fileChosen() ? txtFile->text().trimmed() : QString(); }

// Answers the box's number even with a file chosen, as disabling the box does not reset it.
int PrinterChoice::copies() const { return spnCopies->value(); }

void PrinterChoice::choiceChanged()
{
    // Copies are a printer's: a file holds the report once.
    txtFile->setEnabled(fileChosen());
    cmdBrowse->setEnabled(fileChosen());
    spnCopies->setEnabled(!fileChosen());
}

void PrinterChoice::cmdBrowse_Click()
{
    // Opens in the folder of the path now in the box; a bare file name is taken as lying in the
    // program's current directory.
    QFileDialog dialog(this, QStringLiteral("Print to File"), QFileInfo(txtFile->text()).absolutePath(),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name given there without an extension gets one: "report" comes back as "report.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(txtFile->text());
    // When the user cancels, the path in the box stays as it was.
    if (ShowModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        txtFile->setText(dialog.selectedFiles().first());
}

void PrinterChoice::accept()
{
    // outputFile trims the text, so a name of blanks alone counts as missing too. Returning before
    // the base's accept keeps the dialog open, with the keyboard in the box to fill. With a
    // printer chosen the file box is not looked at.
    if (fileChosen() && outputFile().isEmpty()) {
        MsgBox(QStringLiteral("Type the name of the file to print into."), vbExclamation, AppTitle);
        txtFile->setFocus();
        return;
    }
    QDialog::accept();
}
