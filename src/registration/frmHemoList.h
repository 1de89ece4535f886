#pragma once
#include "registration/PatientListWindow.h"
#include "base/Forms.h"

#include <QRect>
#include <QWidget>

#include <optional>

class QStatusBar;

// "Hemodialysis Patient": the unit's working list of registered patients. Opening a row (double
// click, Enter or one of the three links) fills the current-patient context and opens the clinical
// record of the patient's kind; a right click offers the hemo location.
// Shown with Forms::showChild(&frmHemoList::Get(), frmHemoList::kFrame).
class frmHemoList : public QWidget, public FormInstance<frmHemoList>, public PatientListWindow
{
    Q_OBJECT

public:
    frmHemoList();
    ~frmHemoList() override;

    // The list fills the main window's workspace.
    static constexpr Forms::ChildFrame kFrame{.maximised = true};

    QStatusBar* StatusBar1 = nullptr;

    void Load_HemoPatients();

    void MSHFlexList_Click() override;
    void MSHFlexList_DblClick() override;
    void MSHFlexList_MouseDown(int button) override;
    void lblProcedures_Click(int index) override;

    // True when a row of the list is picked: the hemo location is offered for it.
    bool rowPicked() const;
    // The hemo location dialog for the picked row (the location menu's item); the list is then
    // reloaded with the row kept.
    void showHemoLocation();

protected:
    void runLoader() override { Load_HemoPatients(); }
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The ward's location in column 0, then the registration columns.
    static const DataList& hemoList();
    void Form_Load();
    void openPickedPatient();
    // What the charge record's exit gives back to the list.
    static void returnFromRecord();
    // Reloads the list and makes the row of the same patient current again.
    void reloadKeepingRow(const QString& hospNum, const QString& admissionNum);

    bool m_locationMenuOpen = false;
    // How the list's frame stood when it opened a record: the list stands as it was, with the
    // opened row in view, the first time it is the active window again after opening the record,
    // however it became so (the workspace's own return to an opener covers only the record's
    // closing).
    struct ReturnFrame
    {
        bool maximised = false;
        QRect geometry;
    };
    std::optional<ReturnFrame> m_returnFrame;
    // The record's exit asked for the grid to have the keyboard once the list is active again.
    bool m_gridFocusOnReturn = false;
    void keepFrameForReturn();
    void returnAsItWas();
    // The opened patient, for the "&Inquiry" menu.
    void keepInquiryPatient();
};
