#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// "Viewing": the balance figures of a patient's fund (CDF), read when the dialog loads.
class frmPDAF : public QDialog
{
    Q_OBJECT
public:
    explicit frmPDAF(QWidget* owner = nullptr);

    // The patient, given before the dialog is shown.
    void setHospNum(const QString& hospNum) { m_hospNum = hospNum; }
    void setIDNum(const QString& idNum) { m_idNum = idNum; }

    QLineEdit* txtHospBill;
    QLineEdit* txtTotalCDF;
    QLineEdit* txtCDFBalance;
    QLineEdit* txtNetHospBill;
    QPushButton* cmdClose;

    // Reads the figures into the four boxes. Raises DbError.
    void Form_Load();

private:
    QString m_hospNum;
    QString m_idNum;
};
