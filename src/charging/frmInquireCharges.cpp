#include "charging/frmInquireCharges.h"

#include "platform/controls/MSHFlexGrid.h"
#include "base/Twips.h"
#include "base/DateText.h"
#include "registration/frmPreviousPatient.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {
const QString kListProcedure = QStringLiteral("HEMODIALYSIS..List_All_HemoCharges");
const QString kListFormat = QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #");
constexpr int kGridWidth = 11085;

QLabel* caption(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(rect);
    return l;
}
} // namespace

frmInquireCharges::frmInquireCharges()
{
    setObjectName(QStringLiteral("frmInquireCharges"));
    setWindowTitle(QStringLiteral("Inquiry of Charges"));
    setFixedSize(twips(11565), twips(5640));
    m_place = QPoint(0, twips(100));

    fraName = new QGroupBox(QStringLiteral("Patient Name"), this);
    fraName->setObjectName(QStringLiteral("fraName"));
    fraName->setGeometry(twipsRect(120, 60, 6600, 1500));
    fraHospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    fraHospital->setObjectName(QStringLiteral("fraHospital"));
    fraHospital->setGeometry(twipsRect(6840, 60, 4605, 1500));

    // Captions 0 to 5, then the values 6 to 14, each a sunken plain-text label.
    const QStringList captions{QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                               QStringLiteral("Room No."), QStringLiteral("Station"), QStringLiteral("Acct. No.")};
    const QRect captionRects[6] = {twipsRect(120, 300, 1100, 285), twipsRect(120, 660, 1100, 285),
                                   twipsRect(120, 1020, 1100, 285), twipsRect(3840, 300, 900, 285),
                                   twipsRect(3840, 660, 900, 285), twipsRect(3840, 1020, 900, 285)};
    const QRect valueRects[9] = {twipsRect(1260, 270, 2460, 315), twipsRect(1260, 630, 2460, 315),
                                 twipsRect(1260, 990, 2460, 315), twipsRect(4800, 270, 1680, 315),
                                 twipsRect(4800, 630, 1680, 315), twipsRect(4800, 990, 1680, 315),
                                 twipsRect(1500, 270, 2940, 315), twipsRect(1500, 630, 2940, 315),
                                 twipsRect(1500, 990, 2940, 315)};
    for (int i = 0; i < 15; ++i) {
        QWidget* frame = i < 12 ? static_cast<QWidget*>(fraName) : fraHospital;
        auto* l = new QLabel(frame);
        l->setObjectName(QStringLiteral("lblName(%1)").arg(i));
        l->setTextFormat(Qt::PlainText);
        if (i < 6) {
            l->setText(captions[i]);
            l->setGeometry(captionRects[i]);
        } else {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setGeometry(valueRects[i - 6]);
        }
        lblName.push_back(l);
    }
    caption(fraHospital, QStringLiteral("Hospital No."), twipsRect(120, 300, 1320, 285));
    caption(fraHospital, QStringLiteral("Admission No."), twipsRect(120, 660, 1320, 285));
    caption(fraHospital, QStringLiteral("Hemo Number"), twipsRect(120, 1020, 1320, 285));

    caption(this, QStringLiteral("Date Registered"), twipsRect(240, 1680, 1320, 285));
    caption(this, QStringLiteral("Registered Time"), twipsRect(3360, 1680, 1320, 285));
    for (int i = 0; i < 2; ++i) {
        auto* d = new QDateTimeEdit(this);
        d->setObjectName(QStringLiteral("dtpChargeDate(%1)").arg(i));
        d->setDisplayFormat(i == 0 ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("hh:mm:ss AP"));
        d->setGeometry(i == 0 ? twipsRect(1560, 1650, 1560, 315) : twipsRect(4680, 1650, 1560, 315));
        d->setReadOnly(true);
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
        dtpChargeDate.push_back(d);
    }
    caption(this, QStringLiteral("Patient Classification"), twipsRect(6840, 1680, 1800, 285));
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Pay") : QStringLiteral("Service"), this);
        o->setObjectName(QStringLiteral("optType(%1)").arg(i));
        o->setGeometry(i == 0 ? twipsRect(8700, 1665, 1000, 285) : twipsRect(9780, 1665, 1200, 285));
        o->setEnabled(false);
        optType.push_back(o);
    }

    fraList = new QGroupBox(QStringLiteral("List of Charges Entered"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    fraList->setGeometry(twipsRect(120, 2040, 11325, 2880));
    mshflexList = new MSHFlexGrid(fraList);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    mshflexList->setGeometry(twipsRect(120, 240, kGridWidth, 2520));
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    txtMessage = new QLineEdit(QStringLiteral("No Charges Entered........"), fraList);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(14.25);
    big.setBold(true);
    txtMessage->setFont(big);
    txtMessage->setGeometry(twipsRect(2400, 1200, 6600, 480));
    txtMessage->hide();

    const QStringList buttons{QStringLiteral("Search Hemo Patient"), QStringLiteral("Re-print Charges"), QStringLiteral("Exit")};
    const QRect buttonRects[3] = {twipsRect(120, 5040, 2280, 450), twipsRect(4920, 5040, 2280, 450),
                                  twipsRect(9165, 5040, 2280, 450)};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(buttons[i], this);
        b->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        b->setGeometry(buttonRects[i]);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
        cmdOption.push_back(b);
    }
    cmdCancel = new QPushButton(QStringLiteral("Cancel/Revoke Charges"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(2520, 5040, 2280, 450));
    // Re-print and cancel act on a clicked line.
    cmdOption[1]->setEnabled(false);
    cmdCancel->setEnabled(false);
}

bool frmInquireCharges::event(QEvent* event)
{
    // Placed in the workspace: a fixed frame without minimise and maximise buttons, at its place.
    if (event->type() == QEvent::ParentChange) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            frame->installEventFilter(this);
            frame->move(m_place);
        }
    }
    return QWidget::event(event);
}

bool frmInquireCharges::eventFilter(QObject* watched, QEvent* event)
{
    // The window stays where it placed itself.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Show) && watched == parentWidget()) {
        auto* frame = static_cast<QWidget*>(watched);
        if (frame->pos() != m_place)
            frame->move(m_place);
    }
    return QWidget::eventFilter(watched, event);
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
    g->Clear();
    g->setRows(2);
    g->setFixedCols(1);
    g->setFormatString(kListFormat);
    g->setCols(8);
    const int w = kGridWidth;
    const int c1 = w / 15;
    g->setColWidth(0, 1);
    g->setColWidth(1, c1);
    g->setColWidth(2, w / 13);
    g->setColWidth(3, int(std::nearbyint(c1 * 7.5)));
    g->setColWidth(4, w / 20);
    g->setColWidth(5, 2 * c1 + 60);
    g->setColWidth(6, 2 * c1 + 160);
    g->setColWidth(7, 2000);
    try {
        Recordset rs = Db().CallProcedure(kListProcedure, {lblName[12]->text().trimmed(), lblName[13]->text().trimmed(),
                                                           QStringLiteral("DI")});
        g->setDataSource(rs);
        rs.Close();
    } catch (const DbError& e) {
        ReportDbError(e);
        return;
    }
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
