#include "charging/frmInquireCharges.h"

#include "charging/PostedCharges.h"

#include "base/Controls.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/DateText.h"
#include "registration/frmPreviousPatient.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kGridWidth = 11085;
} // namespace

frmInquireCharges::frmInquireCharges()
{
    setObjectName(QStringLiteral("frmInquireCharges"));
    setWindowTitle(QStringLiteral("Inquiry of Charges"));
    setFixedSize(twips(11565), twips(5640));
    ControlBuilder b(this);

    fraName = b.groupBox(QStringLiteral("fraName"), QStringLiteral("Patient Name"), 120, 60, 6600, 1500);
    fraHospital = b.groupBox(QStringLiteral("fraHospital"), QStringLiteral("Hospital Information"), 6840, 60, 4605, 1500);

    // The fixed captions, then the values, each a sunken label; the registration's numbers stand
    // in the hospital frame.
    const QStringList captions{QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                               QStringLiteral("Room No."), QStringLiteral("Station"), QStringLiteral("Acct. No.")};
    const QRect captionRects[6] = {{120, 300, 1100, 285}, {120, 660, 1100, 285}, {120, 1020, 1100, 285},
                                   {3840, 300, 900, 285}, {3840, 660, 900, 285}, {3840, 1020, 900, 285}};
    const QRect valueRects[9] = {{1260, 270, 2460, 315}, {1260, 630, 2460, 315}, {1260, 990, 2460, 315},
                                 {4800, 270, 1680, 315}, {4800, 630, 1680, 315}, {4800, 990, 1680, 315},
                                 {1500, 270, 2940, 315}, {1500, 630, 2940, 315}, {1500, 990, 2940, 315}};
    for (int i = 0; i < NameLabel::Count; ++i) {
        const bool value = i >= NameLabel::LastName;
        const QRect& at = value ? valueRects[i - NameLabel::LastName] : captionRects[i];
        QLabel* l = b.on(i < NameLabel::HospNum ? fraName : fraHospital)
                        .label(ControlBuilder::arrayName(QStringLiteral("lblName"), i), value ? QString() : captions[i],
                               at.x(), at.y(), at.width(), at.height());
        if (value) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
        }
        lblName.push_back(l);
    }
    ControlBuilder hospital = b.on(fraHospital);
    hospital.label({}, QStringLiteral("Hospital No."), 120, 300, 1320, 285);
    hospital.label({}, QStringLiteral("Admission No."), 120, 660, 1320, 285);
    hospital.label({}, QStringLiteral("Hemo Number"), 120, 1020, 1320, 285);

    b.label({}, QStringLiteral("Date Registered"), 240, 1680, 1320, 285);
    b.label({}, QStringLiteral("Registered Time"), 3360, 1680, 1320, 285);
    for (int i = 0; i < 2; ++i) {
        auto* d = b.add<QDateTimeEdit>(ControlBuilder::arrayName(QStringLiteral("dtpChargeDate"), i), i == 0 ? 1560 : 4680,
                                       1650, 1560, 315);
        d->setDisplayFormat(i == 0 ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("hh:mm:ss AP"));
        d->setReadOnly(true);
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
        dtpChargeDate.push_back(d);
    }
    b.label({}, QStringLiteral("Patient Classification"), 6840, 1680, 1800, 285);
    optType = {b.option(ControlBuilder::arrayName(QStringLiteral("optType"), 0), QStringLiteral("Pay"), 8700, 1665, 1000, 285),
               b.option(ControlBuilder::arrayName(QStringLiteral("optType"), 1), QStringLiteral("Service"), 9780, 1665, 1200, 285)};
    for (QRadioButton* o : optType)
        o->setEnabled(false);

    fraList = b.groupBox(QStringLiteral("fraList"), QStringLiteral("List of Charges Entered"), 120, 2040, 11325, 2880);
    ControlBuilder list = b.on(fraList);
    mshflexList = list.add<MSHFlexGrid>(QStringLiteral("mshflexList"), 120, 240, kGridWidth, 2520);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    txtMessage = list.textBox(QStringLiteral("txtMessage"), 2400, 1200, 6600, 480);
    txtMessage->setText(QStringLiteral("No Charges Entered........"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(formFont(14.25, true));
    txtMessage->hide();

    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {{QStringLiteral("Search Hemo Patient"), 120, 5040, 2280, 450},
                                                            {QStringLiteral("Re-print Charges"), 4920, 5040, 2280, 450},
                                                            {QStringLiteral("Exit"), 9165, 5040, 2280, 450}});
    onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); });
    cmdCancel = b.button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel/Revoke Charges"), 2520, 5040, 2280, 450);
    // Re-print and cancel act on a clicked line.
    cmdOption[1]->setEnabled(false);
    cmdCancel->setEnabled(false);
}

void frmInquireCharges::cmdOption_Click(int index)
{
    if (index == 0)
        Search_HemoPatient();
    else if (index == 2)
        Unload();
}

void frmInquireCharges::Search_HemoPatient()
{
    frmPreviousPatient list(this);
    // Only past registrations: up to the day before the server's date.
    const QDate dayBefore = DateText::parse(Session.ServerDate).date().addDays(-1);
    list.dtpDateRegistered->setMaximumDate(dayBefore);
    list.dtpDateRegistered->setDate(dayBefore);
    ShowModal(&list);
    if (!lblName[13]->text().trimmed().isEmpty() && !lblName[12]->text().trimmed().isEmpty())
        Get_Charges();
}

void frmInquireCharges::Get_Charges()
{
    MSHFlexGrid* g = mshflexList;
    const bool loaded = runGuarded({}, [&] {
        Load_PostedCharges(*g, kGridWidth, lblName[NameLabel::HospNum]->text().trimmed(),
                           lblName[NameLabel::AdmissionNum]->text().trimmed());
    });
    if (!loaded)
        return;
    if (g->Rows() <= 1) {
        g->setRows(2);
        txtMessage->show();
        txtMessage->raise();
        g->setEnabled(false);
        cmdOption[0]->hide();
        cmdOption[1]->hide();
        return;
    }
    txtMessage->hide();
    g->setEnabled(true);
    g->setRow(1);
}
