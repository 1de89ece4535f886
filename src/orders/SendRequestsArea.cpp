/*
 * Builds the ordering tab of a patient's record window and turns ticks in its catalogue lists into
 * rows of the orders grid. A laboratory, x-ray or ultrasound tick goes through pickExam: the
 * gates, the request checks, the details dialog, the price and the order row, after which
 * settlePick sets the tick from what the grid holds. A tick under other departments opens that
 * department's picker or request entry instead. PickedListText, PickedExamCode and
 * ExamAlreadyOrdered carry one pick from method to method and mean something only while it runs.
 * The constructor only makes the controls; Initialize lays out the grid and fills the lists.
 */
#include "orders/SendRequestsArea.h"

#include "orders/ExamCatalogues.h"
#include "orders/ExamListLine.h"
#include "orders/ExamPicker.h"
#include "orders/OrderRows.h"
#include "orders/RequestGates.h"
#include "requests/frmRemarks.h"
#include "requests/frmReprintLabForm.h"
#include "requests/frmRequest.h"

#include "base/Forms.h"
#include "base/Twips.h"
#include "common/RecordWindow.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

// Fifteen captions: the charge window's last two columns have none.
const QString kOrdersFormat = QStringLiteral(
    " |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|"
    "INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");

const QString kLaboratory = QStringLiteral("LB");
// Must equal the object name the constructor gives the laboratory list: order rows store that name
// in their LIST cell, and lstListLaboratory_Click searches by it.
const QString kLaboratoryList = QStringLiteral("lstListLaboratory");

// The line's item as the list now holds it: putting lines back re-creates items.
QListWidgetItem* lineItem(QListWidget& list, const QString& line)
{
    // Takes the first of several lines with identical text and gives null when the list no longer
    // has the line, so callers check before they use it.
    const QList<QListWidgetItem*> found = list.findItems(line, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// The variant settles here what the tab can do: canOrder enables the lists, the grid and the
// buttons that change orders, profileList creates the profile grid, and absentLaunchers hides
// buttons.
SendRequestsArea::SendRequestsArea(RecordWindow& window, Variant variant)
    : RecordArea(window, QStringLiteral("&Send Requests"), Selection::LoadsNothing), m_variant(std::move(variant))
{
    ControlBuilder b = controls();
    mshflexOrders = b.add<MSHFlexGrid>(QStringLiteral("mshflexOrders"), 120, 120, 4065, 4935);

    QFrame* fraCommon = b.frame(QStringLiteral("fraCommon"), 4305, 120, 7395, 4935);
    ControlBuilder common = b.on(fraCommon);
    common.label(QString(), QStringLiteral("Common Diagnostic Exams"), 120, 60, 3000, 255);
    // Pairs each member pointer with its names, so the loop below can create a list and store it
    // in the right member. The object names matter beyond layout: order rows record them to find
    // their list again.
    struct List
    {
        QListWidget** list;
        const char* name;
        const char* label;
    };
    const List lists[] = {{&lstListLaboratory, "lstListLaboratory", "Laboratory"},
                          {&lstListXray, "lstListXray", "Xray"},
                          {&lstListUltra, "lstListUltra", "Ultrasound"},
                          {&lstListOthers, "lstListOthers", "Other Departments"}};
    // Lays the lists out two by two. For i = 3, left is 120 + 1 * 3600 = 3720 and top is 360 + 1 *
    // 2280 = 2640, the lower right place.
    for (int i = 0; i < 4; ++i) {
        const int left = 120 + (i % 2) * 3600;
        const int top = 360 + (i / 2) * 2280;
        common.label(QString(), QString::fromLatin1(lists[i].label), left, top, 2400, 255);
        // As wide as the frame allows, so that an exam's name shows whole.
        QListWidget* list = common.listBox(QString::fromLatin1(lists[i].name), left, top + 270, 3400, 1900);
        // With sorting on, a re-created line lands wherever its text belongs, so a row number can
        // go stale. That is why later steps look lines up by their text.
        list->setSortingEnabled(true);
        ExamListLine::showWhole(*list);
        // The cash window shows the catalogues but nothing in it can be ticked.
        list->setEnabled(m_variant.canOrder);
        *lists[i].list = list;
    }

    cmdSave = b.button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), 120, 5160, 975, 375);
    cmdDelete = b.button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), 1155, 5160, 975, 375);
    cmdExit = b.button(QStringLiteral("cmdExit"), QStringLiteral("&Exit"), 2190, 5160, 975, 375);
    // Only the charge window sends; the cash window's Save stays off.
    cmdSave->setEnabled(m_variant.canOrder);
    // Only the charge window orders, so only its grid has rows to take back.
    cmdDelete->setEnabled(m_variant.canOrder);
    mshflexOrders->setEnabled(m_variant.canOrder);
    connect(cmdSave, &QPushButton::clicked, this, &SendRequestsArea::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(mshflexOrders, &MSHFlexGrid::DblClick, this, [this] { mshflexOrders_DblClick(); });
    exitThroughWindow(cmdExit);

    // The cash window's stay off: it orders nothing.
    cmdLabMore = b.button(QStringLiteral("cmdLabMore"), QStringLiteral("Search Laboratory Exams"), 4305, 5580, 2300, 375);
    cmdXrayMore = b.button(QStringLiteral("cmdXrayMore"), QStringLiteral("Search Xray Exams"), 6665, 5580, 2300, 375);
    cmdUltraMore =
        b.button(QStringLiteral("cmdUltraMore"), QStringLiteral("Search Ultrasound Exams"), 9025, 5580, 2300, 375);
    for (QPushButton* search : {cmdLabMore, cmdXrayMore, cmdUltraMore})
        search->setEnabled(m_variant.canOrder);
    connect(cmdLabMore, &QPushButton::clicked, this, [this] { cmdLabMore_Click(); });
    connect(cmdXrayMore, &QPushButton::clicked, this, [this] { cmdXrayMore_Click(); });
    connect(cmdUltraMore, &QPushButton::clicked, this, [this] { cmdUltraMore_Click(); });

    // Each launcher as wide as its caption needs, the row within the orders' frame's reach.
    cmdNextPatient = b.buttonArray(QStringLiteral("cmdNextPatient"),
                                   std::vector<ControlBuilder::Placed>{
                                       {QStringLiteral("Re-print Req. Form"), 4305, 5160, 1620, 375},
                                       {QStringLiteral("&Pharmacy"), 5985, 5160, 1100, 375},
                                       {QStringLiteral("&Central Supply"), 7145, 5160, 1500, 375},
                                       {QStringLiteral("Cytology && Surg. Pathology Exam."), 8705, 5160, 2950, 375},
                                       {QStringLiteral("New Diet"), 11715, 5160, 1100, 375},
                                       {QStringLiteral("Post Charges"), 12875, 5160, 1500, 375}});
    // The cash record assesses where the charge record posts charges.
    // It takes the place of the diet launcher, which the cash record lacks, to show its caption whole.
    if (window.kind() == RecordWindow::Kind::Cash) {
        cmdNextPatient[PostCharges]->setText(QStringLiteral("CASH Assessment   Entry"));
        // Starts where the diet launcher starts and ends where the charge launcher ended: 11715 +
        // 2660 = 14375 = 12875 + 1500.
        cmdNextPatient[PostCharges]->setGeometry(twipsRect(11715, 5160, 2660, 375));
    }
    // The button's position in the array is its Launcher value, so the captions above must stay in
    // the order of that enum. The lambda copies i, as the loop variable is gone by the time of a
    // click.
    for (int i = 0; i < LauncherCount; ++i) {
        QPushButton* launcher = cmdNextPatient[size_t(i)];
        launcher->setVisible(launcherPresent(i));
        // A kind's absent launchers never enable.
        launcher->setEnabled(launcherPresent(i));
        connect(launcher, &QPushButton::clicked, this, [this, i] { cmdNextPatient_Click(i); });
    }

    // Without canOrder no tick handler is connected, so the picking methods below are not reached
    // from these lists.
    if (m_variant.canOrder) {
        ExamListLine::onUserTick(*lstListLaboratory, this,
                                 [this](int row, const QString& line) { lstListLaboratory_Click(row, line); });
        ExamListLine::onUserTick(*lstListXray, this,
                                 [this](int row, const QString& line) { lstListXray_Click(row, line); });
        ExamListLine::onUserTick(*lstListUltra, this,
                                 [this](int row, const QString& line) { lstListUltra_Click(row, line); });
        ExamListLine::onUserTick(*lstListOthers, this,
                                 [this](int row, const QString& line) { lstListOthers_Click(row, line); });
    }

    if (m_variant.profileList) {
        // Has no size and stays hidden because it is only a store: it holds the member exams of
        // the laboratory profiles picked so far, for the duplicate checks.
        mshflexProfileList = b.add<MSHFlexGrid>(QStringLiteral("mshflexProfileList"), 0, 0, 0, 0);
        mshflexProfileList->hide();
    }
}

// Pickers are windows of their own, so they are unloaded explicitly here. A QPointer turns null by
// itself when its picker was destroyed earlier, so no slot can hold a dangling pointer.
SendRequestsArea::~SendRequestsArea()
{
    for (const QPointer<ExamPicker>& loaded : m_pickers)
        Forms::unload(loaded);
}

// Creates the picker on first use and returns the same one until it is unloaded. The catalogue
// must be one that has an ExamPicker member, which Q_ASSERT checks in debug builds only; its enum
// value is the slot number.
ExamPicker& SendRequestsArea::picker(Catalogue catalogue)
{
    const ExamPicker::Member* member = ExamPicker::member(catalogue);
    Q_ASSERT(member);
    QPointer<ExamPicker>& slot = m_pickers.at(size_t(catalogue));
    if (!slot) {
        slot = new ExamPicker(*member, *this);
        Forms::registerLoaded(slot);
    }
    return *slot;
}

// Never creates a picker, unlike picker(), so it suits callers that only want to know what is
// already there.
ExamPicker* SendRequestsArea::loadedPicker(Catalogue catalogue) const { return m_pickers.at(size_t(catalogue)); }

void SendRequestsArea::unloadPicker(Catalogue catalogue)
{
    QPointer<ExamPicker>& slot = m_pickers.at(size_t(catalogue));
    ExamPicker* picker = slot;
    // The slot is emptied before the unload, so code that runs while the picker closes finds none
    // loaded instead of one on its way out.
    slot = nullptr;
    Forms::unload(picker);
}

bool SendRequestsArea::launcherPresent(int index) const
{
    const auto& absent = m_variant.absentLaunchers;
    return std::find(absent.begin(), absent.end(), index) == absent.end();
}

// Starts the tab afresh: marks reset, grids emptied, then lists emptied and refilled. The grid
// goes first with all its orders, so no order row outlives the list lines it points to.
void SendRequestsArea::Initialize()
{
    // The zeros also wipe the patient's own transplant and dialysis codes, so a caller that goes
    // on with the same patient has to read those again afterwards, as Reset_Orders does.
    ExamChecks.SpecimenCode = QStringLiteral("0");
    ExamChecks.TransplantID = QStringLiteral("0");
    ExamChecks.DialysisID = QStringLiteral("0");

    layoutOrdersGrid();
    if (mshflexProfileList)
        setUpProfileList(*mshflexProfileList);

    // Every list is emptied before any is read, so a catalogue that cannot be read leaves the
    // lists after it empty rather than holding an earlier patient's ticks.
    std::vector<std::pair<QListWidget*, Catalogue>> lists;
    for (Catalogue department : {Catalogue::Audio, Catalogue::HS, Catalogue::Nuclear, Catalogue::PT, Catalogue::RTS,
                                 Catalogue::CT, Catalogue::Neuro}) {
        if (department == Catalogue::Neuro && !m_variant.neurologyList)
            continue;
        // Asking for the picker also loads it when it is not there yet, so after this loop each
        // department listed above has one, apart from neurology when the variant leaves it out.
        lists.emplace_back(picker(department).list, department);
    }
    lists.insert(lists.begin(), {{lstListLaboratory, Catalogue::Laboratory},
                                 {lstListXray, Catalogue::Xray},
                                 {lstListUltra, Catalogue::Ultra},
                                 {lstListOthers, Catalogue::Others}});
    for (auto& [list, catalogue] : lists)
        list->clear();
    ExamChecks.PendingMsgHead = QStringLiteral("The same exam had been requested at...");
    ExamChecks.PendingMsgTail = QStringLiteral("   and it is Pending...");

    // Puts the filling in the order of the Catalogue enum, whatever order the two groups were
    // added in.
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // One guard spans the whole loop, so the first catalogue that fails ends the filling and the
    // failure is not repeated for each list after it.
    runGuarded({}, [&] {
        for (auto& [list, catalogue] : lists)
            Fill_ExamList(*list, catalogue);
    });
}

// Clears the grid and sets its columns anew, which drops every order row in it; callers that must
// keep orders may not call this.
void SendRequestsArea::layoutOrdersGrid()
{
    MSHFlexGrid& g = *mshflexOrders;
    // The visible columns take their share of the grid's own width, read each time.
    const double w = pixelsToTwips(g.width());
    // For a grid 3900 twips wide, a narrow column gets 3900 / 13 + 500 = 800 and the remarks
    // column 300 + 3000 = 3300.
    const int narrow = qRound(w / 13 + 500);
    constexpr int fixedWidth = 1;
    // Columns start at width 0 and only those named below get one, so a column added to the grid
    // stays hidden until it is given a width here.
    std::vector<int> widths(size_t(m_variant.orderColumns), 0);   // from LIST on: hidden
    widths[OrderCol::Fixed] = fixedWidth;
    for (int c : {OrderCol::Dept, OrderCol::Code, OrderCol::Qty, OrderCol::Amount, OrderCol::Section, OrderCol::Stat})
        widths[size_t(c)] = narrow;
    widths[OrderCol::Description] = fixedWidth + 4000;
    widths[OrderCol::Remarks] = qRound(w / 13 + 3000);
    g.Clear();
    g.setLayout(kOrdersFormat, widths);
}

// An emptied grid still has its header and one blank data row, so two rows alone prove nothing and
// the department cell decides. With three rows or more there is an order without looking.
bool SendRequestsArea::hasUnsentOrders() const
{
    const int rows = mshflexOrders->Rows();
    return rows > 2 || (rows == 2 && !mshflexOrders->TextMatrix(1, OrderCol::Dept).isEmpty());
}

// The breaks leave only the switch, so launched is emitted even when a gate refused. It tells that
// the launcher was used, not that a window opened.
void SendRequestsArea::cmdNextPatient_Click(int index)
{
    if (!launcherPresent(index))
        return;
    const bool cash = window().kind() == RecordWindow::Kind::Cash;
    switch (index) {
    case Pharmacy:
    case CentralSupply: {
        const QString dept = index == Pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
        // The cash record skips the launcher gates and the reload of the request lists, both of
        // which belong to the charge record's path below.
        if (cash) {
            Request_WardOrders(dept);
            break;
        }
        if (!Pass_LauncherGates(dept))
            break;
        Request_WardOrders(dept);
        Load_RequestLists();
        break;
    }
    case ReprintForm: frmReprintLabForm::Open(window()); break;
    case Cytology: Request_Histopathology(); break;
    case NewDiet: Post_NewDiet(); break;
    case PostCharges: Post_Charges(); break;
    default: break;
    }
    emit launched(index);
}

// Neurology closes only when the caller asks and the variant has it. The signal carries that
// combined answer, not the caller's wish.
void SendRequestsArea::Close_ExamPickers(bool withNeurology)
{
    const bool neurology = withNeurology && m_variant.neurologyList;
    for (size_t department = 0; department < m_pickers.size(); ++department)
        if (Catalogue(department) != Catalogue::Neuro || neurology)
            unloadPicker(Catalogue(department));
    emit examPickersClosed(neurology);
}

// --- ordering exams --------------------------------------------------------------------------------

bool SendRequestsArea::askExamDetails(const QString& examId, const QString& deptId)
{
    // Enter, the dialog's one way out, always leaves a priority; none means it never showed.
    RemarksAnswer.StatFlag.clear();
    // The answer is read from the shared RemarksAnswer on the next line, so this relies on ShowFor
    // returning only once the dialog is done.
    frmRemarks::ShowFor(examId, deptId);
    return !RemarksAnswer.StatFlag.isEmpty();
}

// Works on PickedExamCode and ExamAlreadyOrdered, so the caller must set both for the current pick
// first; a stale flag would refuse or admit the wrong exam. The first check that objects ends the
// pick.
bool SendRequestsArea::passRequestChecks(const QString& dept)
{
    const QString admission = window().txtId->text();
    if (Check_PendingRequest(admission, PickedExamCode, dept))
        return false;
    if (Check_ProcessedRequest(admission, PickedExamCode, dept))
        return false;
    if (ExamAlreadyOrdered) {
        MsgBox(QStringLiteral("Examination is already in the Orders List!"), vbExclamation, QStringLiteral("Message"));
        return false;
    }
    return true;
}

void SendRequestsArea::settlePick(QListWidget& list)
{
    // A line is ticked exactly while its order stands, whatever refused or failed: a line ticked
    // without an order, or unticked while Save would still send its order, would mislead.
    const bool ordered = Find_ListOrder(*mshflexOrders, list.objectName(), PickedListText) != 0;
    ExamListLine::settle(list, lineItem(list, PickedListText), ordered);
    list.update();
}

// The common path of the catalogue lists that write order rows. It is called after the tick has
// changed, so the item's state is what the user wants: checked runs `order`, unchecked withdraws
// the row. The gates apply to both, and a refused withdrawal leaves the row, so settlePick ticks
// the line again.
void SendRequestsArea::pickExam(QListWidget& list, int row, const QString& line, const QString& dept,
                                const std::function<void(QListWidgetItem&)>& order)
{
    QListWidgetItem* item = list.item(row);
    // Set before the gates, because settlePick needs the text on every way out, refusals and
    // failures included.
    PickedListText = line;
    runGuarded(QString(), [&] {
        RequestGates gates(window());
        if (!gates.passAll(*findDepartment(dept)))
            return;
        PickedExamCode = ExamListLine::code(*item);
        if (item->checkState() != Qt::Checked) {
            // A laboratory profile withdrawn takes its member exams out of the profile list.
            if (dept == kLaboratory)
                Remove_ProfileRows(PickedExamCode, *mshflexProfileList);
            Remove_OrderRow(*mshflexOrders, Find_ListOrder(*mshflexOrders, list.objectName(), PickedListText));
            return;
        }
        order(*item);
    });
    // Stands outside the guarded block, so it also runs after a failure inside it.
    settlePick(list);
}

// Records where the order came from, so that taking the row back can untick the right line. The
// text identifies the line; the index is only a quick first guess.
void SendRequestsArea::pickedFrom(OrderValues& row, QListWidget& list, QListWidgetItem& item) const
{
    row.list = list.objectName();
    row.string = PickedListText;
    // Looked up again because the item handed in may no longer be the one the list shows; it
    // serves only when the text is not found.
    QListWidgetItem* now = lineItem(list, PickedListText);
    row.index = QString::number(list.row(now ? now : &item));
}

void SendRequestsArea::lstListLaboratory_Click(int row, const QString& line)
{
    QListWidget& list = *lstListLaboratory;
    // Lives outside the guarded call and is passed by reference, so it still tells that the
    // profile was loaded if a later step of the order fails.
    bool profileLoaded = false;
    pickExam(list, row, line, kLaboratory,
             [&](QListWidgetItem& item) { orderLaboratoryExam(list, item, profileLoaded); });
    // A profile whose pick was abandoned takes its member exams back with it.
    if (profileLoaded && !Find_ListOrder(*mshflexOrders, kLaboratoryList, PickedListText))
        Remove_ProfileRows(PickedExamCode, *mshflexProfileList);
}

// Writes the order row last, so a return or failure on the way leaves no row and the line ends up
// unticked. The duplicate flag is set first because passRequestChecks reads it.
void SendRequestsArea::orderLaboratoryExam(QListWidget& list, QListWidgetItem& item, bool& profileLoaded)
{
    MSHFlexGrid& profiles = *mshflexProfileList;
    ExamAlreadyOrdered = Check_OrderExists(*mshflexOrders, kLaboratory, PickedExamCode);
    if (!passRequestChecks(kLaboratory))
        return;
    // There are three cases. A profile loads its member exams and takes out single orders it
    // already covers; an exam inside a profile picked earlier is dropped, since the profile
    // includes it; any other exam goes straight on to the details.
    if (Load_ProfileList(PickedExamCode, profiles)) {
        profileLoaded = true;
        if (Check_OrderInProfile(profiles, *mshflexOrders, OrderCol::Code))
            Remove_ProfileOrders(profiles, *mshflexOrders, OrderCol::Code, &list);
    } else if (Check_ExamInProfile(PickedExamCode, profiles)) {
        return;
    }
    if (!askExamDetails(PickedExamCode, kLaboratory))
        return;
    const ExamListLine::Fields fields = ExamListLine::readLaboratory(PickedListText);
    OrderValues row;
    // The price depends on the patient's room class as well as the exam, so the same exam can cost
    // differently for another patient.
    row.amount = pesoText(Get_ExamAmount(fields.dept, PickedExamCode, patient().RoomClass), PesoForm::SignPosition);
    row.dept = fields.dept;
    row.code = PickedExamCode;
    row.description = fields.description;
    row.qty = QString::number(RemarksAnswer.RequestQuantity);
    row.section = fields.section;
    takeRemarksAnswer(row);
    pickedFrom(row, list, item);
    row.specimen = ExamChecks.SpecimenCode;
    row.studyAccount = RemarksAnswer.StudyCode;
    Write_OrderRow(*mshflexOrders, row);
}

void SendRequestsArea::lstListXray_Click(int row, const QString& line)
{
    pickDepartmentExam(*lstListXray, row, line, QStringLiteral("XR"), false);
}

void SendRequestsArea::lstListUltra_Click(int row, const QString& line)
{
    pickDepartmentExam(*lstListUltra, row, line, QStringLiteral("US"), true);
}

// Supplies pickExam with the order step the x-ray and ultrasound lists share. trimCells changes
// only how the department, code and description cells are written.
void SendRequestsArea::pickDepartmentExam(QListWidget& list, int row, const QString& line, const QString& dept,
                                          bool trimCells)
{
    pickExam(list, row, line, dept,
             [&](QListWidgetItem& item) { orderDepartmentExam(list, item, dept, trimCells); });
}

// The laboratory's order step without the profile handling. The quantity is fixed at 1 instead of
// being taken from the dialog's answer.
void SendRequestsArea::orderDepartmentExam(QListWidget& list, QListWidgetItem& item, const QString& dept,
                                           bool trimCells)
{
    ExamAlreadyOrdered = Check_OrderExists(*mshflexOrders, dept, PickedExamCode);
    if (!passRequestChecks(dept))
        return;
    if (!askExamDetails(QString(), dept))
        return;
    const ExamListLine::Fields fields = ExamListLine::readDepartment(PickedListText);
    OrderValues row;
    row.amount = pesoText(Get_ExamAmount(fields.dept, PickedExamCode, patient().RoomClass), PesoForm::SignPosition);
    if (trimCells) {
        row.dept = fields.dept;
        row.code = PickedExamCode;
        row.description = fields.description;
    } else {
        // The x-ray list's cells keep the line's own blanks; every reader trims them.
        row.dept = PickedListText.mid(50, 2);
        // The line has fixed positions: characters 0 to 44 are the description, 50 and 51 the
        // department, and 53 to the end the code. A change to the line's layout has to be followed
        // here too.
        row.code = PickedListText.mid(53);
        row.description = PickedListText.left(45);
    }
    row.qty = QStringLiteral("1");
    takeRemarksAnswer(row);
    pickedFrom(row, list, item);
    // The details dialog takes no specimen for these exams; the last laboratory exam's is not theirs.
    row.specimen = QStringLiteral("0");
    Write_OrderRow(*mshflexOrders, row);
}

// Does not use pickExam, because a tick here opens another window and writes no order row itself;
// settlePick would find no order and untick the line. A line whose window opened therefore stays
// ticked.
void SendRequestsArea::lstListOthers_Click(int row, const QString& line)
{
    QListWidget& list = *lstListOthers;
    const bool ticked = list.item(row)->checkState() == Qt::Checked;
    bool putBack = false;
    const bool ran = runGuarded(QString(), [&] {
        RequestGates gates(window());
        gates.refreshRecord();
        // The closed-account gate is asked only after the discharge notice has passed, so the user
        // meets one refusal at a time.
        if (!gates.dischargeNotice() || !gates.closedAccount()) {
            putBack = true;
            return;
        }
        // Unticking opens nothing and closes nothing; it ends here once the record is refreshed
        // and the gates have passed.
        if (!ticked)
            return;
        const QString code = ExamListLine::readOtherDepartment(line).dept;
        const ExamPicker::Member* member = ExamPicker::memberOfDept(code);
        if (!member) {
            // A department without a picker takes its requests through request entry, under the
            // line's name and the blanks that part it from the code; the line stays ticked.
            const QString trimmed = line.trimmed();
            frmRequest::Open(trimmed.left(trimmed.size() - 2), code);
            return;
        }
        ExamPicker& shown = picker(member->catalogue);
        // Neurology skips this block: its picker gets no department text here, and neither the
        // clearance nor the cash gate is asked.
        if (member->catalogue != Catalogue::Neuro) {
            shown.deptBox->setText(line);
            const DepartmentCode& dept = *findDepartment(code);
            if (!gates.departmentClearance(dept) || !gates.cashBasis(dept)) {
                putBack = true;
                return;
            }
        }
        shown.showFor(line);
    });
    // Covers both a refusal and a failure. The line is found by its text, not by `row`, which may
    // no longer be its place.
    if (!ran || putBack) {
        if (QListWidgetItem* item = lineItem(list, line))
            ExamListLine::untick(list, list.row(item));
        list.update();
    }
}

// Needs no tick and leaves the picking state alone. If a gate refuses, request entry does not open
// and nothing has to be undone.
void SendRequestsArea::searchExams(const QString& dept, const QString& caption)
{
    runGuarded(QString(), [&] {
        RequestGates gates(window());
        if (gates.passAll(*findDepartment(dept)))
            frmRequest::Open(caption, dept);
    });
}

void SendRequestsArea::cmdLabMore_Click()
{
    searchExams(kLaboratory, QStringLiteral("Laboratory Request Entry"));
}

void SendRequestsArea::cmdXrayMore_Click()
{
    searchExams(QStringLiteral("XR"), QStringLiteral("Xray Request Entry"));
}

void SendRequestsArea::cmdUltraMore_Click()
{
    searchExams(QStringLiteral("US"), QStringLiteral("Ultrasound Request Entry"));
}

// The list of other departments is left out, since its ticks write no order rows here. Null means
// there is no line to untick, and the caller must still be able to remove the order.
QListWidget* SendRequestsArea::sourceList(const QString& listName) const
{
    for (QListWidget* own : {lstListUltra, lstListXray, lstListLaboratory})
        if (listName == own->objectName())
            return own;
    // A picker not loaded holds no lines to put back.
    const ExamPicker::Member* member = ExamPicker::memberOfList(listName);
    ExamPicker* loaded = member ? loadedPicker(member->catalogue) : nullptr;
    return loaded ? loaded->list : nullptr;
}

void SendRequestsArea::mshflexOrders_DblClick()
{
    MSHFlexGrid& g = *mshflexOrders;
    const int r = g.Row();
    // Ignores the header, a row outside the grid and the blank row an empty grid keeps, so Delete
    // without an order does nothing.
    if (r < 1 || r >= g.Rows() || (g.Rows() == 2 && g.TextMatrix(1, OrderCol::Dept).isEmpty()))
        return;
    if (QListWidget* list = sourceList(g.TextMatrix(r, OrderCol::List))) {
        // The line the row was picked from: at the index the row kept, else wherever the list now
        // holds that text; a list rebuilt since without it has nothing to put back.
        const QString line = g.TextMatrix(r, OrderCol::String);
        bool numeric = false;
        // Say the row kept index 4 and a line sorted in above has since moved its line to 5: the
        // text at 4 differs, so the search by text finds it. A cell that is not a number, or an
        // index past the end, takes the same way.
        const int index = g.TextMatrix(r, OrderCol::Index).toInt(&numeric);
        QListWidgetItem* item = numeric ? list->item(index) : nullptr;
        if (!item || item->text() != line)
            item = lineItem(*list, line);
        if (item)
            ExamListLine::untick(*list, list->row(item));
        list->update();
    }
    // Only a laboratory order can be a profile; another department's exam of the same code is not.
    if (mshflexProfileList && g.TextMatrix(r, OrderCol::Dept).trimmed() == kLaboratory)
        Remove_ProfileRows(g.TextMatrix(r, OrderCol::Code).trimmed(), *mshflexProfileList);
    // Comes last because the steps above still read the cells of row r; once it is removed, r may
    // be another order or none.
    Remove_OrderRow(g, r);
}

// Delete shares the double-click's path, so it too acts on the grid's current row, unticks the
// line and clears the profile's exams.
void SendRequestsArea::cmdDelete_Click() { mshflexOrders_DblClick(); }
