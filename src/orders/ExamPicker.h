#pragma once
// The department exam pickers: one small modal window per department that has no catalogue list of
// its own on "&Send Requests" (audiometry, CT scan, heart station, nuclear medicine, rehabilitation
// medicine, pulmonary, neurology). One class, one member per department (ExamPicker::Member). A
// picker holds its department's catalogue as a check-list: a tick runs the request checks, asks the
// exam's details, prices it and writes an order into the charge record's orders grid; an untick
// takes that order back. Exit (and, for neurology, its close box) unticks the record's
// other-departments line that opened the picker and hides it, keeping its ticks for the next time.
// The pickers are shared by both record windows; the record's Initialize fills their lists.
#include "orders/ExamCatalogues.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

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

    // The picker of a member, loaded (hidden) on first use.
    static ExamPicker& Get(Catalogue catalogue);
    static bool Loaded(Catalogue catalogue);
    // Unloads the pickers: their lines and ticks go. Neurology only when asked.
    static void UnloadAll(bool withNeurology);
    // Unloads one picker, when loaded.
    static void Unload(Catalogue catalogue);
    // Lets the record's Initialize reach every picker's list, unless something else already does.
    static void installLists();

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
    explicit ExamPicker(const Member& member);
    // The tick: the request checks, the details, the price and the row. False when refused.
    void orderLine(const QString& code);

    const Member& m_member;
    QString PickedLine;
    bool OrderFound = false;
};
