#include "orders/ExamListLine.h"

#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <memory>

namespace ExamListLine {

namespace {

constexpr int kDescriptionWidth = 45;
constexpr int kDeptPosition = 50;   // from 0: the department code stands at 51-52
constexpr int kCodeWidth = 4;
constexpr int kCodeRole = Qt::UserRole;

QString rightAligned(const QString& code)
{
    return code.size() < kCodeWidth ? QString(kCodeWidth - code.size(), QLatin1Char(' ')) + code : code;
}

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

Fields readOtherDepartment(const QString& line)
{
    return {line.right(2).trimmed(), QString(), QString(), line.left(line.size() - 2).trimmed()};
}

QString code(const QListWidgetItem& item)
{
    const QVariant data = item.data(kCodeRole);
    if (data.isValid())
        return data.toString().trimmed();
    const QString text = item.text();
    return text.mid(kDeptPosition, 2) == QLatin1String("LB") ? readLaboratory(text).code : readDepartment(text).code;
}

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
    const QSignalBlocker quiet(list);
    item.setCheckState(Qt::Checked);
}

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
                         const QString line = item->text();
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
