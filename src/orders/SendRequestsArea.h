#pragma once
#include "orders/OrderRow.h"
#include "record/RecordArea.h"

#include <vector>

class MSHFlexGrid;
class QListWidget;
class QPushButton;

// Tab 0 "&Send Requests": the exam catalogue lists, the orders grid, Save, Delete, the window's
// first Exit and the launchers of the other request windows. Other windows write order rows into
// mshflexOrders and read the lists and the profile grid, so these stay public.
class SendRequestsArea : public RecordArea
{
    Q_OBJECT

public:
    // The launchers of cmdNextPatient, by index.
    enum Launcher : int { ReprintForm, Pharmacy, CentralSupply, Cytology, NewDiet, PostCharges, LauncherCount };

    // Where the two kinds of record window differ in this area.
    struct Variant
    {
        int orderColumns = OrderCol::ChargeCount;
        bool canOrder = true;         // the catalogue lists can be ticked
        bool profileList = true;      // the hidden laboratory profile grid
        bool neurologyList = true;    // the neurology picker's catalogue is filled and closed here
        std::vector<int> absentLaunchers;   // hidden and disabled
    };

    SendRequestsArea(ClinicalRecordWindow& window, Variant variant);

    const Variant& variant() const { return m_variant; }

    MSHFlexGrid* mshflexOrders = nullptr;
    QListWidget* lstListLaboratory = nullptr;
    QListWidget* lstListXray = nullptr;
    QListWidget* lstListUltra = nullptr;
    QListWidget* lstListOthers = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;
    // By Launcher: "Re-print Req. Form", "&Pharmacy", "&Central Supply", cytology, "New Diet",
    // "Post Charges".
    std::vector<QPushButton*> cmdNextPatient;
    // The hidden laboratory profile list (exam, exam name, profile, profile name); the charge
    // window's only, else null.
    MSHFlexGrid* mshflexProfileList = nullptr;

    // Lays out both grids empty, resets the per-exam answers it owns and refills the catalogues.
    // Orders not yet sent are dropped.
    void Initialize();
    // True while the grid holds an order: more than one data row, or a department in row 1.
    bool hasUnsentOrders() const;

    // Sends the orders grid (the common exit runs it too).
    void cmdSave_Click();
    // A launcher, by its button.
    void cmdNextPatient_Click(int index);
    // Pharmacy and central-supply requests (also F6, F7): the charge window's account check, the
    // entry window, then the request lists reloaded.
    void Request_Pharmacy();
    void Request_CentralSupply();
    // Closes the exam pickers this area fills; the neurology picker only when asked, as the
    // charge window's exit does.
    void Close_ExamPickers(bool withNeurology);

signals:
    void launched(int index);
    void examPickersClosed(bool withNeurology);

private:
    // The ward-order, diet and histopathology launchers.
    bool Pass_LauncherGates(const QString& deptCode);
    bool Check_LauncherClearance(const QString& deptCode);
    void Request_WardOrders(const QString& deptCode);
    void Post_NewDiet();
    void Request_Histopathology();
    void Load_RequestLists();

    void layoutOrdersGrid();
    bool launcherPresent(int index) const;

    Variant m_variant;
};
