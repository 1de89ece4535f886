#pragma once
#include "base/Forms.h"
#include "base/Twips.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <vector>

class DatePicker;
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

    // The list of previous patients that picks a past registration into the header, registered up
    // to `lastDay`: it writes the header itself and says whether a registration was picked (a
    // double-click). The patient lists install it (installPreviousPatientPicker).
    using PreviousPatientPicker = std::function<bool(QWidget* parent, const QDate& lastDay)>;
    static void setPreviousPatientPicker(PreviousPatientPicker pick);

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
    std::vector<DatePicker*> dtpChargeDate;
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
    // Cancels the current line (a charge, after the user's Yes) or revokes it (a line of a cash
    // assessment), each in one transaction; a paid line is refused.
    void cmdCancel_Click();
    // Prints the current line's slip again: the assessment slip for a line of a cash assessment,
    // else the charge slip with the discount of the slip's lines.
    void Reprint_Charges();

    // What the picker left of the patient whose registration the header shows, kept when its
    // double-click completed the header: the cancel and the slips use it, whatever another list
    // makes current afterwards.
    struct ShownPatient
    {
        QString type;   // "I" in-patient, else out-patient
        QString age;
        QString sex;
        QString accountName;
    };
    const ShownPatient& shownPatient() const { return m_shown; }

signals:
    // A load of the list ran.
    void chargesListed();

private:
    QString ageOnSlipDay(const QString& hospNum, const QDateTime& posted) const;
    QString header(int label) const;
    // Empties the list: no registration is shown.
    void Clear_Charges();

    ShownPatient m_shown;
};
