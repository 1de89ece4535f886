#pragma once
#include "base/Forms.h"
#include "base/Money.h"
#include "charging/ChargeEntry.h"
#include "charging/ChargingStore.h"
#include "charging/ChargingWindow.h"

#include <QString>
#include <QWidget>
#include <vector>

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
class frmCharge : public ChargingWindow, public FormInstance<frmCharge>
{
    Q_OBJECT
public:
    frmCharge();

    static constexpr Forms::ChildFrame kFrame{.maximised = true, .fixed = true, .closeBox = false};

    // Command1(3) lists the charges posted.
    static constexpr int ListOfCharges = List;

    // The patient charged, as the opener hands it over: the entry grid's one opened patient, so a
    // click in a patient list elsewhere never moves the window's lines, prices, slip or postings to
    // another patient. The opener never hands another admission over while lines are typed (it
    // brings the window forward with a word instead); handed one, the window starts its grid again.
    void setPatient(const ChargePatient& patient);
    QString PatientName() const { return patient().Name; }
    QString PatientIDNum() const { return patient().IDNum; }
    QString PatientHospNum() const { return patient().HospNum; }

    QPushButton* cmdCDF;
    QTimer* tmrCDF;

    // Each activation: the list of posted charges again, then the fund gate: the "CDF" button
    // blinks while a fund company carries the admission, and a fund left at 0 refuses entry.
    void Form_Activate() override;
    void tmrCDF_Timer();
    // The fund's balance figures in their dialog.
    void cmdCDF_Click();
    void Command1_Click(int index) override;
    // Loads the list of posted charges of the patient.
    void Get_Charges();

    // The option buttons: 0 re-prints the current line's slip, any other cancels the line.
    void cmdOption_Click(int index) override;
    // Cancels the current line of the list with every reversal it needs, after the user's Yes; a
    // line of a cash assessment is revoked instead. The list is loaded again afterwards.
    void Cancel_Charges();
    // Prints the current line's slip again: the fund slip while the fund prepared its lines, else
    // the discount slip with the discount of the slip's lines.
    void Reprint_ChargeSlip();
    bool CheckDepartment(const QString& code) const;
    bool Check_LocationID(const QString& code);

    // What one Save carries from its first complete line to its slip.
    using SaveRun = ChargeSlipRun;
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
    bool Print_ChargeSlip(const QString& slipNum, clsPDAF& fund);

signals:
    // A load of the list ran (tests wait for it).
    void chargesListed();
    // A Save ran to its end under this slip number.
    void saved(const QString& slipNum);

private:
    // After the commit: the slip, or a box saying the charges are posted and what failed.
    void Print_NewSlip(SaveRun& run);
    // The room of the admission charged, as the patient index holds it while it holds this one.
    QString admissionRoom() const;
    QString listText(int col) const;

    void mshflexList_DblClick() override { Cancel_Charges(); }
    void unloadWindow() override { Unload(); }
};
