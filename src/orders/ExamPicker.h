#pragma once
// The department exam pickers: one small modal window per department that has no catalogue list of
// its own on "&Send Requests" (audiometry, CT scan, heart station, nuclear medicine, rehabilitation
// medicine, pulmonary, neurology). One class, one member per department (ExamPicker::Member). A
// picker holds its department's catalogue as a check-list: a tick runs the request checks, asks the
// exam's details, prices it and writes an order into its record's orders grid; an untick
// takes that order back. Exit (and, for neurology, its close box) unticks the record's
// other-departments line that opened the picker and hides it, keeping its ticks for the next time.
// Each picker belongs to one record window's "&Send Requests" area, which loads it, fills its list
// and unloads it (SendRequestsArea::picker): a record never empties or takes away the pickers of
// another, nor of the window that took its place for the next patient.
#include "orders/ExamCatalogues.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;
class SendRequestsArea;

class ExamPicker : public QDialog
{
    Q_OBJECT

public:
    struct Member
    {
        Catalogue catalogue;
        const char* window;       // object name: frmAudio, frmCTfile, ...
        const char* caption;
        const char* dept;
        const char* listName;     // the order rows' LIST cell names it
        const char* exitName;
        const char* deptBoxName;
        bool priced;              // audiometry carries no price and no priority
        int width, height;        // inner area, twips
        int left, top;            // -1: centred on the record window
        bool movable;
        bool closeBox;
    };

    // The member of a catalogue, of a department code, of an orders-grid LIST value; null for none.
    static const Member* member(Catalogue catalogue);
    static const Member* memberOfDept(const QString& dept);
    static const Member* memberOfList(const QString& listName);

    // The charge record's picker of a member (the one that orders), loaded (hidden) when needed.
    static ExamPicker& Get(Catalogue catalogue);
    // A hidden picker of the record whose "&Send Requests" area `orders` is; only that area makes
    // one (SendRequestsArea::picker).
    ExamPicker(const Member& member, SendRequestsArea& orders);

    const Member& config() const { return m_member; }

    QListWidget* list = nullptr;      // lstListAudio, lstListCT, ...
    QLineEdit* deptBox = nullptr;     // invisible: the other-departments line that opened the picker
    QPushButton* cmdExit = nullptr;

    // The record window writes the other-departments line into the box, then shows the picker and
    // waits until it hides.
    void showFor(const QString& othersLine);

    void list_Click(int row, const QString& line);
    void cmdExit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The tick: the request checks, the details, the price and the row. False when refused.
    void orderLine(const QString& code);

    const Member& m_member;
    // The area the picker orders into; gone only when the picker is about to go too.
    QPointer<SendRequestsArea> m_orders;
    QString PickedLine;
    bool OrderFound = false;
};
