#pragma once
#include "base/Forms.h"
#include "base/Twips.h"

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

    // A fixed frame that stays at the workspace's top left, 100 twips down.
    static constexpr Forms::ChildFrame kFrame{.fixed = true, .keepAt = QPoint(0, twips(100))};

    // The header labels: the fixed captions, then the patient's and the registration's values.
    struct NameLabel
    {
        enum : int {
            FirstCaption = 0,
            LastName = 6,
            FirstName = 7,
            MiddleName = 8,
            RoomNo = 9,
            Station = 10,
            AccountNo = 11,
            HospNum = 12,
            AdmissionNum = 13,
            HemoNum = 14,
            Count = 15,
        };
    };

    QGroupBox* fraName;
    QGroupBox* fraHospital;
    QGroupBox* fraList;
    std::vector<QLabel*> lblName;   // by NameLabel
    std::vector<QDateTimeEdit*> dtpChargeDate;
    std::vector<QRadioButton*> optType;
    MSHFlexGrid* mshflexList;
    QLineEdit* txtMessage;
    std::vector<QPushButton*> cmdOption;
    QPushButton* cmdCancel;

    void cmdOption_Click(int index);
    // Loads the charges of the registration in the header.
    void Get_Charges();
};
