/*
 * Collects exams for one department, line by line, and on Accept adds them to the charge record's
 * orders grid. GridEntry runs the typing and calls enterColumn, which passes a typed code to
 * enterCode: look it up, turn away repeats, settle laboratory profiles, then ask frmRemarks for
 * the details. The exams of a profile wait in a hidden list that is copied along with the lines.
 * Exit drops the lines, but exams that a profile displaced from the record's orders are removed at
 * once, before Accept.
 */
#include "requests/frmRequest.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "common/RecordWindow.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/GridEntry.h"
#include "requests/frmRemarks.h"
#include "requests/OrderRow.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Col = frmRequest::EntryCol;

const QString kMessage = QStringLiteral("Message");
const QString kLaboratory = QStringLiteral("LB");
const QString kXRay = QStringLiteral("XR");
const QString kUltrasound = QStringLiteral("US");

// The entry grid's width as laid out; the columns take their shares of the width it has at load.
constexpr int kGridWidth = 11295;

// What the look-up found for the typed text, whatever its kind.
struct FoundExam
{
    QString boxCode;   // what the text box shows
    QString code;
    QString name;
    QString section;
    // Points into the shared look-up's own record rather than to a copy, so it has to be read
    // before another search can change that record.
    const clsRoomClassRates* rates = nullptr;
};

// Looks the text up in the department's kind of code; false when nothing was found or picked.
bool lookUp(const QString& typed, const QString& dept, FoundExam& found)
{
    // An unconnected look-up is an error and throws; false is kept for a search that found or
    // picked nothing.
    if (!CodeLookup)
        throw DbError(QStringLiteral("The code look-up is not connected."));
    clsCodeLookup& lookup = *CodeLookup;
    if (dept == kXRay) {
        if (!lookup.SearchListing(typed, clsCodeLookup::XRayExam))
            return false;
        const auto& r = lookup.XRayExamRecord;
        found = {r.ResultCode, r.ResultCode, r.XrayExam, {}, &r};
    } else if (dept == kLaboratory) {
        if (!lookup.SearchListing(typed, clsCodeLookup::LabExam))
            return false;
        const auto& r = lookup.LabExamRecord;
        found = {r.ResultCode, r.ResultCode, r.LabExam, r.LabSectionID, &r};
    } else if (dept == kUltrasound) {
        if (!lookup.SearchListing(typed, clsCodeLookup::UltrasoundExam))
            return false;
        const auto& r = lookup.UltrasoundRecord;
        found = {r.ResultCode, r.ResultCode, r.UltraExam, {}, &r};
    } else {
        // Every department code other than the three above lands here, and the section has to be
        // set before the search that depends on it.
        lookup.setOtherSectionID(dept);
        if (!lookup.SearchListing(typed, clsCodeLookup::OtherService))
            return false;
        const auto& r = lookup.OtherRevenue;
        // The box and the row take their codes from two different records here, while in the other
        // branches both are the same code.
        found = {lookup.OtherRevenueRecord.ResultCode, r.ResultCode, r.OtherRevenue, {}, &r};
    }
    return true;
}

// The departments whose quantity is typed rather than asked by the details dialog.
bool typesQuantity(const QString& department)
{
    static const QStringList departments{QStringLiteral("MR"), QStringLiteral("MI"), kUltrasound,
                                         QStringLiteral("CT"), kXRay, kLaboratory};
    return departments.contains(department.trimmed());
}

// The two tables differ only in Qty: a department that types its quantity, such as CT, leaves it
// out of the exempt columns. Zeros fill the unused places of the fixed-size array.
std::array<qint16, GridEntry::kTableColumns> exemptColumnsFor(const QString& department)
{
    if (typesQuantity(department))
        return {Col::Description, Col::Amount, Col::Section, 0, 0, 0, 0, 0};
    return {Col::Description, Col::Qty, Col::Amount, Col::Section, 0, 0, 0, 0};
}

// The record the entry orders for: the charge record, whose orders grid it writes into.
RecordWindow& chargeRecord() { return RecordWindow::instance(RecordWindow::Kind::Charge); }

RecordWindow::OrderControls record() { return chargeRecord().orderControls(); }

} // namespace

void frmRequest::Open(const QString& caption, const QString& deptCode)
{
    QWidget* charge = RecordWindow::loadedInstance(RecordWindow::Kind::Charge);
    // Without a loaded charge record the active window becomes the parent. The window lives on the
    // stack, so its lines and its profile list are gone once Open returns.
    frmRequest window(charge ? charge : QApplication::activeWindow());
    window.setWindowTitle(caption);
    // This hidden box is where enterCode, Check_Code_Exist and copyToOrders read the department,
    // so it is filled before any line can be typed.
    window.txtDept->setText(deptCode);
    if (!runGuarded(QStringLiteral("FrmRequest_FormLoad"), [&] { window.Form_Load(); }))
        return;
    ShowModal(&window);
}

frmRequest::frmRequest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequest"));
    Forms::setTitleBar(this);
    // Taller than drawn by the prompt's second line.
    setFixedSize(twipsSize(11520, 4710));
    // Accept, Exit or the title bar close the window; Escape does not drop the lines.
    stayOnEscape(this);
    setFont(formFont(8.25, false, QStringLiteral("Arial")));

    ControlBuilder b(this);
    txtDept = b.textBox(QStringLiteral("txtDept"), 0, 0, 600, 285);
    txtDept->setReadOnly(true);
    txtDept->hide();

    fraReq = b.groupBox(QStringLiteral("fraReq"), QString(), 60, 0, 11415, 3840);
    ControlBuilder f = b.on(fraReq);
    mshflexEntry = f.add<MSHFlexGrid>(QStringLiteral("mshflexEntry"), 60, 180, kGridWidth, 3600);
    txtEntry = f.textBox(QStringLiteral("txtEntry"), 0, 0, 1000, 285);

    // The code's prompt is longer than one line of the box: it takes two.
    fraMessage = b.groupBox(QStringLiteral("fraMessage"), kMessage, 60, 3870, 7680, 780);
    lblMessage = b.on(fraMessage).label(QStringLiteral("lblMessage"), QString(), 120, 210, 7440, 510);
    lblMessage->setWordWrap(true);
    lblMessage->setFrameShape(QFrame::Panel);
    lblMessage->setFrameShadow(QFrame::Sunken);
    lblMessage->setFont(formFont(9.75, false, QStringLiteral("Arial")));

    // The position in this list is the index cmdOption_Click switches on, so it must follow the
    // Accept, Exit and Delete values and not the layout: Delete is built last but sits leftmost.
    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), std::vector<ControlBuilder::Placed>{
                                                               {QStringLiteral("&Accept"), 9060, 3960, 1150, 450},
                                                               {QStringLiteral("&Exit"), 10260, 3960, 1150, 450},
                                                               {QStringLiteral("&Delete"), 7860, 3960, 1150, 450}});
    // In a QDialog an auto-default button is pressed by Enter. Here Enter completes a cell, so
    // none of the buttons may claim it.
    for (QPushButton* button : cmdOption)
        button->setAutoDefault(false);
    onArrayClicked(cmdOption, this, guarded({}, [this](int index) { cmdOption_Click(index); }));

    // Holds the exams of the laboratory profiles entered in this window until copyProfiles hands
    // them to the record.
    mshflexProfileList = b.add<MSHFlexGrid>(QStringLiteral("mshflexProfileList"), 0, 0, 7400, 1000);
    mshflexProfileList->hide();

    GridEntry::Setup setup;
    setup.format = QStringLiteral(
        " |<CODE|<DESCRIPTION                                      |<QTY|<AMOUNT|<SECTION|STAT|<REMARKS");
    setup.lastEntryColumn = Col::Remarks;
    // One limit per column, counted from the blank first one: 4 characters for the code, 1 each
    // for quantity and priority, 100 for remarks.
    setup.ColumnMaxLength = {0, 4, 45, 1, 6, 3, 1, 100};
    setup.ExemptColumns = exemptColumnsFor(m_department);
    setup.NumericColumns[Col::Qty] = true;
    // What is typed over the details dialog's remarks adds to them.
    setup.AddingColumns[Col::Remarks] = true;
    setup.requiredColumns = {Col::Code, Col::Description, Col::Qty, Col::Amount};
    setup.codeColumn = Col::Code;
    setup.prompts = {
        {Col::Code,
         QStringLiteral("Type the Examination Code or First Letter(s) of the Examination name then Press the <Enter> Key")},
        {Col::Stat, QStringLiteral("Type [Y]-YES if the Exam. is STAT and [N]-NO if it is Routine")},
        {Col::Remarks, QStringLiteral("Type additional Remarks.....")}};
    setup.leaveCellLimit = 7;
    setup.numbering = GridEntry::Numbering::Requests;
    setup.firstRowBlankTo = Col::StudyAccount;
    setup.source = QStringLiteral("FrmRequest");
    // The grid, text box and label must exist by now, since the entry works on them. The setup is
    // moved away, so later changes go through entry->setup(), as in Form_Load.
    entry = new GridEntry(*this, *mshflexEntry, *txtEntry, *lblMessage, std::move(setup), this);
    entry->onEnter = [this](int col, int row) { return enterColumn(col, row); };
    // A line taken away takes its profile's exams with it, by F3 as by the Delete button.
    entry->onDeleteLine = [this](int row) {
        // The profile is found by the code in the row, so this must run while the row still holds
        // it.
        Remove_ProfileRows(mshflexEntry->TextMatrix(row, Col::Code).trimmed(), *mshflexProfileList);
    };
    entry->cleanUpOnF3 = true;
}

frmRequest::~frmRequest() = default;

void frmRequest::Form_Load()
{
    const double w = pixelsToTwips(mshflexEntry->width());
    // At the laid-out 11295 twips a share is 869, and the widths below add up to 11198, which
    // leaves the columns just inside the grid.
    const int share = qRound(w / 13);
    constexpr int numberWidth = 1;
    GridEntry::Setup& s = entry->setup();
    // Set before Load, which comes after the whole setup is complete. Amount gets a width of 1 and
    // the last five columns 0: they carry values for the order without being seen.
    s.widths = {numberWidth, share, numberWidth + 4000, share, 1, share + 200, share, share + 2650, 0, 0, 0, 0, 0};
    entry->Load();
    setUpProfileList(*mshflexProfileList);
}

void frmRequest::Form_Activate() { entry->setup().ExemptColumns = exemptColumnsFor(m_department); }

bool frmRequest::event(QEvent* e)
{
    // The window becomes active again each time the details dialog or a message closes, so this
    // runs repeatedly during entry and may only touch settings, not the lines.
    if (e->type() == QEvent::WindowActivate)
        runGuarded(QStringLiteral("FrmRequest_Form_Activate"), [this] { Form_Activate(); });
    return QDialog::event(e);
}

// Both department and code must match, so the same code ordered under another department is no
// repeat. Row 0 is the heading and is passed over.
bool frmRequest::Check_Code_Exist(const QString& code) const
{
    const MSHFlexGrid& orders = *record().mshflexOrders;
    const QString dept = txtDept->text().trimmed();
    const QString wanted = code.trimmed();
    for (int r = 1; r < orders.Rows(); ++r)
        if (orders.TextMatrix(r, OrderCol::Dept).trimmed() == dept &&
            orders.TextMatrix(r, OrderCol::Code).trimmed() == wanted)
            return true;
    return false;
}

bool frmRequest::enterColumn(int col, int row)
{
    switch (col) {
    case Col::Code:
        return enterCode(row);
    case Col::Stat: {
        // Only a priority the prompt offers replaces the one the details dialog gave.
        const QString typed = txtEntry->text().trimmed();
        // Other text, an empty box included, leaves the cell as it was and still counts as
        // entered.
        if (typed == QLatin1String("Y") || typed == QLatin1String("N"))
            mshflexEntry->setTextMatrix(row, Col::Stat, typed);
        return true;
    }
    case Col::Remarks:
        mshflexEntry->setTextMatrix(row, Col::Remarks, txtEntry->text());
        return true;
    default:
        return true;
    }
}

void frmRequest::refuse(int row, const QString& keepInBox)
{
    // Clears through the hidden columns too, so no specimen or study account of a refused exam
    // stays behind for the next code typed in the row.
    mshflexEntry->blankRow(row, Col::Code, Col::StudyAccount);
    entry->LoadTextBox(keepInBox);
}

// Returns true only after the details dialog's answers are in the row. The row is filled before
// the checks, so a refusal has to blank it again; the two profile clean-ups return false but keep
// the line.
bool frmRequest::enterCode(int row)
{
    MSHFlexGrid& grid = *mshflexEntry;
    const QString dept = txtDept->text().trimmed();
    FoundExam exam;
    // Leaves before anything is changed, so a failed search keeps the row's earlier exam and its
    // profile.
    if (!lookUp(txtEntry->text().trimmed(), dept, exam))
        return false;

    // The row takes a new code: the profile its old code loaded here is no longer asked for.
    const QString before = grid.TextMatrix(row, Col::Code).trimmed();
    // This also runs when the same code is entered again, so a profile waiting for its second
    // Enter is loaded afresh and not on top of its earlier rows.
    if (!before.isEmpty())
        Remove_ProfileRows(before, *mshflexProfileList);

    entry->LoadTextBox(exam.boxCode);
    grid.setTextMatrix(row, Col::Code, exam.code);
    grid.setTextMatrix(row, Col::Description, exam.name);
    if (const auto rate = exam.rates->forRoomClass(chargeRecord().patient().RoomClass.trimmed()))
        grid.setTextMatrix(row, Col::Amount, pesoText(*rate, PesoForm::Plain));
    const bool laboratory = dept == kLaboratory;
    // Starting values only: the details dialog overwrites them below. They are what the row shows
    // while a profile's line waits for another Enter.
    if (laboratory || dept == kXRay || dept == kUltrasound) {
        grid.setTextMatrix(row, Col::Qty, QStringLiteral("1"));
        grid.setTextMatrix(row, Col::Stat, QStringLiteral("N"));
    }
    if (laboratory)
        grid.setTextMatrix(row, Col::Section, exam.section);

    const QString code = grid.TextMatrix(row, Col::Code).trimmed();
    if (entry->Check_Code(code)) {
        MsgBox(QStringLiteral("Can't Request the Same Examination!"), vbExclamation, kMessage);
        refuse(row, QString());
        return false;
    }
    if (Check_Code_Exist(code)) {
        MsgBox(QStringLiteral("Examination is already in the Orders List!"), vbExclamation, kMessage);
        refuse(row, QString());
        return false;
    }
    const QString admission = chargeRecord().txtId->text();
    // Processed requests are looked up only when no pending one was found. Unlike the two refusals
    // above, the code goes back into the box.
    if (Check_PendingRequest(admission, code, dept) || Check_ProcessedRequest(admission, code, dept)) {
        refuse(row, exam.boxCode);
        return false;
    }

    if (laboratory) {
        const RecordWindow::OrderControls area = record();
        if (Load_ProfileList(code, *mshflexProfileList)) {
            // The profile's exams ordered already leave, here or in the record; the profile's own
            // line waits for Enter again.
            if (Check_OrderInProfile(*mshflexProfileList, grid, Col::Code)) {
                // Removing rows can shift the profile's own line: with the profile in row 3 and
                // one of its exams in row 1, it ends up in row 2. The line is therefore searched
                // for again by its code before the entry is told where to go on.
                Remove_ProfileOrders(*mshflexProfileList, grid, Col::Code);
                int profileRow = row;
                for (int r = 1; r < grid.Rows(); ++r)
                    if (grid.TextMatrix(r, Col::Code).trimmed() == code)
                        profileRow = r;
                entry->RowsRemoved(profileRow);
                return false;
            }
            if (Check_OrderInProfile(*mshflexProfileList, *area.mshflexOrders, OrderCol::Code)) {
                // This changes the record's own orders at once, and Exit does not bring them back.
                // When exams overlap both here and in the record, the first Enter clears this
                // grid, the second the record, and the third reaches the details dialog.
                Remove_ProfileOrders(*mshflexProfileList, *area.mshflexOrders, OrderCol::Code,
                                     area.lstListLaboratory);
                return false;
            }
        } else if (Check_ExamInProfile(code, *mshflexProfileList) ||
                   (area.mshflexProfileList && Check_ExamInProfile(code, *area.mshflexProfileList))) {
            // A single exam that a profile already covers, in this window or in the record, is
            // refused with its code left in the box. The record may have no profile list, hence
            // the null test.
            refuse(row, exam.boxCode);
            return false;
        }
    }

    // Blocks until the dialog is answered. The answers arrive in the shared RemarksAnswer and
    // ExamChecks, so they are copied into the row straight away, before another exam's showing can
    // replace them.
    frmRemarks::ShowFor(code, laboratory ? kLaboratory : QString());
    grid.setTextMatrix(row, Col::Qty, QString::number(RemarksAnswer.RequestQuantity));
    grid.setTextMatrix(row, Col::Stat, RemarksAnswer.StatFlag);
    grid.setTextMatrix(row, Col::Remarks, RemarksAnswer.RequestRemarks);
    grid.setTextMatrix(row, Col::Specimen, ExamChecks.SpecimenCode);
    grid.setTextMatrix(row, Col::Transplant, ExamChecks.TransplantID);
    grid.setTextMatrix(row, Col::Dialysis, ExamChecks.DialysisID);
    grid.setTextMatrix(row, Col::AMPickUp, RemarksAnswer.AMPickUp ? QStringLiteral("1") : QStringLiteral("0"));
    grid.setTextMatrix(row, Col::StudyAccount, RemarksAnswer.StudyCode);
    return true;
}

void frmRequest::cmdOption_Click(int index)
{
    switch (index) {
    case Accept:
        // Closing comes last, so an error thrown while copying leaves the window open with its
        // lines.
        copyToOrders();
        copyProfiles();
        accept();
        break;
    case Exit:
        reject();
        break;
    case Delete:
        // Goes through the entry so that onDeleteLine also clears the line's profile exams.
        entry->DeleteCommand();
        break;
    default:
        break;
    }
}

void frmRequest::copyToOrders()
{
    MSHFlexGrid& orders = *record().mshflexOrders;
    const MSHFlexGrid& grid = *mshflexEntry;
    const QString dept = txtDept->text().trimmed();
    // Entry column by entry column, where each goes in an order row.
    static const std::pair<int, int> columns[] = {
        {Col::Code, OrderCol::Code},           {Col::Description, OrderCol::Description},
        {Col::Qty, OrderCol::Qty},             {Col::Amount, OrderCol::Amount},
        {Col::Section, OrderCol::Section},     {Col::Stat, OrderCol::Stat},
        {Col::Remarks, OrderCol::Remarks},     {Col::Specimen, OrderCol::Specimen},
        {Col::Transplant, OrderCol::Transplant}, {Col::Dialysis, OrderCol::Dialysis},
        {Col::AMPickUp, OrderCol::AMPickUp},   {Col::StudyAccount, OrderCol::StudyAccount}};
    for (int r = 1; r < grid.Rows(); ++r) {
        // A line without a code, such as the blank one awaiting entry, is no order.
        if (grid.TextMatrix(r, Col::Code).trimmed().isEmpty())
            continue;
        // The target row is chosen by its Dept cell, so the department is written first and marks
        // the row as taken before the next line asks for one.
        const int to = orders.fillOrAppendRow(OrderCol::Dept);
        orders.setTextMatrix(to, OrderCol::Dept, dept);
        // Order columns beyond those the grid has are skipped instead of being written out of
        // range.
        for (const auto& [from, into] : columns)
            if (into < orders.Cols())
                orders.setTextMatrix(to, into, grid.TextMatrix(r, from));
    }
}

void frmRequest::copyProfiles()
{
    MSHFlexGrid* target = record().mshflexProfileList;
    const MSHFlexGrid& mine = *mshflexProfileList;
    // An unused list still has one empty row; without this test that row would be copied as if it
    // were an exam.
    if (!target || (mine.TextMatrix(1, 1).isEmpty() && mine.dataRowCount() < 2))
        return;
    for (int r = 1; r < mine.Rows(); ++r) {
        // Rows are added after the profiles the record already holds, with column 1 deciding
        // whether a row is free.
        const int to = target->fillOrAppendRow(1);
        for (int c = 1; c <= 4; ++c)
            target->setTextMatrix(to, c, mine.TextMatrix(r, c));
    }
}
