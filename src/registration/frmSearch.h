#pragma once
#include "registration/PatientListWindow.h"
#include "base/Forms.h"

#include <QWidget>

// "Register Patient": where a registration starts. The hospital's in-, out- or ER patients are
// searched; a double-click opens the charge-patient registration on the row, and the links open a
// blank registration. Shown with Forms::showChild(&frmSearch::Get(), frmSearch::kFrame).
class frmSearch : public QWidget, public FormInstance<frmSearch>, public PatientListWindow
{
    Q_OBJECT

public:
    frmSearch();

    // The search fills the main window's workspace.
    static constexpr Forms::ChildFrame kFrame{.maximised = true};

    // The main window's presets: "In Patient" only, or "Out Patient" with "ER Patient".
    void presetInPatient();
    void presetOutPatient();

    void Search_Patients();
    void optPatientType_Click();

    void MSHFlexList_Click() override;
    void MSHFlexList_DblClick() override;
    void lblProcedures_Click(int index) override;

protected:
    void runLoader() override { Search_Patients(); }

private:
    void Form_Load();
    void layOutEmptyGrid();
    static const DataList& searchList();
};
