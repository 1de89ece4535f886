/*
 * Turns ticks in a department's exam list into rows of the record's orders grid, and unticks into
 * their removal. The area sets the opening line through showFor, which shows the picker modally;
 * each user tick then arrives at list_Click, which removes an order or has orderLine check, ask,
 * price and write one. Afterwards the grid decides: the tick is set to whether an order for that
 * line is found there. Exit, the close event and, where there is a close box, Escape all end in
 * cmdExit_Click, which unticks the opening line and hides the window.
 */
#include "orders/ExamPicker.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "common/RecordWindow.h"
#include "orders/ExamListLine.h"
#include "orders/OrderRows.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/frmRemarks.h"
#include "requests/OrderRow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <array>

namespace {

// Found by searching, so the order of entries is free. The laboratory, X-ray, ultrasound and
// other-departments catalogues have no entry, and the lookups return null for them. The list names
// are also written into order rows and must stay the same in both uses.
const std::array<ExamPicker::Member, 7> kMembers{{
    {Catalogue::Audio, "frmAudio", "Audiometry Examinations", "AU", "lstListAudio", "cmdAUexit", "txtAUDept", false,
     4845, 7110, 3000, 1590, false, false},
    {Catalogue::CT, "frmCTfile", "CT Scan Examinations", "CT", "lstListCT", "cmdCtexit", "txtCtdept", true, 5475, 7080,
     2925, 1590, false, false},
    {Catalogue::HS, "frmHeart", "Heart Station Examinations", "HS", "lstListHS", "cmdHSexit", "txtHSDept", true, 4620,
     6930, 3000, 1590, false, false},
    {Catalogue::Nuclear, "frmNuclear", "Nuclear Medicine Examinations", "NU", "lstListNuclear", "cmdNUexit",
     "txtNUDept", true, 4845, 6945, 3000, 1590, false, false},
    {Catalogue::PT, "frmPTFile", "PTExaminations", "PT", "lstListPT", "cmdPTExit", "txtPtDept", true, 5010, 7215, 3675,
     1425, false, false},
    {Catalogue::RTS, "frmRTfile", "Pulmonary Examinations", "PA", "lstListRTS", "cmdRTExit", "txtRTdept", true, 4845,
     7380, 2925, 1425, true, false},
    {Catalogue::Neuro, "frmNeuRoExams", "Neurology Examinations", "NE", "lstListNeuro", "cmdNEexit", "txtNEDept", true,
     4815, 7080, -1, -1, false, true},
}};

} // namespace

const ExamPicker::Member* ExamPicker::member(Catalogue catalogue)
{
    for (const Member& m : kMembers)
        if (m.catalogue == catalogue)
            return &m;
    return nullptr;
}

const ExamPicker::Member* ExamPicker::memberOfDept(const QString& dept)
{
    for (const Member& m : kMembers)
        if (dept == QLatin1String(m.dept))
            return &m;
    return nullptr;
}

const ExamPicker::Member* ExamPicker::memberOfList(const QString& listName)
{
    for (const Member& m : kMembers)
        if (listName == QLatin1String(m.listName))
            return &m;
    return nullptr;
}

ExamPicker& ExamPicker::Get(Catalogue catalogue)
{
    auto* orders = RecordWindow::instance(RecordWindow::Kind::Charge).area<SendRequestsArea>();
    // The charge record must already have its orders area; Q_ASSERT checks this only in builds
    // that keep assertions.
    Q_ASSERT(orders);
    return orders->picker(catalogue);
}

// Keeps a reference to `member`, so the entry must outlive the picker, as those of the static
// table do.
ExamPicker::ExamPicker(const Member& member, SendRequestsArea& orders)
    : QDialog(nullptr), m_member(member), m_orders(&orders)
{
    setObjectName(QString::fromLatin1(member.window));
    setWindowTitle(QString::fromLatin1(member.caption));
    setFixedSize(twipsSize(member.width, member.height));
    if (member.left >= 0)
        move(twipsPoint(member.left, member.top));

    ControlBuilder b(this);
    constexpr int kExitHeight = 375, kExitWidth = 1095, kMargin = 60;
    // Three margins are taken off: above the list, between list and button, and below the button.
    // At height 7080 the list is 7080 - 375 - 180 = 6525 high and ends at 6585, and the button
    // starts at 6645.
    list = b.listBox(QString::fromLatin1(member.listName), kMargin, kMargin, member.width - 2 * kMargin,
                     member.height - kExitHeight - 3 * kMargin);
    // Fill_ExamList restores this setting after loading, and an unticked line returns to its
    // sorted place because of it.
    list->setSortingEnabled(true);
    list->setFont(formFont(9.75, false, QStringLiteral("Courier New")));
    ExamListLine::showWhole(*list);
    cmdExit = b.button(QString::fromLatin1(member.exitName), QStringLiteral("&Exit"),
                       member.width - kExitWidth - kMargin, member.height - kExitHeight - kMargin, kExitWidth,
                       kExitHeight);
    deptBox = b.textBox(QString::fromLatin1(member.deptBoxName), 0, 0, 0, 0);
    deptBox->hide();

    ExamListLine::onUserTick(*list, this, [this](int row, const QString& line) { list_Click(row, line); });
    connect(cmdExit, &QPushButton::clicked, this, guarded(QString(), [this] { cmdExit_Click(); }));
    Forms::setTitleBar(this, {.closeBox = member.closeBox, .movable = member.movable});
}

void ExamPicker::showFor(const QString& othersLine)
{
    deptBox->setText(othersLine);
    const QWidget* owner = m_orders ? &m_orders->window() : nullptr;
    // A member without a fixed position is centred at each showing, since the record window may
    // have moved. With the owner's centre at (800, 500) and the picker's own at (160, 230), its
    // corner goes to (640, 270).
    if (m_member.left < 0 && owner)
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    ShowModal(this);
}

// `row` must be a line of the list, as onUserTick ensures by looking it up just before the call.
// The code and the tick are read first, because dialogs may run after that; from then on the line
// is found by its text.
void ExamPicker::list_Click(int row, const QString& line)
{
    SendRequestsArea* area = m_orders;
    if (!area)
        return;
    MSHFlexGrid& orders = *area->mshflexOrders;
    const QString listName = QString::fromLatin1(m_member.listName);
    PickedLine = line;
    QListWidgetItem* item = list->item(row);
    const QString code = ExamListLine::code(*item);
    const bool ticked = item->checkState() == Qt::Checked;
    runGuarded(QString(), [&] {
        OrderFound = Find_ListOrder(orders, listName, PickedLine) != 0;
        if (!ticked) {
            Remove_OrderRow(orders, Find_ListOrder(orders, listName, PickedLine));
            return;
        }
        // An exam that already has its order gets no second row; the settling below leaves its
        // tick standing.
        if (OrderFound)
            return;
        orderLine(code);
    });
    // The line is ticked exactly while its order stands, also after a refusal or a failure.
    const QList<QListWidgetItem*> found = list->findItems(PickedLine, Qt::MatchExactly);
    if (!found.isEmpty())
        ExamListLine::settle(*list, found.first(), Find_ListOrder(orders, listName, PickedLine) != 0);
    list->update();
}

// Writes the row last, so a pending or already processed request, or a details dialog that is not
// accepted, returns with the grid untouched and list_Click then takes the tick off again. The code
// comes from the item, while department and description are cut from the line's text.
void ExamPicker::orderLine(const QString& code)
{
    SendRequestsArea& area = *m_orders;
    const QString admission = area.window().txtId->text();
    const QString dept = QString::fromLatin1(m_member.dept);
    if (Check_PendingRequest(admission, code, dept))
        return;
    if (Check_ProcessedRequest(admission, code, dept))
        return;
    if (!area.askExamDetails(QString(), dept))
        return;
    const ExamListLine::Fields fields = ExamListLine::readDepartment(PickedLine);
    OrderValues row;
    if (m_member.priced)
        row.amount = pesoText(Get_ExamAmount(fields.dept, code, area.patient().RoomClass), PesoForm::SignPosition);
    row.dept = fields.dept;
    row.code = code;
    row.description = fields.description;
    row.qty = QStringLiteral("1");
    // Must come before the priority is cleared and the specimen set: those two assignments are
    // meant to override what the answer put into the row.
    takeRemarksAnswer(row);
    if (!m_member.priced)
        row.stat.clear();
    row.list = QString::fromLatin1(m_member.listName);
    row.string = PickedLine;
    const QList<QListWidgetItem*> found = list->findItems(PickedLine, Qt::MatchExactly);
    // Looked up after the dialogs, so it is the line's place at the time of writing; empty when
    // the list no longer holds the line.
    row.index = found.isEmpty() ? QString() : QString::number(list->row(found.first()));
    // The details dialog takes no specimen for these exams; the last laboratory exam's is not theirs.
    row.specimen = QStringLiteral("0");
    Write_OrderRow(*area.mshflexOrders, row);
}

void ExamPicker::cmdExit_Click()
{
    if (SendRequestsArea* area = m_orders) {
        QListWidget& others = *area->lstListOthers;
        const QString mine = deptBox->text().trimmed();
        // untick takes one item out and puts one back, so the count stays the same during the
        // loop. Both texts are compared trimmed.
        for (int i = 0; i < others.count(); ++i)
            if (others.item(i)->text().trimmed() == mine)
                ExamListLine::untick(others, i);
        others.update();
    }
    hide();
}

void ExamPicker::closeEvent(QCloseEvent* event)
{
    // A picker on screen closes the way its Exit does: hidden, its ticks and the orders they made
    // kept, the line that opened it unticked. Only unloading takes it away.
    if (isVisible()) {
        event->ignore();
        cmdExit_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void ExamPicker::keyPressEvent(QKeyEvent* event)
{
    // Exit is the way out; Escape is not.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handling of Escape would reject the dialog and hide it without unticking
        // the line that opened it. The key is therefore kept from the base class, and acts as Exit
        // only for a member with a close box.
        if (m_member.closeBox)
            cmdExit_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
