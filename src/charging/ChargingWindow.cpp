/*
 * Builds the controls of a charging window, routes their clicks to handlers a derived window
 * supplies, and keeps the window tied to the patient it was opened for. Handlers run inside
 * runGuarded under a source name made from the window and the control. After a Command1 click, the
 * entry grid's afterF3 or a patient taken by the record, a queued check closes the window if it
 * holds no lines and its record shows someone else. Form_Load needs the controls and the entry, so
 * it can run only once the constructor has made them.
 */
#include "charging/ChargingWindow.h"

#include "base/Controls.h"
#include "base/DbError.h"
#include "base/MsgBox.h"
#include "base/Forms.h"
#include "base/Twips.h"
#include "common/RecordWindow.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/GridEntry.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

ChargingWindow::ChargingWindow(const Words& words)
{
    setObjectName(words.name);
    setWindowTitle(words.caption);
    setFont(formFont(9, false, QStringLiteral("Arial")));
    setFixedSize(twips(12060), twips(7800));
    ControlBuilder b(this);
    // A failure in frmCashAssessment's buttons is thus reported under frmCashAssessment_Command1.
    // The name is captured by value and each handler stores its finished string, because words may
    // be gone by the time a button is clicked.
    const auto source = [name = words.name](const char* handler) { return name + QLatin1Char('_') + QLatin1String(handler); };

    fraCharges = b.groupBox(QStringLiteral("fraCharges"), QString(), 60, 0, 9735, 2640);
    mshflexEntry = b.add<MSHFlexGrid>(QStringLiteral("mshflexEntry"), 120, 120, 9615, 2490);
    txtEntry = b.textBox(QStringLiteral("txtEntry"), 0, 0, 700, 285);

    Command1 = b.buttonArray(QStringLiteral("Command1"), {{QStringLiteral("&Save"), 9900, 600, 2040, 420},
                                                          {QStringLiteral("&Ignore"), 9900, 1080, 2040, 420},
                                                          {QStringLiteral("E&xit"), 9900, 1560, 2040, 420},
                                                          {words.listButton, 60, 3720, 2640, 420},
                                                          {QStringLiteral("&Delete"), 9900, 120, 2040, 420}});
    for (QPushButton* button : Command1)
        button->setAutoDefault(false);
    onArrayClicked(Command1, this, [this, s = source("Command1")](int index) {
        runGuarded(s, [this, index] { Command1_Click(index); });
        followRecordLater();
    });

    fraMessage = b.groupBox(QStringLiteral("fraMessage"), QStringLiteral("Message"), 9900, 2040, 2040, 1620);
    lblMessage = b.on(fraMessage).label(QStringLiteral("lblMessage"), QString(), 60, 240, 1920, 1320);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(formFont(9, true, QStringLiteral("Arial")));

    fraDept = b.groupBox(QStringLiteral("fraDept"), QStringLiteral("Department Codes"), 60, 2700, 9735, 960);
    lblDepartment = ChargeEntry::layLegend(b, fraDept);
    lblDeptCode = b.label(QStringLiteral("lblDeptCode"), QString(), 0, 0, 0, 0);
    lblDeptCode->hide();

    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {{words.reprint, 2760, 3720, 2400, 420},
                                                            {words.cancel, 5220, 3720, 2400, 420}});
    for (QPushButton* o : cmdOption)
        o->setEnabled(false);
    onArrayClicked(cmdOption, this, [this, s = source("cmdOption")](int index) {
        runGuarded(s, [this, index] { cmdOption_Click(index); });
    });

    fraList = b.groupBox(QStringLiteral("fraList"), words.listFrame, 60, 4200, 11880, 2940);
    mshflexList = b.on(fraList).add<MSHFlexGrid>(QStringLiteral("mshflexList"), 60, 300, kListWidth, 2520);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    connect(mshflexList, &MSHFlexGrid::Click, this, [this] {
        for (QPushButton* o : cmdOption)
            o->setEnabled(true);
    });
    connect(mshflexList, &MSHFlexGrid::DblClick, this,
            [this, s = source("mshflexList")] { runGuarded(s, [this] { mshflexList_DblClick(); }); });
    txtMessage = b.on(fraList).textBox(QStringLiteral("txtMessage"), 2640, 1200, 6600, 480);
    txtMessage->setText(words.emptyList);
    setShowOnly(txtMessage);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(formFont(14.25, true, QStringLiteral("Arial")));
    txtMessage->hide();

    lblNote = b.label(QStringLiteral("lblNote"), words.note, 60, 7200, 11880, 480);
    lblNote->setWordWrap(true);

    // Comes after the controls because it is handed the grid, the box, the prompt and the legend.
    // Until this line m_entry is null, so holdsLines, patient and followRecord must not run
    // earlier.
    m_entry = new ChargeEntry(*this, *mshflexEntry, *txtEntry, *lblMessage, lblDepartment, words.name, words.serves);
    m_entry->grid().afterF3 = [this] { followRecordLater(); };
    connect(&RecordPatients::announcer(), &RecordPatients::taken, this, [this](RecordWindow& record) {
        if (record.kind() == m_entry->recordKind())
            followRecordLater();
    });
    // Form_Activate is pure virtual here and cannot be called from this constructor; the lambda
    // runs only when the window is activated, which must be after the derived constructor has
    // taken over.
    Forms::onActivate(this, [this, s = source("Form_Activate")] { runGuarded(s, [this] { Form_Activate(); }); });
}

bool ChargingWindow::holdsLines() const
{
    for (int row = 1; row < mshflexEntry->Rows(); ++row)
        if (m_entry->grid().QualifiedRow(row))
            return true;
    // A code typed and not yet entered is a line begun: dropped with the window, it would be lost
    // without a word.
    return m_entry->grid().typing();
}

void ChargingWindow::followRecordLater()
{
    // A zero delay queues the check for the event loop, so the click handler or signal that asked
    // for it has unwound first. With this as context, Qt drops the call if the window is destroyed
    // before its turn.
    QTimer::singleShot(0, this, [this] { followRecord(); });
}

void ChargingWindow::followRecord()
{
    if (holdsLines())
        return;
    const RecordWindow* record = RecordWindow::loadedInstance(m_entry->recordKind());
    if (!record || record->patient().isEmpty())
        return;
    const RecordPatient& shown = record->patient();
    const ChargePatient own = patient();
    // Both numbers have to agree, padding aside: the same HospNum under a new IDNum counts as a
    // change and closes the window.
    if (shown.IDNum.trimmed() == own.IDNum.trimmed() && shown.HospNum.trimmed() == own.HospNum.trimmed())
        return;
    // Must stay last: unloadWindow may destroy this object, so no member can be touched after it.
    unloadWindow();
}

void ChargingWindow::Form_Load()
{
    Charging.ChargeSlipTaken = false;
    // Before the entry's load: the load gives the grid the keyboard, which may activate the
    // window and so list its lines, the list taking clicks again when lines came.
    mshflexList->setEnabled(false);
    m_entry->Load();
}

// With lines present and enableOptions false, the option buttons keep the state they had; they are
// not disabled. Revoke_Assessment relies on this: it disables its button and lists again, and the
// button stays off until the list is clicked.
void ChargingWindow::showListed(bool hasLines, bool enableOptions)
{
    MSHFlexGrid& g = *mshflexList;
    if (!hasLines) {
        if (g.Rows() < 2)
            g.setRows(2);
        txtMessage->show();
        txtMessage->raise();
        g.setEnabled(false);
        for (QPushButton* o : cmdOption)
            o->setEnabled(false);
        return;
    }
    txtMessage->hide();
    g.setEnabled(true);
    if (enableOptions)
        for (QPushButton* o : cmdOption)
            o->setEnabled(true);
    g.setRow(1);
}

// A DbError stops here as a warning, so a caller whose save is already stored carries on normally.
// Pass notPrinted without closing punctuation: a full stop is added when print returns false, a
// colon and the error's description when it throws.
void ChargingWindow::printStoredSlip(const QString& notPrinted, const std::function<bool()>& print)
{
    try {
        if (!print())
            MsgBox(notPrinted + QStringLiteral("."), vbExclamation);
    } catch (const DbError& e) {
        showFailure({}, notPrinted + QStringLiteral(": ") + e.Description(), AppTitle, vbExclamation);
    }
}
