#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The print dialog of a report: which printer, how many copies, or a PDF file in the printer's
// place. It offers the printers the print system named at the look just before it and asks the
// print system nothing itself, so that a print server that stops answering while it is open never
// holds the windows: Print only says what the user chose.
class PrinterChoice : public QDialog
{
    Q_OBJECT
public:
    // The printers as the print system listed them; `preferred` is chosen at the start where it is
    // among them. `fileName` is offered when the user chooses a file.
    PrinterChoice(const QStringList& printers, const QString& preferred, const QString& fileName,
                  QWidget* parent = nullptr);

    QComboBox* cboPrinter;   // the printers, then the file
    QLineEdit* txtFile;      // where the PDF goes, with the file chosen
    QPushButton* cmdBrowse;
    QSpinBox* spnCopies;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;

    // The printer chosen; empty when the user chose a file.
    QString printer() const;
    // The file chosen; empty when the user chose a printer.
    QString outputFile() const;
    int copies() const;

    void accept() override;

private:
    bool fileChosen() const;
    void choiceChanged();
    void cmdBrowse_Click();
};
