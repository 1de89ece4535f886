/*
 * Shows the stored readings of the current hemo number and takes new ones through an entry panel
 * beside the list. Add unlocks the panel, and Save writes its contents, locks it and reloads the
 * list from the database. The enabled state of the Save button doubles as the mark of an open
 * entry: loading the tab empties the boxes only while that button is disabled.
 */
#include "treatment/VitalSignsArea.h"

#include "base/DateText.h"
#include "common/DataList.h"
#include "common/EntryKeys.h"
#include "common/RecordWindow.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "treatment/TreatmentProcedures.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kSaveVitalSigns = QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_VitalSigns");

const DataList kList{{{"<Date/Time            ", kDateTimeColumnWidth, "Date/Time"},
                      {"<BP     ", 900, "BP"},
                      {"<PR  ", 600, "PR"},
                      {"<BFR ", 600, "BFR"},
                      {"<VP  ", 600, "VP"},
                      {"<UFR ", 600, "UFR"},
                      {"<UFT ", 600, "UFT"},
                      {"<Remarks", 2000, "Remarks", DataList::Kind::FreeText}},
                     DataList::Fill::FirstIntoBlankRow,
                     0};

// The remarks' index in the entry, right after the six line boxes 0 to 5. It therefore also serves
// as the count of line boxes, while loops over the whole entry run up to and including it.
constexpr int kRemarks = 6;

}  // namespace

VitalSignsArea::VitalSignsArea(RecordWindow& window)
    : RecordArea(window, QStringLiteral("Vital Signs"), Selection::Loads, Building::OnFirstUse)
{
}

void VitalSignsArea::build()
{
    ControlBuilder b = controls();
    fraVitalSigns = {b.frame(QStringLiteral("fraVitalSigns(0)"), 120, 120, 10000, 6300),
                     b.frame(QStringLiteral("fraVitalSigns(1)"), 10200, 120, 4800, 6300)};
    mshflexVitalSigns = b.on(fraVitalSigns[0]).add<MSHFlexGrid>(QStringLiteral("mshflexVitalSigns"), 60, 60, 9880, 6180);

    ControlBuilder entry = b.on(fraVitalSigns[1]);
    lblDetails = entry.label(QStringLiteral("lblDetails(1)"), QStringLiteral("Vital Signs Entry"), 0, 0, 4800, 300);
    lblDetails->setFont(formFont(9, true));
    lblDetails->setAlignment(Qt::AlignCenter);
    lblDetails->setAutoFillBackground(true);
    lblDetails->setStyleSheet(QStringLiteral("background-color: #0000FF; color: #FFFF00;"));

    const QStringList captions = {QStringLiteral("Date :"), QStringLiteral("Time :"), QStringLiteral("BP   :"),
                                  QStringLiteral("PR   :"), QStringLiteral("BFR  :"), QStringLiteral("VP   :"),
                                  QStringLiteral("UFR  :"), QStringLiteral("UFT  :"), QStringLiteral("Remarks")};
    // Five null places keep a label's position equal to the number in its name: the first caption
    // becomes element 5. Elements 0 to 4 must not be dereferenced.
    lblMedication.assign(5, nullptr);
    const QFont captionFont = formFont(12, true, QStringLiteral("Courier New"));
    const QFont boxFont = formFont(9.75, false);
    for (int i = 0; i < captions.size(); ++i) {
        const int top = 420 + i * 420;
        QLabel* caption = entry.label(ControlBuilder::arrayName(QStringLiteral("lblMedication"), 5 + i), captions[i],
                                      120, top, 1200, 330);
        caption->setFont(captionFont);
        lblMedication.push_back(caption);
    }
    DatePicker* date = dateBox(entry, QStringLiteral("dtpVital(0)"), DateText::kShortDateFormat,
                               QStringLiteral("the reading's date"), 1380, 420, 1800, 330);
    DatePicker* time = dateBox(entry, QStringLiteral("dtpVital(1)"), DateText::kTimeFormat,
                               QStringLiteral("the reading's time"), 1380, 840, 1800, 330);
    dtpVital = {date, time};
    // The boxes start level with the third caption and keep its step of 420, so box 5 sits at 1260
    // + 2100 = 3360, beside the UFT caption at 420 + 7 * 420.
    for (int i = 0; i < kRemarks; ++i)
        txtVital.push_back(entry.textBox(ControlBuilder::arrayName(QStringLiteral("txtVital"), i), 1380,
                                         1260 + i * 420, 3240, 330));
    // Named as the seventh txtVital but held apart, because a memo is not a QLineEdit and cannot
    // go into that vector. boxText hides the difference.
    txtRemarks = entry.memo(ControlBuilder::arrayName(QStringLiteral("txtVital"), kRemarks), 120, 4200, 4500, 1380);
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget* w : {static_cast<QWidget*>(date), static_cast<QWidget*>(time), static_cast<QWidget*>(txtRemarks)})
        w->setFont(boxFont);
    for (QLineEdit* box : txtVital)
        box->setFont(boxFont);

    cmdVital = entry.buttonArray(QStringLiteral("cmdVital"),
                                 {QStringLiteral("Add"), QStringLiteral("Save"), QStringLiteral("Exit")}, 660, 5760,
                                 975, 375, 1200);
    onArrayClicked(cmdVital, this, [this](int index) { cmdVital_Click(index); });
    exitThroughWindow(cmdVital[2]);

    std::vector<QWidget*> boxes(txtVital.begin(), txtVital.end());
    // The memo has to come last: that gives it index 6, which txtVital_KeyPress recognises as
    // kRemarks.
    boxes.push_back(txtRemarks);
    new EntryKeys(boxes, [this](int index, int& keyAscii) { txtVital_KeyPress(index, keyAscii); }, this);

    // Locking also disables Save, which marks the entry as closed for the first load. The two
    // pickers are released afterwards because lockEntry locks them as well, so until the first
    // save date and time can be changed without pressing Add.
    lockEntry(true);
    dtpVital[0]->setReadOnly(false);
    dtpVital[1]->setReadOnly(false);
    setTabOrder();
}

// The charge window takes the entry top to bottom; the cash window's order runs the other way.
void VitalSignsArea::setTabOrder()
{
    std::vector<QWidget*> order;
    if (window().kind() == RecordWindow::Kind::Charge) {
        order = {dtpVital[0], dtpVital[1]};
        order.insert(order.end(), txtVital.begin(), txtVital.end());
        order.insert(order.end(), {txtRemarks, cmdVital[1], cmdVital[0], cmdVital[2]});
    } else {
        order = {txtRemarks};
        order.insert(order.end(), txtVital.rbegin(), txtVital.rend());
        order.insert(order.end(), {dtpVital[0], cmdVital[2], cmdVital[1], cmdVital[0], dtpVital[1]});
    }
    // Qt links two widgets at a time, so the list is chained pair by pair, starting with the
    // second.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Lets callers treat the entry as one run of indexes, 0 to 6, over two kinds of widget. A higher
// index would read past the vector.
QString VitalSignsArea::boxText(int index) const
{
    return index == kRemarks ? txtRemarks->toPlainText() : txtVital[size_t(index)]->text();
}

void VitalSignsArea::lockEntry(bool locked)
{
    for (DatePicker* picker : dtpVital)
        picker->setReadOnly(locked);
    for (QLineEdit* box : txtVital)
        box->setReadOnly(locked);
    txtRemarks->setReadOnly(locked);
    // Keep this together with the locking above: Get_VitalSigns takes a disabled Save as leave to
    // clear what was typed.
    cmdVital[1]->setEnabled(!locked);
}

void VitalSignsArea::Get_VitalSigns()
{
    layoutDataList(*mshflexVitalSigns, kList);
    // A reading being entered stays as typed; a closed entry is emptied and offered the server's
    // time as its clock reads it now, never the workstation's (a tab shown after midnight offers
    // the new day).
    if (!cmdVital[1]->isEnabled()) {
        for (QLineEdit* box : txtVital)
            box->clear();
        txtRemarks->clear();
        Get_ServerDate();
        const QDateTime server = DateText::parse(Session.ServerDate);
        // Yesterday is allowed so that a reading taken before midnight can still be entered after
        // it: on 10 March the range is 9 to 10 March. The range is set before the date so that the
        // new day falls inside it.
        dtpVital[0]->setDateRange(server.date().addDays(-1), server.date());
        dtpVital[0]->setDate(server.date());
        dtpVital[1]->setTime(server.time());
    }

    // The list is fetched again even while an entry is open; only the clearing above is skipped.
    Recordset rs = Db().CallProcedure(TreatmentProcedures::VitalSigns, {patient().HemoNum});
    fillDataList(*mshflexVitalSigns, rs, kList);
}

void VitalSignsArea::cmdVital_Click(int index)
{
    switch (index) {
    case 0:
        // Unlocks without clearing, so the date and time offered are those already in the pickers.
        lockEntry(false);
        break;
    case 1:
        // All seven are required; blanks count as content and are saved as typed.
        for (int i = 0; i <= kRemarks; ++i) {
            if (boxText(i).isEmpty()) {
                MsgBox(QStringLiteral("Can't Save Incomplete Data!"));
                return;
            }
        }
        runSave();
        break;
    default:
        break;   // Exit runs the window's common exit (exitThroughWindow)
    }
}

void VitalSignsArea::Save()
{
    // Date and time are joined into one text. The C locale keeps the time's form independent of
    // the workstation's regional settings.
    const QString taken = DateText::shortDate(dtpVital[0]->date()) + QLatin1Char(' ')
                          + QLocale::c().toString(dtpVital[1]->time(), DateText::kTimeFormat);
    // Ten values in all: two identifying numbers, the time taken, then the seven entry texts in
    // box order. The readings are passed as typed, with no conversion to numbers.
    QVariantList values = {patient().HemoNum, patient().IDNum, taken};
    for (int i = 0; i <= kRemarks; ++i)
        values << boxText(i);
    // An error raised here skips everything below, leaving the entry open with its text still in
    // the boxes.
    Db().ExecuteProcedure(kSaveVitalSigns, values);
    // The keyboard stays on Add, ready for the next reading, never on Exit.
    disableHandingKeyboardTo(cmdVital[1], cmdVital[0]);
    // Has to precede the reload, which empties the boxes and offers a new time only for a closed
    // entry.
    lockEntry(true);
    Get_VitalSigns();
}

// Setting keyAscii to 0 swallows the key. Box 0, the blood pressure, takes any character, so a
// reading such as 120/80 can be typed with its slash; boxes 1 to 5 take number keys only. In all
// six, Enter moves on like Tab.
void VitalSignsArea::txtVital_KeyPress(int index, int& keyAscii)
{
    // The memo keeps every key, Enter included, so remarks can run over several lines.
    if (index == kRemarks)
        return;
    if (index == 0) {
        if (keyAscii == 13) {
            keyAscii = 0;
            EntryKeys::sendTab(txtVital[0]);
        }
        return;
    }
    if (EntryKeys::isNumberKey(keyAscii))
        return;
    // Enter moves the focus first and is then dropped with the other keys that were not accepted
    // as number keys.
    if (keyAscii == 13)
        EntryKeys::sendTab(txtVital[size_t(index)]);
    keyAscii = 0;
}
