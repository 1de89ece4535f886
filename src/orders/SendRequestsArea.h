#pragma once
#include "common/RecordArea.h"
#include "orders/ExamCatalogues.h"
#include "requests/OrderRow.h"
#include "shared/NurseLogBook.h"

#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class ExamPicker;
class MSHFlexGrid;
struct OrderValues;
class QListWidget;
class QListWidgetItem;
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

    SendRequestsArea(RecordWindow& window, Variant variant);
    // The area's exam pickers go with it.
    ~SendRequestsArea() override;

    const Variant& variant() const { return m_variant; }

    MSHFlexGrid* mshflexOrders = nullptr;
    QListWidget* lstListLaboratory = nullptr;
    QListWidget* lstListXray = nullptr;
    QListWidget* lstListUltra = nullptr;
    QListWidget* lstListOthers = nullptr;
    // "Search Laboratory Exams", "Search Xray Exams", "Search Ultrasound Exams": request entry.
    QPushButton* cmdLabMore = nullptr;
    QPushButton* cmdXrayMore = nullptr;
    QPushButton* cmdUltraMore = nullptr;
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

    // Sends the orders grid (the common exit runs it too): the room check, the send, the request
    // lists reloaded and the tab reset. A send that fails keeps its orders for another try.
    void cmdSave_Click();
    // Compares the header's room with the nursing stations' records; PatientTransferred says
    // whether the patient has been moved (the transfer message shown). Raises DbError.
    void Check_PatientRoom();
    bool PatientTransferred = false;

    // How a send ended: nothing of it stays, or it was committed.
    enum class SendResult { NotSent, Sent };
    // Sends every order row in one transaction, then prints the laboratory request form. Reports
    // its own failures.
    SendResult Save_Requests();
    // The send's transaction alone: every row's lines and the departments' charges, committed.
    // Returns the send's number. Raises DbError, and then nothing of the send stays.
    QString Send_Orders();
    // The log-book line of an order row, as the send writes it.
    NurseLogBookEntry orderLogBookEntry(int row) const;
    // A launcher, by its button.
    void cmdNextPatient_Click(int index);
    // Pharmacy and central-supply requests (also F6, F7): the charge window's account check, the
    // entry window, then the request lists reloaded.
    void Request_Pharmacy();
    void Request_CentralSupply();
    // Closes the exam pickers this area fills; the neurology picker only when asked, as the
    // charge window's exit does.
    void Close_ExamPickers(bool withNeurology);

    // --- the exam pickers: this record's own ------------------------------------------------------
    // Its picker of a department (a catalogue from PT on), loaded hidden when it is not. Initialize
    // fills it; the exit, a send and the area's end unload it. Another record, or the one that
    // takes this one's place for the next patient, has pickers of its own.
    ExamPicker& picker(Catalogue catalogue);
    // Its picker of a department while loaded, else null.
    ExamPicker* loadedPicker(Catalogue catalogue) const;
    void unloadPicker(Catalogue catalogue);

    // --- ordering exams (the charge window) -------------------------------------------------------
    // A tick or untick of a catalogue list's line: the gates, the request checks, the details, the
    // price and the order row, or its withdrawal.
    void lstListLaboratory_Click(int row, const QString& line);
    void lstListXray_Click(int row, const QString& line);
    void lstListUltra_Click(int row, const QString& line);
    // A tick of a department: its gates, then its exam picker (or request entry).
    void lstListOthers_Click(int row, const QString& line);
    // The exam search buttons: the department's gates, then its request entry.
    void cmdLabMore_Click();
    void cmdXrayMore_Click();
    void cmdUltraMore_Click();
    // Takes the current order row back and returns its line, unticked, to the list it came from.
    void mshflexOrders_DblClick();
    void cmdDelete_Click();

    // Shows the per-exam details dialog (a laboratory exam with its code, any other without a
    // specimen): false when it could not be shown, the failure reported, so the pick is abandoned.
    static bool askExamDetails(const QString& examId, const QString& deptId);

signals:
    void launched(int index);
    void examPickersClosed(bool withNeurology);

private:
    // The ward-order, diet and histopathology launchers.
    // The record refresh, the discharge-notice and the closed-account gates; quiet about a
    // discharge that the header's discharge-date box does not show, when asked.
    bool Pass_AccountGates(bool quietWithoutDischargeDate);
    bool Pass_LauncherGates(const QString& deptCode);
    // Opens charge posting for the record's patient, its legend and discount prepared.
    void Post_Charges();
    bool Check_LauncherClearance(const QString& deptCode);
    void Request_WardOrders(const QString& deptCode);
    void Post_NewDiet();
    void Request_Histopathology();
    void Load_RequestLists();
    // After a send or a discarded one: the pickers the send closes, the order area afresh and the
    // patient's own transplant and dialysis codes read again.
    void Reset_Orders();
    // After the commit: the laboratory request form and its box, when the send left STAT lines.
    void Print_SentForm(const QString& sendID);

    void layoutOrdersGrid();
    bool launcherPresent(int index) const;
    // A tick of a catalogue list: the gates, then the withdrawal or `order`; the line's tick settled.
    void pickExam(QListWidget& list, int row, const QString& line, const QString& dept,
                  const std::function<void(QListWidgetItem&)>& order);
    // The list, line and index an order row keeps of the line it was picked from.
    void pickedFrom(OrderValues& row, QListWidget& list, QListWidgetItem& item) const;
    // The x-ray and ultrasound lists: one way, the department's values apart.
    void pickDepartmentExam(QListWidget& list, int row, const QString& line, const QString& dept, bool trimCells);
    void orderLaboratoryExam(QListWidget& list, QListWidgetItem& item, bool& profileLoaded);
    void orderDepartmentExam(QListWidget& list, QListWidgetItem& item, const QString& dept, bool trimCells);
    // The pending, processed-today and duplicate checks: false when the exam may not be ordered.
    bool passRequestChecks(const QString& dept);
    // The list an order row's LIST cell names: the three catalogue lists here, a loaded picker's.
    QListWidget* sourceList(const QString& listName) const;
    void searchExams(const QString& dept, const QString& caption);
    // Makes the picked line's tick say whether its order stands.
    void settlePick(QListWidget& list);

    // The picking state: the line the current tick concerns and its exam code.
    QString PickedListText;
    QString PickedExamCode;
    bool ExamAlreadyOrdered = false;

    Variant m_variant;
    std::array<QPointer<ExamPicker>, size_t(Catalogue::Count)> m_pickers;
};
