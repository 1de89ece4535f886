#include "charging/frmCharge.h"

#include "base/Controls.h"
#include "base/Twips.h"
#include "charging/ChargeEntry.h"
#include "charging/PostedCharges.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmFinal.h"
#include "requests/GridEntry.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kListWidth = 11715;
} // namespace

frmCharge::frmCharge()
{
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Post Charges"));
    setFont(formFont(9, false, QStringLiteral("Arial")));
    setFixedSize(twips(12060), twips(7800));
    ControlBuilder b(this);

    fraCharges = b.groupBox(QStringLiteral("fraCharges"), QString(), 60, 0, 9735, 2640);
    mshflexEntry = b.add<MSHFlexGrid>(QStringLiteral("mshflexEntry"), 120, 120, 9615, 2490);
    txtEntry = b.textBox(QStringLiteral("txtEntry"), 0, 0, 700, 285);

    Command1.resize(CommandCount);
    const std::vector<QPushButton*> column =
        b.buttonArray(QStringLiteral("Command1"), {{QStringLiteral("&Save"), 9900, 600, 2040, 420},
                                                   {QStringLiteral("&Ignore"), 9900, 1080, 2040, 420},
                                                   {QStringLiteral("E&xit"), 9900, 1560, 2040, 420},
                                                   {QStringLiteral("&List of Charges Entered"), 60, 3720, 2640, 420},
                                                   {QStringLiteral("&Delete"), 9900, 120, 2040, 420}});
    Command1 = column;
    for (QPushButton* button : Command1)
        button->setAutoDefault(false);
    onArrayClicked(Command1, this, [this](int index) {
        runGuarded(QStringLiteral("frmCharge_Command1"), [this, index] { Command1_Click(index); });
    });

    fraMessage = b.groupBox(QStringLiteral("fraMessage"), QStringLiteral("Message"), 9900, 2040, 2040, 1620);
    lblMessage = b.on(fraMessage).label(QStringLiteral("lblMessage"), QString(), 60, 240, 1920, 1320);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(formFont(9, true, QStringLiteral("Arial")));

    fraDept = b.groupBox(QStringLiteral("fraDept"), QStringLiteral("Department Codes"), 60, 2700, 9735, 960);
    for (int i = 0; i < 9; ++i) {
        QLabel* l = b.on(fraDept).label(ControlBuilder::arrayName(QStringLiteral("lblDepartment"), i), QString(),
                                        120 + (i % 3) * 3180, 240 + (i / 3) * 225, 3120, 225);
        l->setFont(formFont(6.75, false, QStringLiteral("Arial")));
        lblDepartment.push_back(l);
    }
    lblDeptCode = b.label(QStringLiteral("lblDeptCode"), QString(), 0, 0, 0, 0);
    lblDeptCode->hide();

    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {{QStringLiteral("Re-print ChargeSlip"), 2760, 3720, 2400, 420},
                                                            {QStringLiteral("Cancel Charges"), 5220, 3720, 2400, 420}});
    for (QPushButton* o : cmdOption)
        o->setEnabled(false);
    cmdCDF = b.button(QStringLiteral("cmdCDF"), QStringLiteral("CDF"), 7680, 3720, 1020, 420);
    cmdCDF->setEnabled(false);
    tmrCDF = new QTimer(this);
    tmrCDF->setObjectName(QStringLiteral("tmrCDF"));
    tmrCDF->setInterval(600);

    fraList = b.groupBox(QStringLiteral("fraList"), QStringLiteral("List of Charges Entered"), 60, 4200, 11880, 2940);
    mshflexList = b.on(fraList).add<MSHFlexGrid>(QStringLiteral("mshflexList"), 60, 300, kListWidth, 2520);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    connect(mshflexList, &MSHFlexGrid::Click, this, [this] {
        for (QPushButton* o : cmdOption)
            o->setEnabled(true);
    });
    txtMessage = b.on(fraList).textBox(QStringLiteral("txtMessage"), 2640, 1200, 6600, 480);
    txtMessage->setText(QStringLiteral("No Charges Entered........"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(formFont(14.25, true, QStringLiteral("Arial")));
    txtMessage->hide();

    lblNote = b.label(QStringLiteral("lblNote"),
                      QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the Arrow Keys "
                                     "to choose and then press the Enter Key or Double Click the Charges.."),
                      60, 7200, 11880, 480);
    lblNote->setWordWrap(true);

    m_entry = new ChargeEntry(*this, *mshflexEntry, *txtEntry, *lblMessage, lblDepartment, QStringLiteral("frmCharge"),
                              {[this] { return PatientIDNum(); },
                               [] { return frmFinal::Loaded() ? frmFinal::Get().txtRoom->text() : QString(); }});
    Form_Load();
}

void frmCharge::Form_Load()
{
    Charging.ChargeSlipTaken = false;
    m_entry->Load();
    mshflexList->setEnabled(false);
}

bool frmCharge::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && isWindow())
        runGuarded(QStringLiteral("frmCharge_Form_Activate"), [this] { Form_Activate(); });
    return QWidget::event(e);
}

void frmCharge::showEvent(QShowEvent* e)
{
    // Inside the main window's workspace the frame is what the user activates.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !m_followsFrame) {
        m_followsFrame = true;
        connect(frame, &QMdiSubWindow::aboutToActivate, this,
                [this] { runGuarded(QStringLiteral("frmCharge_Form_Activate"), [this] { Form_Activate(); }); });
    }
    QWidget::showEvent(e);
}

void frmCharge::Form_Activate() { Get_Charges(); }

bool frmCharge::CheckDepartment(const QString& code) const { return m_entry->CheckDepartment(code); }

bool frmCharge::Check_LocationID(const QString& code) { return m_entry->Check_LocationID(code); }

void frmCharge::Get_Charges()
{
    MSHFlexGrid& g = *mshflexList;
    const bool loaded =
        runGuarded({}, [&] { Load_PostedCharges(g, qRound(double(kListWidth)), m_patientHospNum, m_patientIDNum); });
    if (loaded) {
        if (g.Rows() <= 1) {
            g.setRows(2);
            txtMessage->show();
            txtMessage->raise();
            g.setEnabled(false);
            for (QPushButton* o : cmdOption)
                o->setEnabled(false);
        } else {
            txtMessage->hide();
            g.setEnabled(true);
            for (QPushButton* o : cmdOption)
                o->setEnabled(true);
            g.setRow(1);
        }
    }
    emit chargesListed();
}

void frmCharge::Command1_Click(int index)
{
    switch (index) {
    case Save: break;
    case Ignore: Ignore_Lines(); break;
    case Exit: Unload(); break;
    case ListOfCharges: Get_Charges(); break;
    case Delete: m_entry->grid().DeleteCommand(); break;
    default: break;
    }
}

void frmCharge::Ignore_Lines()
{
    GridEntry& grid = m_entry->grid();
    for (int row = mshflexEntry->Rows() - 1; row >= 1; --row)
        grid.DeleteRow(row);
    txtEntry->setFocus();
}
