/*
 * Builds a small fixed-size dialog with four right-aligned, show-only boxes and fills them with
 * one patient's fund figures. The constructor only places controls; Form_Load does the reading
 * through a clsPDAF, which takes the patient's two numbers and the session's department and hands
 * its results back in Output fields. Both patient setters must therefore have run before
 * Form_Load, which uses whatever they last stored.
 */
#include "charging/frmPDAF.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/Twips.h"
#include "charging/ChargeEntry.h"
#include "charging/clsPDAF.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPDAF::frmPDAF(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPDAF"));
    setWindowTitle(QStringLiteral("Viewing"));
    Forms::setTitleBar(this);
    setFixedSize(twipsSize(4905, 3630));
    ControlBuilder b(this);

    QLabel* band = b.label(QStringLiteral("lblTitle"), QStringLiteral("CDF Details"), 0, 0, 4905, 480);
    band->setAlignment(Qt::AlignCenter);
    // A label does not paint its Window colour by itself; without this the palette's dark blue
    // would not show behind the white text.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(palette);
    band->setFont(formFont(12, true, QStringLiteral("Century Gothic")));

    QGroupBox* frame = b.groupBox(QStringLiteral("Frame1"), QString(), 120, 600, 4665, 2040);
    ControlBuilder f = b.on(frame);
    const QStringList captions{QStringLiteral("Cost Center Charges :"), QStringLiteral("Total CDF :"),
                               QStringLiteral("CDF Balance :"), QStringLiteral("Net Hosp. Bill After CDF :")};
    const QStringList names{QStringLiteral("txtHospBill"), QStringLiteral("txtTotalCDF"), QStringLiteral("txtCDFBalance"),
                            QStringLiteral("txtNetHospBill")};
    // Index i ties a caption, an object name and a member together, so the three lists must keep
    // one order. Rows are 420 twips apart: the fourth box starts at 210 + 3 * 420 = 1470 and ends
    // at 1815, inside the 2040-high frame.
    QLineEdit** boxes[] = {&txtHospBill, &txtTotalCDF, &txtCDFBalance, &txtNetHospBill};
    for (int i = 0; i < 4; ++i) {
        QLabel* caption = f.label({}, captions[i], 120, 240 + i * 420, 2280, 315);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setFont(formFont(8.25, false, QStringLiteral("Tahoma")));
        QLineEdit* box = f.textBox(names[i], 2520, 210 + i * 420, 1920, 345);
        setShowOnly(box);
        box->setAlignment(Qt::AlignRight);
        box->setFont(formFont(9, false, QStringLiteral("Arial")));
        *boxes[i] = box;
    }
    cmdClose = b.button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), 3480, 2760, 1305, 435);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // Close.
    cmdClose->setAutoDefault(false);
    // The cancel button: Escape closes the dialog too.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPDAF::Form_Load()
{
    // Emptied before the read, so that a read that raises leaves blank boxes and not the figures
    // of an earlier load.
    for (QLineEdit* box : {txtHospBill, txtTotalCDF, txtCDFBalance, txtNetHospBill})
        box->clear();
    clsPDAF fund;
    fund.HospNum = m_hospNum;
    fund.IDNum = m_idNum;
    fund.DeptID = Session.UnitDeptCode;
    fund.Show_FundBalance();
    txtCDFBalance->setText(ChargeNumber::text(fund.OutputFundBalance));
    txtNetHospBill->setText(ChargeNumber::text(fund.OutputNetBill));
    txtTotalCDF->setText(ChargeNumber::text(fund.OutputTotalFund));
    txtHospBill->setText(ChargeNumber::text(fund.OutputHospBill));
}
