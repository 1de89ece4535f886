/*
 * Runs the tab on which medication lines are added to a dialysis and the physician orders are
 * edited. Adding opens the entry controls, and saving checks them, stores the line, closes the
 * entry and reads the list again. The medication Save button's enabled state doubles as the mark
 * that a line is being entered, and the reload relies on it. The orders are remembered in two
 * forms: the box's text, to notice unsaved typing, and the record as it was shown, to notice what
 * another workstation stored meanwhile.
 */
#include "treatment/MedicationsArea.h"

#include "base/DateText.h"
#include "common/DataList.h"
#include "common/RecordWindow.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "treatment/TreatmentProcedures.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

const QString kSaveMedication = QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_Medication");
const QString kSavePrescription = QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_Prescription");
const QString kGetPrescription = QStringLiteral("HEMODIALYSIS..sp_Get_Hemo_Prescription");
// What a box asking about the orders calls them.
const QString kOrdersField = QStringLiteral("the physician orders");

// The same table lays out the grid and fills it, so captions, widths and fields cannot drift
// apart. The field names are those of the medications procedure, which the clinical summary reads
// as well.
const DataList kList{{{"<Date/Time        ", kDateTimeColumnWidth, "Date/Time"},
                      {"<Description/s                 ", 2550, "Description", DataList::Kind::FreeText},
                      {"<Dosage             ", 900, "Dosage"},
                      {"<Route        ", 950, "Route"},
                      {"<Initial", 500, "Initial"}}};

// Both frames share top and height; only left and width differ. The style rule is tied to the
// frame by its name, so the navy colour is not set for other group boxes.
QGroupBox* captionedFrame(ControlBuilder& b, const QString& name, const QString& caption, int left, int width)
{
    QGroupBox* frame = b.groupBox(name, caption, left, 60, width, 6060);
    QFont font = formFont(9, true, QStringLiteral("Arial"));
    frame->setFont(font);
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { color: #000080; }").arg(name));
    return frame;
}

} // namespace

// No control is made here. Code that touches the grid, the boxes or the buttons needs build() to
// have run first.
MedicationsArea::MedicationsArea(RecordWindow& window)
    : RecordArea(window, QStringLiteral("Medication/s and Physician Order/s"), Selection::Loads, Building::OnFirstUse)
{
}

// Makes the controls, connects them and leaves the entry closed. The handlers address the controls
// by their place in the arrays, so the order in which they are listed here matters.
void MedicationsArea::build()
{
    ControlBuilder b = controls();
    fraMedications = captionedFrame(b, QStringLiteral("fraMedications"), QStringLiteral("Medication/s"), 120, 7155);
    fraPhsycianOrders =
        captionedFrame(b, QStringLiteral("fraPhsycianOrders"), QStringLiteral("Physician Order/s"), 7395, 4425);

    ControlBuilder m = b.on(fraMedications);
    mshflexMedication = m.add<MSHFlexGrid>(QStringLiteral("mshflexMedication"), 45, 225, 7050, 4260);
    lblDetails = m.label(QStringLiteral("lblDetails(0)"), QStringLiteral("Medication Entry"), 45, 4530, 7035, 375);
    lblDetails->setAlignment(Qt::AlignCenter);
    lblDetails->setAutoFillBackground(true);
    lblDetails->setStyleSheet(QStringLiteral("background-color: #0000FF; color: #FFFF00;"));

    struct Caption
    {
        const char* text;
        int left, top, width;
    };
    const Caption captions[] = {{"Date :", 45, 5700, 1050},        {"Time :", 2475, 5700, 510},
                                {"Description :", 45, 5025, 1050}, {"Dosage :", 4425, 5025, 765},
                                {"Route :", 45, 5370, 1050}};
    const QFont labelFont = formFont(9, false, QStringLiteral("Arial"));
    // The count is that of the table above and must change with it. The index also becomes part of
    // the label's name.
    for (int i = 0; i < 5; ++i) {
        QLabel* label = m.label(ControlBuilder::arrayName(QStringLiteral("lblMedication"), i),
                                QString::fromLatin1(captions[i].text), captions[i].left, captions[i].top,
                                captions[i].width, 285);
        label->setFont(labelFont);
        label->setAttribute(Qt::WA_TranslucentBackground);
        lblMedication.push_back(label);
    }
    // The order is description, dosage, route. saveMedication passes the boxes to the procedure in
    // this order, and the searches fill the first two.
    txtMedication = {m.textBox(QStringLiteral("txtMedication(0)"), 1125, 4980, 2850, 360),
                     m.textBox(QStringLiteral("txtMedication(1)"), 5220, 4980, 1455, 360),
                     m.textBox(QStringLiteral("txtMedication(2)"), 1125, 5340, 3255, 315)};
    // The first button stands beside the description and the second beside the dosage; the route
    // has no search.
    cmdSearch = m.buttonArray(QStringLiteral("cmdSearch"), std::vector<ControlBuilder::Placed>{
                                                               {QString(), 4005, 4980, 375, 330},
                                                               {QString(), 6705, 4980, 375, 330}});
    for (QPushButton* search : cmdSearch)
        search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The first picker holds the date and the second the time; they are joined into one text when
    // the line is saved.
    dtpMedication = {dateBox(m, QStringLiteral("dtpMedication(0)"), DateText::kShortDateFormat,
                             QStringLiteral("the medication date"), 1125, 5655, 1320, 330),
                     dateBox(m, QStringLiteral("dtpMedication(1)"), DateText::kTimeFormat, QStringLiteral("the medication time"),
                             3015, 5655, 1365, 330)};
    cmdMedication = m.buttonArray(QStringLiteral("cmdMedication"), {QStringLiteral("Add"), QStringLiteral("Save")}, 5085,
                                  5565, 960, 420, 1035);

    ControlBuilder o = b.on(fraPhsycianOrders);
    txtPrescription = o.memo(QStringLiteral("txtPrescription"), 45, 225, 4305, 5295);
    txtPrescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdOrders = o.buttonArray(QStringLiteral("cmdOrders"), {QStringLiteral("Edit"), QStringLiteral("Save"), QStringLiteral("Exit")},
                              1305, 5565, 960, 420, 1035);

    onArrayClicked(cmdMedication, this, [this](int index) { cmdMedication_Click(index); });
    // The whole search runs guarded here, while the orders are guarded inside their handler,
    // around the save alone.
    onArrayClicked(cmdSearch, this, [this](int index) { runGuarded(QString(), [&] { cmdSearch_Click(index); }); });
    onArrayClicked(cmdOrders, this, [this](int index) { cmdOrders_Click(index); });
    exitThroughWindow(cmdOrders[2]);

    // This also turns the date and time off, so the two lines after it must follow to leave them
    // open.
    setEntryEnabled(false);
    dtpMedication[0]->setEnabled(true);
    dtpMedication[1]->setEnabled(true);
    cmdOrders[1]->setEnabled(false);
}

// Opens or closes the entry as a whole. Add is left alone, so a new line can be begun at any time.
// Save must stay part of this, because loadMedications takes an enabled Save to mean that a line
// is being entered.
void MedicationsArea::setEntryEnabled(bool enabled)
{
    for (QLineEdit* box : txtMedication)
        box->setEnabled(enabled);
    for (QPushButton* search : cmdSearch)
        search->setEnabled(enabled);
    for (DatePicker* picker : dtpMedication)
        picker->setEnabled(enabled);
    cmdMedication[1]->setEnabled(enabled);
}

// Reads the tab's data again without losing typed orders. At first the box and the remembered text
// are both empty and therefore equal, so the orders are loaded.
void MedicationsArea::Get_Medications()
{
    loadMedications();
    // The orders box is read again only when it holds nothing the user has not saved.
    if (txtPrescription->toPlainText() == m_ordersStored)
        loadOrders();
}

void MedicationsArea::loadMedications()
{
    layoutDataList(*mshflexMedication, kList);

    // A line being entered keeps the date and time she gave it; a new one is offered the server's
    // time as its clock reads it now (a tab shown after midnight offers the new day): only its day
    // and the day before can be chosen.
    if (!cmdMedication[1]->isEnabled()) {
        // This refreshes the session's server date, which the next line parses, so it has to come
        // first.
        Get_ServerDate();
        const QDateTime server = DateText::parse(Session.ServerDate);
        // With the server at 00:05 on 10 March, 9 and 10 March can be chosen and 10 March is
        // offered. The range moves first, so that the new day lies within it when it is set.
        dtpMedication[0]->setDateRange(server.date().addDays(-1), server.date());
        dtpMedication[0]->setDate(server.date());
        dtpMedication[1]->setTime(server.time());
    }

    Recordset rs = Db().CallProcedure(TreatmentProcedures::Medications, {patient().HemoNum});
    fillDataList(*mshflexMedication, rs, kList);
}

// Reads the orders as the database holds them now. It serves both the display and the check before
// a save, so the two compare like with like. It returns exactly one field even when nothing is
// stored, which is why callers may take the first without asking.
ShownRecord::Fields MedicationsArea::storedOrders() const
{
    Recordset rs = Db().CallProcedure(kGetPrescription, {patient().HemoNum});
    // No orders stored shows as an empty box.
    const QString stored = rs.eof() ? QString() : rs.text(QStringLiteral("Prescription"));
    rs.Close();
    return {{kOrdersField, stored}};
}

void MedicationsArea::loadOrders()
{
    // The box and the remembered text are emptied together before the read. If the read raises,
    // they are still equal, and the next Get_Medications tries again.
    txtPrescription->clear();
    m_ordersStored.clear();
    const ShownRecord::Fields stored = storedOrders();
    m_ordersStored = stored.front().text;
    txtPrescription->setPlainText(m_ordersStored);
    // Keeps the orders as read, for saveOrders to compare with what the database holds by then.
    m_ordersShown.shown(stored);
}

// Add only opens the entry and goes to the description. Save stops at the first empty box and
// leaves the entry open with what was typed; date and time are not checked, as the pickers supply
// them.
void MedicationsArea::cmdMedication_Click(int index)
{
    if (index == 0) {
        setEntryEnabled(true);
        txtMedication[0]->setFocus();
        return;
    }
    // Blanks are content; only an empty box is missing.
    for (QLineEdit* box : txtMedication) {
        if (box->text().isEmpty()) {
            MsgBox(QStringLiteral("Can't Save Incomplete Data!"));
            return;
        }
    }
    runSave();
}

void MedicationsArea::saveMedication()
{
    // The time is written in the C locale, so its text does not change with the workstation's
    // language settings.
    const QString given = dtpMedication[0]->date().toString(DateText::kShortDateFormat) + QLatin1Char(' ')
                          + QLocale::c().toString(dtpMedication[1]->time(), DateText::kTimeFormat);
    // The line is stored before anything on screen changes: if this raises, the entry stays open
    // and the boxes keep their text.
    Db().ExecuteProcedure(kSaveMedication, {patient().HemoNum, given, txtMedication[0]->text(), txtMedication[1]->text(),
                                            txtMedication[2]->text(), SignedOn->EmployeeCode()});
    // The keyboard stays on Add: an Enter pressed again opens the next line, never Exit.
    disableHandingKeyboardTo(cmdMedication[1], cmdMedication[0]);
    // The entry must be closed before the reload below, because loadMedications offers a fresh
    // date and time only while Save is disabled.
    setEntryEnabled(false);
    for (QLineEdit* box : txtMedication)
        box->clear();
    Get_Medications();
}

// The drug search has two steps: the list gives a code, and the lookup of that code gives the
// name. A code that is not found, or a dosage listing that returns false, leaves the box as it
// was; otherwise the result replaces what was typed.
void MedicationsArea::cmdSearch_Click(int index)
{
    if (index == 0) {
        QString search;
        const QString code = MedicineList->ShowList(search, true);
        if (MedicineInfo->Drug.SearchDrug(code))
            txtMedication[0]->setText(MedicineInfo->Drug.DrugName);
        return;
    }
    if (CodeLookup->SearchListing(QString(), clsCodeLookup::Dosage))
        txtMedication[1]->setText(CodeLookup->DosageRecord.Dosage);
}

void MedicationsArea::cmdOrders_Click(int index)
{
    switch (index) {
    case 0:
        // Edit opens Save and leaves the text as it is.
        cmdOrders[1]->setEnabled(true);
        break;
    case 1:
        // Empty orders are refused, so stored orders cannot be cleared from here. Blanks alone
        // count as content.
        if (txtPrescription->toPlainText().isEmpty()) {
            MsgBox(QStringLiteral("Can't Save Incomplete Data!"));
            return;
        }
        runGuarded(QString(), [this] { saveOrders(); });
        break;
    default:
        break;   // Exit runs the window's common exit (exitThroughWindow)
    }
}

void MedicationsArea::saveOrders()
{
    // Stored orders carry a backquote for each apostrophe.
    const QString typed = txtPrescription->toPlainText();
    // Two forms are kept: "patient's" goes to the database as "patient`s", while the box goes on
    // showing the apostrophe. The comparison with the shown record uses the stored form.
    QString stored = typed;
    stored.replace(QLatin1Char('\''), QLatin1Char('`'));
    ShownRecordSave how;
    how.record = QStringLiteral("the physician orders after they were shown here");
    // Read at the time of the save, so a change made since the orders were shown is noticed.
    how.readNow = [this] { return storedOrders(); };
    how.store = [this](const ShownRecord::Merge& merge) {
        // Orders she left as they were, which another workstation saved since, are the other's: they
        // stay as that one saved them, in its name.
        if (merge.changesTheFile)
            Db().ExecuteProcedure(kSavePrescription,
                                  {patient().HemoNum, merge.fields.front().text, SignedOn->EmployeeCode()});
    };
    how.save = cmdOrders[1];
    how.safe = cmdOrders[0];
    // Without a result nothing below runs: the remembered text stays as it was, so the typed
    // orders still count as unsaved and a reload does not overwrite them.
    const std::optional<ShownRecord::Merge> merge = storeOverShown(m_ordersShown, {{kOrdersField, stored}}, how);
    if (!merge)
        return;   // her orders stay in the box, and Save stays open
    // The keyboard goes back to Edit, next to Save, not on to Exit.
    disableHandingKeyboardTo(cmdOrders[1], cmdOrders[0]);
    // Index 0 is the orders, the only field of the record. In both branches the remembered text
    // ends up as what the box shows, so the next reload may read the orders again.
    if (merge->takes(0, ShownRecord::Side::Theirs)) {
        // The other workstation's orders, as the file holds them.
        txtPrescription->setPlainText(merge->fields.front().text);
        m_ordersStored = merge->fields.front().text;
    } else {
        // The box keeps the text as typed; it is what the user last saved.
        m_ordersStored = typed;
    }
    // Reached whenever a merge came back, also when the other workstation's orders were kept and
    // nothing was written.
    emit saved();
}
