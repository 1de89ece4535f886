#pragma once
#include "base/Forms.h"

#include <QWidget>
#include <vector>

class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class MSHFlexGrid;

// "Inquiry of Charges": the charges the unit posted for one past registration, with the patient's
// name and registration in header labels that the previous patients list fills.
class frmInquireCharges : public QWidget, public FormInstance<frmInquireCharges>
{
    Q_OBJECT
public:
    frmInquireCharges();

    QGroupBox* fraName;
    QGroupBox* fraHospital;
    QGroupBox* fraList;
    // 0 to 5 the fixed captions, 6 to 14 the patient's and registration's values.
    std::vector<QLabel*> lblName;
    std::vector<QDateTimeEdit*> dtpChargeDate;
    std::vector<QRadioButton*> optType;
    MSHFlexGrid* mshflexList;
    QLineEdit* txtMessage;
    std::vector<QPushButton*> cmdOption;
    QPushButton* cmdCancel;

    void cmdOption_Click(int index);
    // Picks a past registration in the previous patients list and loads its charges.
    void Search_HemoPatient();
    // Loads the charges of the registration in the header.
    void Get_Charges();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint m_place;
};
