#pragma once
// One item of an exam catalogue list: the description, department, laboratory section and code at
// fixed character positions, so that an order row can keep the whole text and the line can be put
// back into its list when the order is taken back. The item also carries its exam code as data:
// a code longer than four characters makes the text longer than the fixed positions allow, and
// every reader takes the code from the item, never from the positions.
#include <QRect>
#include <QString>

#include <functional>

class QListWidget;
class QObject;
class QListWidgetItem;

namespace ExamListLine {

// The description as a line shows it: first character upper case, the next 44 lower case, cut to
// 45, trimmed, padded to 45.
QString description(const QString& text);

// A catalogue line. The laboratory's department part is "LB" and three section characters, the others' their two
// letters and one blank. The code is right-aligned in four characters, or written whole.
QString laboratory(const QString& description, const QString& section, const QString& code);
QString department(const QString& description, const QString& deptCode, const QString& code);
// The other-departments list: the department's name, 30 blanks, its two-letter code.
QString otherDepartment(const QString& itemName, const QString& revenueId);

struct Fields
{
    QString dept;
    QString section;   // laboratory lines only
    QString code;
    QString description;
};
// What a reader cuts out of a line's text, trimmed; the code runs from its position to the end.
Fields readLaboratory(const QString& line);
Fields readDepartment(const QString& line);
// The department of an other-departments line (its last two characters) and its name.
Fields readOtherDepartment(const QString& line);

// The exam code an item carries; the text's code positions when the item carries none.
QString code(const QListWidgetItem& item);

// A line's item: a check box, unticked, the code as data (none for an other-departments line).
QListWidgetItem* item(const QString& line, const QString& code);
// Adds a line with a check box, unticked, carrying its code, without raising the list's click
// handling (a programmatic removal and re-adding is not the user ticking an exam).
QListWidgetItem* add(QListWidget& list, const QString& line, const QString& code);
// Takes an item out of its list and adds its text back, unticked, the same quiet way; the new
// item (at its sorted place) is returned.
QListWidgetItem* untick(QListWidget& list, int index);
// Ticks an item again, the same quiet way.
void tick(QListWidgetItem& item);
// Makes an item's tick say whether its order stands: ticked, or put back unticked at its sorted
// place. Returns the item as it now stands.
QListWidgetItem* settle(QListWidget& list, QListWidgetItem* item, bool ordered);

// Shows the list's lines as the nurse reads them: the name from the left, cut short with an ellipsis
// where the list is too narrow for it, and what stands after the name's padding (the department,
// the section, the code) whole at the list's right edge, so the list never scrolls sideways. The
// lines' texts stay as they are.
void showWhole(QListWidget& list);
// Where a line is drawn, in the list's viewport, by showWhole: the name as shown (cut or whole)
// and its room, and the rest (the department, section and code) and its room.
struct Drawn
{
    QString name;
    QRect nameRoom;
    QString rest;
    QRect restRoom;
};
Drawn drawn(const QListWidget& list, int row);

// Runs `handler` for every tick or untick the user gives an item of the list (mouse or space bar),
// once the list has finished handling the input: the handler may take items out and put them back
// and show dialogs without pulling the item from under the list. Quiet changes (add, untick, tick)
// never reach it. `handler` gets the row the line then stands at, and its text.
void onUserTick(QListWidget& list, QObject* context, std::function<void(int row, const QString& line)> handler);

} // namespace ExamListLine
