/*
 * Builds the fixed-position text of exam lines, cuts it apart again, draws it and handles the
 * ticks of the lists that hold it. The catalogue code composes a line and wraps it with item();
 * readers later take the code from the item's data, or from the text when there is none. Drawing
 * and the drawn() query share layOut, so both work from the same rectangles. Programmatic changes
 * go through add, untick and tick, which block the list's signals; onUserTick listens to
 * itemChanged and relies on that silence to hear nothing but unblocked changes.
 */
#include "orders/ExamListLine.h"

#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QTimer>
#include <memory>

namespace ExamListLine {

namespace {

constexpr int kDescriptionWidth = 45;
// Counted from 0, a laboratory line has its section at 52-54 and its code from 55; a department
// line has a blank at 52 and its code from 53. The builders and the readers below must agree on
// this.
constexpr int kDeptPosition = 50;   // from 0: the department code stands at 51-52
constexpr int kCodeWidth = 4;
constexpr int kCodeRole = Qt::UserRole;

// "12" becomes two blanks and "12"; a code of five characters is returned unchanged and makes the
// line longer.
QString rightAligned(const QString& code)
{
    return code.size() < kCodeWidth ? QString(kCodeWidth - code.size(), QLatin1Char(' ')) + code : code;
}

// leftJustified pads but does not cut. The builders pass at most 45 characters, so at least five
// blanks stand before the department, and parts() finds its gap even after a full-width
// description.
QString withDeptAt51(const QString& description)
{
    return description.leftJustified(kDeptPosition, QLatin1Char(' '));
}

// From the code position to the end: the four characters of a usual line, a longer code whole.
QString codeFrom(const QString& line, int position)
{
    return line.mid(position).trimmed();
}

} // namespace

QString description(const QString& text)
{
    const QString cut = text.left(kDescriptionWidth);
    QString built = cut.left(1).toUpper() + cut.mid(1).toLower();
    return built.trimmed().leftJustified(kDescriptionWidth, QLatin1Char(' '));
}

QString laboratory(const QString& desc, const QString& section, const QString& code)
{
    const QString trimmed = section.trimmed();
    // A short section is padded so the code keeps its position: with section "H" and code "12" the
    // text after the description's 50 characters is "LBH", two blanks, two more blanks and "12".
    const QString sectionPart = trimmed.size() < 3 ? trimmed.leftJustified(3, QLatin1Char(' ')) : section;
    return withDeptAt51(description(desc).trimmed()) + QStringLiteral("LB") + sectionPart + rightAligned(code);
}

QString department(const QString& desc, const QString& deptCode, const QString& code)
{
    return withDeptAt51(description(desc).trimmed()) + deptCode + QLatin1Char(' ') + rightAligned(code);
}

QString otherDepartment(const QString& itemName, const QString& revenueId)
{
    return itemName.trimmed() + QString(30, QLatin1Char(' ')) + revenueId.trimmed();
}

Fields readLaboratory(const QString& line)
{
    return {line.mid(kDeptPosition, 2).trimmed(), line.mid(52, 3).trimmed(), codeFrom(line, 55),
            line.left(kDescriptionWidth).trimmed()};
}

Fields readDepartment(const QString& line)
{
    return {line.mid(kDeptPosition, 2).trimmed(), QString(), codeFrom(line, 53),
            line.left(kDescriptionWidth).trimmed()};
}

// Works from the end of the line because the name has no fixed width: the last two characters are
// the department, which relies on a two-letter code.
Fields readOtherDepartment(const QString& line)
{
    return {line.right(2).trimmed(), QString(), QString(), line.left(line.size() - 2).trimmed()};
}

QString code(const QListWidgetItem& item)
{
    const QVariant data = item.data(kCodeRole);
    if (data.isValid())
        return data.toString().trimmed();
    // Without data the layout has to be told from the text: "LB" at the department position means
    // the code starts at 55, otherwise at 53.
    const QString text = item.text();
    return text.mid(kDeptPosition, 2) == QLatin1String("LB") ? readLaboratory(text).code : readDepartment(text).code;
}

namespace {

// A line's name and what stands after its padding.
std::pair<QString, QString> parts(const QString& line)
{
    static const QRegularExpression padding(QStringLiteral("\\s{2,}"));
    const QString text = line.trimmed();
    // The first run of two or more blanks ends the name, single blanks stay part of it. "Chest
    // pa", its padding and "XR   12" give "Chest pa" and "XR   12"; a text without such a run is
    // all name.
    const QRegularExpressionMatch gap = padding.match(text);
    if (!gap.hasMatch())
        return {text, QString()};
    return {text.left(gap.capturedStart()), text.mid(gap.capturedEnd())};
}

// The room a line's text takes in the viewport: the style's text room, never past the viewport's
// right edge less the style's margin.
QRect textRoom(const QListWidget& list, const QStyleOptionViewItem& opt)
{
    const QStyle* style = list.style();
    QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, &list);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    room.setRight(std::min(room.right(), list.viewport()->width() - 1 - margin));
    return room.adjusted(margin, 0, -margin, 0);
}

// The rest is measured first and keeps its full width at the right; the name gets what is left. In
// a room 200 pixels wide from 0, a rest of 60 starts at 140, and with a gap of 10 the name has 130
// before it is elided. When the rest leaves no space, the name's width stops at 0 instead of going
// negative.
Drawn layOut(const QListWidget& list, const QStyleOptionViewItem& opt, const QString& line)
{
    const auto [name, rest] = parts(line);
    const QFontMetrics metrics(opt.font);
    const QRect room = textRoom(list, opt);
    Drawn d;
    d.rest = rest;
    const int restWidth = rest.isEmpty() ? 0 : metrics.horizontalAdvance(rest);
    d.restRoom = QRect(room.right() + 1 - restWidth, room.top(), restWidth, room.height());
    const int gap = rest.isEmpty() ? 0 : metrics.horizontalAdvance(QStringLiteral("  "));
    d.nameRoom = QRect(room.left(), room.top(), std::max(0, d.restRoom.left() - gap - room.left()), room.height());
    d.name = metrics.elidedText(name, Qt::ElideRight, d.nameRoom.width());
    return d;
}

class WholeLineDelegate : public QStyledItemDelegate
{
public:
    explicit WholeLineDelegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Laid out while the option still holds the line's text; the text is emptied afterwards so
        // that the style does not draw it a second time under the two parts.
        const Drawn d = layOut(*m_list, opt, opt.text);
        // The panel, the selection, the tick box and the focus frame as the style draws them.
        opt.text.clear();
        const QStyle* style = m_list->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_list);
        painter->save();
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // A list in a window without the focus uses the inactive colours, to match the selection
        // panel the style has just drawn.
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
        painter->setFont(opt.font);
        painter->drawText(d.nameRoom, int(Qt::AlignLeft | Qt::AlignVCenter), d.name);
        painter->drawText(d.restRoom, int(Qt::AlignRight | Qt::AlignVCenter), d.rest);
        painter->restore();
    }

    // Never wider than the list shows: nothing to scroll to sideways.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::min(size.width(), m_list->viewport()->width()));
        return size;
    }

    // Builds by hand the option a view would pass to paint(), with the row's own rectangle and the
    // list's font, because no painting is going on when this is asked.
    Drawn drawnAt(int row) const
    {
        const QModelIndex index = m_list->model()->index(row, 0);
        QStyleOptionViewItem opt;
        opt.initFrom(m_list->viewport());
        opt.font = m_list->font();
        opt.rect = m_list->visualRect(index);
        opt.features |= QStyleOptionViewItem::HasDisplay;
        initStyleOption(&opt, index);
        return layOut(*m_list, opt, opt.text);
    }

private:
    // Also the delegate's parent, so the delegate is deleted with the list and does not outlive
    // this pointer.
    QListWidget* m_list;
};

} // namespace

void showWhole(QListWidget& list)
{
    // setItemDelegate does not take ownership; the list owns the delegate as its QObject parent.
    list.setItemDelegate(new WholeLineDelegate(&list));
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the items out again when the list is resized, so their widths follow the viewport's new
    // width.
    list.setResizeMode(QListView::Adjust);
}

Drawn drawn(const QListWidget& list, int row)
{
    if (const auto* whole = dynamic_cast<const WholeLineDelegate*>(list.itemDelegate()))
        return whole->drawnAt(row);
    // A list drawn by the style shows the line as one text from the left.
    const QListWidgetItem* line = list.item(row);
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    return {line ? line->text() : QString(), rect, QString(), QRect()};
}

// The caller owns the item until it is added to a list. A null code stores no data at all, which
// is what sends code() to the text positions.
QListWidgetItem* item(const QString& line, const QString& code)
{
    auto* made = new QListWidgetItem(line);
    made->setFlags(made->flags() | Qt::ItemIsUserCheckable);
    made->setCheckState(Qt::Unchecked);
    if (!code.isNull())
        made->setData(kCodeRole, code);
    return made;
}

QListWidgetItem* add(QListWidget& list, const QString& line, const QString& code)
{
    const QSignalBlocker quiet(list);
    QListWidgetItem* added = item(line, code);
    list.addItem(added);
    return added;
}

// Deletes the old item, so a pointer to it is dead afterwards and callers must go on with the
// returned one. An index outside the list gives null and changes nothing. The code data is carried
// over only if the old item had some.
QListWidgetItem* untick(QListWidget& list, int index)
{
    const QSignalBlocker quiet(list);
    QListWidgetItem* old = list.takeItem(index);
    if (!old)
        return nullptr;
    const QString line = old->text();
    const QVariant data = old->data(kCodeRole);
    delete old;
    return add(list, line, data.isValid() ? data.toString() : QString());
}

void tick(QListWidgetItem& item)
{
    QListWidget* list = item.listWidget();
    // An item that is in no list gives a null pointer here, which QSignalBlocker accepts.
    const QSignalBlocker quiet(list);
    item.setCheckState(Qt::Checked);
}

// An item whose tick already agrees with the order is left alone. The pointer passed in may be
// deleted on the way through untick, so only the returned one may be used. A null item, or one
// belonging to another list, comes back unchanged.
QListWidgetItem* settle(QListWidget& list, QListWidgetItem* item, bool ordered)
{
    if (!item || item->listWidget() != &list)
        return item;
    const bool ticked = item->checkState() == Qt::Checked;
    if (ordered && !ticked)
        tick(*item);
    else if (!ordered && ticked)
        return untick(list, list.row(item));
    return item;
}

// The work is put off with a zero timer until control is back in the event loop. If `context` is
// destroyed first, both the connection and the waiting call go with it; the guard covers the list
// itself being destroyed.
void onUserTick(QListWidget& list, QObject* context, std::function<void(int row, const QString& line)> handler)
{
    QPointer<QListWidget> guard(&list);
    // Ticks given faster than they are handled are handled once, for the tick the item has then.
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&list, &QListWidget::itemChanged, context,
                     [guard, context, handler, pending](QListWidgetItem* item) {
                         if (*pending)
                             return;
                         *pending = true;
                         // The text is kept instead of the item's pointer, since the item may be
                         // deleted before the timer fires; the row is looked up again from it.
                         const QString line = item->text();
                         // The flag is lowered before the handler runs, so a change made while the
                         // handler shows a dialog is scheduled in its turn.
                         QTimer::singleShot(0, context, [guard, line, handler, pending] {
                             *pending = false;
                             // A list emptied or rebuilt meanwhile holds no such tick any more.
                             const QList<QListWidgetItem*> found =
                                 guard ? guard->findItems(line, Qt::MatchExactly) : QList<QListWidgetItem*>();
                             if (!found.isEmpty())
                                 handler(guard->row(found.first()), line);
                         });
                     });
}

} // namespace ExamListLine
