#pragma once
#include "base/Forms.h"
#include "base/Money.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class ChargeEntry;
class clsPDAF;
class MSHFlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Post Charges": the unit's charges for the charge patient of the record window, typed into the
// entry grid one line per item and posted under one charge slip; the lines already posted below.
// The record window's "Post Charges" fills its legend, caption and patient before showing it.
class frmCharge : public QWidget, public FormInstance<frmCharge>
{
    Q_OBJECT
public:
    frmCharge();

    static constexpr Forms::ChildFrame kFrame{.maximised = true, .fixed = true, .closeBox = false};

    // The buttons of Command1, by index.
    enum Command : int { Save, Ignore, Exit, ListOfCharges, Delete, CommandCount };

    // The patient charged, as the opener hands it over. The window keeps what it knows of the
    // patient from that moment (type, age, sex, account, class, room class, discount, the record's
    // room and doctor), so a click in a patient list elsewhere never moves its lines, slip or
    // prices to another patient. Handed another admission, it drops the lines typed for the first.
    QString PatientName() const { return m_patientName; }
    void setPatientName(const QString& name) { m_patientName = name; }
    QString PatientIDNum() const { return m_patientIDNum; }
    void setPatientIDNum(const QString& idNum);
    QString PatientHospNum() const { return m_patientHospNum; }
    void setPatientHospNum(const QString& hospNum);

    // What the window holds of the patient it was opened for.
    struct OpenedPatient
    {
        QString type;          // "I" in-patient, else out-patient
        QString age;
        QString sex;
        QString accountNum;
        QString accountName;
        QString classText;
        QString roomClass;
        QString room;          // the record's room box when the window was opened
        QString doctor;        // the record's admitting doctor
        QString discountName;
        QString discountType;
        bool discountApplies() const;
        QString typeLetter() const;   // "I", else "O"
    };
    const OpenedPatient& patient() const { return m_patient; }

    QGroupBox* fraCharges;
    MSHFlexGrid* mshflexEntry;
    QLineEdit* txtEntry;
    QGroupBox* fraMessage;
    QLabel* lblMessage;
    QGroupBox* fraDept;
    std::vector<QLabel*> lblDepartment;   // nine
    QLabel* lblDeptCode;                   // hidden: the unit's department code
    std::vector<QPushButton*> Command1;    // by Command
    std::vector<QPushButton*> cmdOption;   // 0 "Re-print ChargeSlip", 1 "Cancel Charges"
    QPushButton* cmdCDF;
    QTimer* tmrCDF;
    QGroupBox* fraList;
    MSHFlexGrid* mshflexList;
    QLineEdit* txtMessage;
    QLabel* lblNote;

    ChargeEntry& entry() { return *m_entry; }

    // The window's load: a fresh entry grid, no slip number taken yet.
    void Form_Load();
    // Each activation: the list of posted charges again, then the fund gate: the "CDF" button
    // blinks while a fund company carries the admission, and a fund left at 0 refuses entry.
    void Form_Activate();
    void tmrCDF_Timer();
    // The fund's balance figures in their dialog.
    void cmdCDF_Click();
    void Command1_Click(int index);
    // Loads the list of posted charges of the patient.
    void Get_Charges();

    // The option buttons: 0 re-prints the current line's slip, any other cancels the line.
    void cmdOption_Click(int index);
    // Cancels the current line of the list with every reversal it needs, after the user's Yes; a
    // line of a cash assessment is revoked instead. The list is loaded again afterwards.
    void Cancel_Charges();
    // Prints the current line's slip again: the fund slip while the fund prepared its lines, else
    // the discount slip with the discount of the slip's lines.
    void Reprint_ChargeSlip();
    // Whether the cashier holds an assessment record for the slip.
    bool Check_CashAsess(const QString& slipNum);

    bool CheckDepartment(const QString& code) const;
    bool Check_LocationID(const QString& code);

    // What one Save carries from its first complete line to its slip.
    struct SaveRun
    {
        QString slipNum;
        Money unstockedNet;
        Money unstockedDiscount;
        Money slipDiscount;
        std::unique_ptr<clsPDAF> fund;
        SaveRun();
        ~SaveRun();
    };
    // The posting of a Save: the slip number, every complete line with its fund payments, and the
    // discount summary, in one transaction. Raises DbError; nothing of it then stays.
    void Post_Slip(SaveRun& run);

    // Save: every complete line posted under one new charge slip in one transaction, then the
    // window reset and the slip printed. A drug or supply without a location is refused before
    // anything is posted; a failure posts nothing and keeps the lines for another Save.
    void Save_Charges();
    // The slip printed after a Save: the fund slip while a fund company carries the admission and
    // its balance is not 0, the discount slip otherwise. False when the report could not be shown
    // (it said why); raises DbError.
    bool Print_ChargeSlip(const QString& slipNum, Money discountTotal, clsPDAF& fund);

signals:
    // A load of the list ran (tests wait for it).
    void chargesListed();
    // A Save ran to its end under this slip number.
    void saved(const QString& slipNum);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Ignore_Lines();
    void Hold_Patient();
    QString Take_ChargeSlip();
    void Post_Row(int row, SaveRun& run);
    // After the commit: the slip, or a box saying the charges are posted and what failed.
    void Print_NewSlip(SaveRun& run);
    // The room of the admission charged, as the patient index holds it while it holds this one.
    QString admissionRoom() const;
    QString listText(int col) const;

    ChargeEntry* m_entry = nullptr;
    QString m_patientName;
    QString m_patientIDNum;
    QString m_patientHospNum;
    OpenedPatient m_patient;
    bool m_followsFrame = false;
};
