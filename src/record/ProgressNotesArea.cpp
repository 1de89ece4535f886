#include "record/ProgressNotesArea.h"

#include "base/DateText.h"
#include "common/DataList.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/SSTab.h"
#include "record/ClinicalRecordWindow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

const QString kSaveNotes = QStringLiteral("STATION..Nurse_SaveNursingNotes");
const QString kGetNotes = QStringLiteral("STATION..Nurse_GetNotes");
// A note is found again by its admission and the server's long text of its time stamp.
const QString kNoteSql = QStringLiteral(R"sql(
SELECT * FROM STATION..tbNurseNotes WHERE IDNum = ? AND LONGDATETIME(Transdate) = ? ORDER BY NoteID)sql");

// The list's width in twips; its columns share it.
constexpr int kListWidth = 4755;
// A note's stamp as the server writes it ("Dec 16 2026 12:35:00:000PM") whole, AM or PM included,
// on selection of the tab and after a save alike.
constexpr int kStampWidth = 2550;

// The notes list shows the procedure's first three columns under their own names.
DataList notesList()
{
    const double w = kListWidth;
    return {{{nullptr, kStampWidth, 0},
             {nullptr, int(std::lround(2 * (w / 15) + 350)), 1},
             {nullptr, int(std::lround(2 * (w / 3) + 350)), 2}},
            DataList::Fill::FirstIntoBlankRow,
            1,
            DataList::Widths::Own,
            DataList::Headers::FieldNames};
}

QDate serverDay() { return DateText::parse(Session.ServerDate).date(); }

} // namespace

ProgressNotesArea::ProgressNotesArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("&Medical Progress Notes"), Selection::Loads, Building::OnFirstUse)
{
}

void ProgressNotesArea::build()
{
    // Only the record window makes this area.
    auto& record = static_cast<ClinicalRecordWindow&>(window());
    ControlBuilder b = controls();
    SSNotebookNotes = b.add<TabControl>(QStringLiteral("SSNotebookNotes"), 120, 60, 14880, 5820);
    auto* entryPage = new QWidget;
    auto* pastPage = new QWidget;
    SSNotebookNotes->addTab(entryPage, QStringLiteral("Notes Entry"));
    SSNotebookNotes->addTab(pastPage, QStringLiteral("Past Notes"));

    // Both pages: date and shift side by side above the notes, in the right half.
    ControlBuilder entry(entryPage);
    entry.label(QString(), QStringLiteral("Date:"), 7500, 150, 600, 255);
    txtDateNotes = dateBox(entry, QStringLiteral("txtDateNotes"), DateText::kShortDateFormat, QStringLiteral("the notes' date"),
                           8100, 120, 1800, 300);
    entry.label(QString(), QStringLiteral("Shift:"), 10200, 150, 600, 255);
    cboShift = entry.comboBox(QStringLiteral("cboShift"), 10800, 120, 2000, 300);
    cboShift->setEditable(true);
    cboShift->addItems({QStringLiteral("7AM-3PM"), QStringLiteral("3PM-11PM"), QStringLiteral("11PM-7AM")});
    cboShift->setCurrentIndex(-1);
    cboShift->setEditText(QString());
    entry.label(QString(), QStringLiteral("Notes...."), 7500, 540, 1500, 255);
    txtNotesEntry = entry.memo(QStringLiteral("txtNotesEntry"), 7500, 810, 7200, 4500);
    txtNotesEntry->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ControlBuilder past(pastPage);
    mshflexPrevNotes = past.add<MSHFlexGrid>(QStringLiteral("mshflexPrevNotes"), 120, 120, kListWidth, 5190);
    past.label(QString(), QStringLiteral("Date:"), 7500, 150, 600, 255);
    txtPrevDate = past.textBox(QStringLiteral("txtPrevDate"), 8100, 120, 2700, 300);
    past.label(QString(), QStringLiteral("Shift:"), 11000, 150, 600, 255);
    txtPrevShift = past.textBox(QStringLiteral("txtPrevShift"), 11600, 120, 2000, 300);
    past.label(QString(), QStringLiteral("Notes...."), 7500, 540, 1500, 255);
    txtPrevNotes = past.memo(QStringLiteral("txtPrevNotes"), 7500, 810, 7200, 4500);
    txtPrevNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setShowOnly(txtPrevDate);
    setShowOnly(txtPrevShift);
    txtPrevNotes->setReadOnly(true);

    cmdSaveNotes = b.button(QStringLiteral("cmdSaveNotes"), QStringLiteral("Save"), 12870, 6000, 975, 375);
    cmdNotesExit = b.button(QStringLiteral("cmdNotesExit"), QStringLiteral("Exit"), 13905, 6000, 975, 375);
    connect(cmdSaveNotes, &QPushButton::clicked, this, [this] { cmdSaveNotes_Click(); });
    connect(cmdNotesExit, &QPushButton::clicked, &record, &ClinicalRecordWindow::exitIfPatientShown);
    connect(mshflexPrevNotes, &MSHFlexGrid::Click, this, guarded(QString(), [this] { mshflexPrevNotes_Click(); }));
    // A change of the note offers Save once a shift is named; nothing here takes Save away.
    connect(txtNotesEntry, &QPlainTextEdit::textChanged, this, [this] {
        if (!cboShift->currentText().isEmpty() && !txtNotesEntry->toPlainText().isEmpty())
            cmdSaveNotes->setEnabled(true);
    });
}

QWidget* ProgressNotesArea::keyboardAfterSave() const
{
    // The page's first box, where Enter takes the date shown, or the past notes' list, where it
    // reads a note back: an Enter again types no blank line into the next note.
    return SSNotebookNotes->currentIndex() == 0 ? static_cast<QWidget*>(txtDateNotes) : mshflexPrevNotes;
}

void ProgressNotesArea::Load_NurseNotes()
{
    // The server's date as its clock reads it now: notes shown after midnight are dated the new day.
    Get_ServerDate();
    txtDateNotes->setDate(serverDay());
    listNotes();
}

void ProgressNotesArea::listNotes()
{
    Recordset rs = Db().CallProcedure(kGetNotes, {patient().IDNum});
    const DataList list = notesList();
    layoutDataList(*mshflexPrevNotes, list);
    fillDataList(*mshflexPrevNotes, rs, list);
}

void ProgressNotesArea::cmdSaveNotes_Click()
{
    const QString note = txtNotesEntry->toPlainText();
    if (note.isEmpty()) {
        MsgBox(QStringLiteral("No Data to Save?"));
        disableHandingKeyboardTo(cmdSaveNotes, keyboardAfterSave());
        return;
    }
    try {
        InTransaction([&] {
            Get_ServerDate();
            disableHandingKeyboardTo(cmdSaveNotes, keyboardAfterSave());
            Db().ExecuteProcedure(kSaveNotes, {patient().IDNum, Session.ServerDate, note, cboShift->currentText(),
                                               SignedOn->EmployeeCode(), Session.UnitDeptCode});
            txtDateNotes->setDate(serverDay());
            txtNotesEntry->clear();
            listNotes();
        });
    } catch (const DbError& e) {
        showFailure({}, QStringLiteral("Error While Saving Nurse Notes   ") + e.Description(), AppTitle, vbOKOnly);
        // Nothing was stored, so the note stays to be saved again; putting it back is no change
        // of the user's, so Save keeps the state the failure left.
        if (txtNotesEntry->toPlainText() != note) {
            const QSignalBlocker quiet(txtNotesEntry);
            txtNotesEntry->setPlainText(note);
        }
        return;
    }
    emit saved();
}

void ProgressNotesArea::mshflexPrevNotes_Click()
{
    if (mshflexPrevNotes->Rows() == 2 && mshflexPrevNotes->TextMatrix(1, NotesCol::DateTime).isEmpty())
        return;
    const QString stamp = mshflexPrevNotes->TextMatrix(mshflexPrevNotes->Row(), NotesCol::DateTime);
    Recordset rs = Db().OpenRecordset(kNoteSql, {patient().IDNum, stamp});
    if (!rs.eof()) {
        const QDateTime at = DateText::parse(rs.text(QStringLiteral("Transdate")));
        txtPrevDate->setText(DateText::isSet(at) ? DateText::serverDateText(at) : QString());
        txtPrevShift->setText(rs.text(QStringLiteral("Dayshift")));
        txtPrevNotes->setPlainText(rs.text(QStringLiteral("Notes")));
    }
    rs.Close();
}
