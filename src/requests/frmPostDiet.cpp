/*
 * Lets a nurse replace one patient's diet and remarks, with a second user's validation before
 * anything is stored. Form_Load reads the stored diet into the boxes and into m_shown, the base
 * that Save later compares with, so it has to run before Save. A look-up, started by the button,
 * by Enter or by leaving the new-diet box, sets the name, the hidden code and the remarks
 * together. Save refuses a name no look-up has resolved, then passes the boxes through
 * storeOverShown, which compares them with the base and a fresh read and calls the storing
 * procedure.
 */
#include "requests/frmPostDiet.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "base/Twips.h"
#include "common/frmTransaction_UserValidation.h"
#include "common/RecordWindow.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsKeyFilter.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The left join keeps the patient's row when the diet code has no match in the diet table: the
// code and remarks still come back, with an empty name.
const QString kCurrentDietSql = QStringLiteral(R"sql(
SELECT p.DietID, p.DietRemarks, d.Diet
FROM PATIENT_DATA..tbPatient2 p LEFT JOIN BUILD_FILE..tbCoDiet d ON d.DietID = p.DietID
WHERE p.IDNum = ?)sql");
const QString kAppendDiet = QStringLiteral("STATION..Nurse_AppendDiet");

} // namespace

// A null record is replaced by the charge-patient record here, so the other methods use m_record
// without a check. The window does not own it.
frmPostDiet::frmPostDiet(RecordWindow* record, QWidget* parent)
    : QDialog(parent), m_record(record ? record : &RecordWindow::instance(RecordWindow::Kind::Charge))
{
    setObjectName(QStringLiteral("frmPostDiet"));
    setWindowTitle(QStringLiteral("Post New Diet"));
    setFixedSize(twipsSize(5070, 2535));
    // Without a control box the window closes through its two buttons only.
    stayOnEscape(this);

    const QFont labelFont = formFont(12, false, QStringLiteral("Arial"));
    const QFont dietFont = formFont(11.25, false, QStringLiteral("Arial"));
    ControlBuilder b(this);
    b.label(QString(), QStringLiteral("Old Diet"), 120, 60, 1200, 285)->setFont(labelFont);
    QFrame* fraOld = b.frame(QStringLiteral("fraOldDiet"), 1320, 0, 3615, 420);
    txtOldDiet = b.on(fraOld).textBox(QStringLiteral("txtOldDiet"), 60, 45, 3495, 330);
    setShowOnly(txtOldDiet);
    txtOldDiet->setFont(dietFont);

    b.label(QString(), QStringLiteral("New Diet"), 120, 540, 1200, 285)->setFont(labelFont);
    QFrame* fraNew = b.frame(QStringLiteral("fraNewDiet"), 1320, 480, 3615, 420);
    txtNewDiet = b.on(fraNew).textBox(QStringLiteral("txtNewDiet"), 60, 45, 3015, 330);
    txtNewDiet->setFont(dietFont);
    cmdSearchDiet = b.on(fraNew).button(QStringLiteral("cmdSearchDiet"), QStringLiteral("..."), 3105, 45, 450, 330);
    cmdSearchDiet->setFont(formFont(12, true, QStringLiteral("MS Sans Serif")));

    b.label(QString(), QStringLiteral("Remarks"), 120, 1020, 1200, 285)->setFont(labelFont);
    QFrame* fraRemarks = b.frame(QStringLiteral("fraRemarks"), 1320, 960, 3615, 780);
    txtRemarks = b.on(fraRemarks).memo(QStringLiteral("txtRemarks"), 60, 45, 3495, 690);
    txtRemarks->setFont(formFont(9, false, QStringLiteral("Arial")));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    chkExtraMeal = b.checkBox(QStringLiteral("chkExtraMeal"), QStringLiteral("Extra Meal"), 120, 1860, 1600, 375);
    chkExtraMeal->setFont(labelFont);
    Command1 = b.buttonArray(QStringLiteral("Command1"), {QStringLiteral("Save New diet"), QStringLiteral("Cancel")}, 2280,
                             1830, 1275, 435, 1335);
    for (QPushButton* button : Command1) {
        button->setFont(formFont(9, false, QStringLiteral("Arial")));
        // Qt makes the push buttons of a dialog auto-default, so Enter in a field could press one
        // of them. Turned off, Save and Cancel each need a deliberate press.
        button->setAutoDefault(false);
    }
    // Holds the code that will be posted, while the nurse sees the name. Get_CurrentDiet fills it
    // with the stored code and searchDiet with the picked one.
    txtDietCode = b.textBox(QStringLiteral("txtDietCode"), 0, 0, 0, 0);
    txtDietCode->setReadOnly(true);
    txtDietCode->hide();

    onArrayClicked(Command1, this, [this](int index) { Command1_Click(index); });
    connect(cmdSearchDiet, &QPushButton::clicked, this, [this] { runGuarded(QString(), [this] { cmdSearchDiet_Click(); }); });
    txtNewDiet->installEventFilter(this);
    // This signal names both the widget left and the widget entered, which focusMoved needs. It
    // fires for the whole application, hence the checks there.
    connect(qApp, &QApplication::focusChanged, this, &frmPostDiet::focusMoved);
    // No control box: Save New diet and Cancel are the ways out.
    Forms::setTitleBar(this, {.closeBox = false});
}

void frmPostDiet::Form_Load()
{
    // The record reads its diet again first: another workstation may have posted one since the
    // record showed it, and the old diet is the one the new one replaces.
    m_record->loadDiet();
    txtOldDiet->setText(m_record->txtAdiet->text());
    Get_CurrentDiet();
    // An empty new-diet box beside a filled txtDietCode means "keep the current diet", and Save
    // accepts that state.
    txtNewDiet->clear();
    chkExtraMeal->setChecked(false);
}

// Read when the window loads and again by the save through readNow. Both returns put the diet at
// position 0 and the remarks at 1, and a patient without a row still gets two empty fields,
// because callers index them without a check.
ShownRecord::Fields frmPostDiet::storedDiet() const
{
    Recordset rs = Db().OpenRecordset(kCurrentDietSql, {m_record->txtId->text().trimmed()});
    if (rs.eof())
        return {{QStringLiteral("diet"), QString()}, {QStringLiteral("remarks"), QString()}};
    return {{QStringLiteral("diet"), rs.text(QStringLiteral("DietID")), rs.text(QStringLiteral("Diet"))},
            {QStringLiteral("remarks"), rs.text(QStringLiteral("DietRemarks"))}};
}

void frmPostDiet::Get_CurrentDiet()
{
    ShownRecord::Fields stored = storedDiet();
    txtDietCode->setText(stored[0].text);
    txtRemarks->setPlainText(stored[1].text);
    // The fields are moved away here, so the boxes have to be filled first.
    m_shown.shown(std::move(stored));
}

bool frmPostDiet::unresolvedDiet() const
{
    // A blank box is not unresolved: it keeps the current diet. The comparison is exact, so after
    // "SOFT" was picked, "SOFT D" counts as unresolved until it is looked up.
    return !txtNewDiet->text().trimmed().isEmpty() && txtNewDiet->text() != m_pickedDiet;
}

void frmPostDiet::refuseUnresolvedDiet()
{
    MsgBox(QStringLiteral("Diet \"") + txtNewDiet->text().trimmed() +
               QStringLiteral("\" does not exist. Pick the new diet from the list."),
           vbExclamation, QStringLiteral("Message"));
}

void frmPostDiet::searchDiet(const QString& text)
{
    if (CodeLookup->SearchListing(text, clsCodeLookup::Diet)) {
        const clsDietRecord& diet = CodeLookup->DietRecord;
        m_pickedDiet = diet.Diet;
        txtNewDiet->setText(diet.Diet);
        txtDietCode->setText(diet.ResultCode);
        // The diet's own remarks replace whatever the box held, including anything the nurse typed
        // before the pick.
        txtRemarks->setPlainText(diet.Remarks);
        return;
    }
    // A name that finds no diet is refused at once, so the nurse never takes the old diet's code
    // for the name typed.
    if (unresolvedDiet())
        refuseUnresolvedDiet();
}

// Searches with an empty text, whatever the new-diet box holds.
void frmPostDiet::cmdSearchDiet_Click() { searchDiet(QString()); }

bool frmPostDiet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtNewDiet && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is used up here for the look-up, so it goes on neither to the box nor to a button
        // of the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runGuarded(QString(), [this] { searchDiet(txtNewDiet->text()); });
            return true;
        }
        const QString typed = key->text();
        if (typed.size() == 1 && KeyFilter) {
            const int use = KeyFilter->AllUppers(typed.at(0).unicode());
            // A character the filter changes is inserted in its new form and the key is swallowed,
            // or both would appear. An unchanged one takes the normal way into the box.
            if (use != typed.at(0).unicode()) {
                txtNewDiet->insert(QString(QChar(char16_t(use))));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPostDiet::focusMoved(QWidget* from, QWidget* to)
{
    // Leaving the new-diet box looks its text up, except for the two buttons.
    if (from != txtNewDiet || !to || to->window() != this || to == Command1[0] || to == Command1[1])
        return;
    // Queued so that the focus change is finished first: the look-up can open a message, which
    // moves the focus again.
    QMetaObject::invokeMethod(
        this, [this] { runGuarded(QString(), [this] { searchDiet(txtNewDiet->text()); }); }, Qt::QueuedConnection);
}

void frmPostDiet::Command1_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    Save();
}

void frmPostDiet::Save()
{
    // Without this check a typed name would be posted under the code still in txtDietCode, which
    // belongs to another diet.
    if (unresolvedDiet()) {
        refuseUnresolvedDiet();
        return;
    }
    try {
        // No code means the patient has no stored diet and none was picked. The look-up opens and
        // the save ends there, so the nurse presses Save again after picking.
        if (txtDietCode->text().isEmpty()) {
            cmdSearchDiet_Click();
            return;
        }
        const QString extraMeal = chkExtraMeal->isChecked() ? QStringLiteral("Y") : QStringLiteral("");
        Get_ServerDate();
        // Copied before the validation dialog opens, so the posting time does not depend on how
        // long the second user takes.
        const QString postedAt = Session.ServerDate;
        frmTransaction_UserValidation validation(this);
        ShowModal(&validation);
        // Without a validated user nothing is stored and the window stays open.
        if (ValidatedUser.ValidatedUserID.trimmed().isEmpty())
            return;
        ValidatedUser.SavedByUserID = ValidatedUser.ValidatedUserID;
        QString remarks = txtRemarks->toPlainText();
        // An apostrophe is stored as a backquote: "patient's" becomes "patient`s".
        remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
        // Her diet: the one picked, else the one the window started from.
        const QString dietName = txtNewDiet->text().isEmpty() && !m_shown.base().empty()
                                         && txtDietCode->text() == m_shown.base().front().text
                                     ? m_shown.base().front().said
                                     : txtNewDiet->text();
        ShownRecordSave how;
        how.record = QStringLiteral("a diet for this patient after this window showed the old one");
        how.readNow = [this] { return storedDiet(); };
        // Stores the merged fields, not the boxes, so a change kept from the other workstation is
        // not overwritten. It captures locals by reference, which holds because storeOverShown is
        // called within this block.
        how.store = [&](const ShownRecord::Merge& merge) {
            Db().ExecuteProcedure(kAppendDiet, {m_record->txtId->text(), m_record->txtPno->text(),
                                                merge.fields[0].text, postedAt, merge.fields[1].text,
                                                ValidatedUser.SavedByUserID, extraMeal});
        };
        how.save = Command1[0];
        how.safe = txtOldDiet;
        // The fields come in the order storedDiet uses, diet then remarks. The diet carries both
        // its code and the name to show for it.
        const std::optional<ShownRecord::Merge> merge =
            storeOverShown(m_shown, {{QStringLiteral("diet"), txtDietCode->text(), dietName},
                                     {QStringLiteral("remarks"), remarks}},
                           how);
        if (!merge)
            return;   // her new diet stays for her next Save
        // A diet she left as it was, which another workstation posted since, is the other's.
        m_record->txtAdiet->setText(merge->takes(0, ShownRecord::Side::Theirs) ? merge->fields[0].said
                                                                               : txtNewDiet->text());
    } catch (const DbError& e) {
        // The window stays open with its entries after a database failure; accept is reached only
        // past the try block.
        showFailure({}, QStringLiteral("Error While Saving New Diet  ") + e.Description(), AppTitle, vbOKOnly);
        return;
    }
    accept();
}
