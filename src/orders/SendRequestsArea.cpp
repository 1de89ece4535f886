#include "orders/SendRequestsArea.h"

#include "orders/ExamCatalogues.h"

#include "platform/controls/MSHFlexGrid.h"
#include "record/ClinicalRecordWindow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

// Fifteen captions: the charge window's last two columns have none.
const QString kOrdersFormat = QStringLiteral(
    " |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|"
    "INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");

} // namespace

SendRequestsArea::SendRequestsArea(ClinicalRecordWindow& window, Variant variant)
    : RecordArea(window, QStringLiteral("&Send Requests"), Selection::LoadsNothing), m_variant(std::move(variant))
{
    ControlBuilder b = controls();
    mshflexOrders = b.add<MSHFlexGrid>(QStringLiteral("mshflexOrders"), 120, 120, 4065, 4935);

    QFrame* fraCommon = b.frame(QStringLiteral("fraCommon"), 4305, 120, 7395, 4935);
    ControlBuilder common = b.on(fraCommon);
    common.label(QString(), QStringLiteral("Common Diagnostic Exams"), 120, 60, 3000, 255);
    struct List
    {
        QListWidget** list;
        const char* name;
        const char* label;
    };
    const List lists[] = {{&lstListLaboratory, "lstListLaboratory", "Laboratory"},
                          {&lstListXray, "lstListXray", "Xray"},
                          {&lstListUltra, "lstListUltra", "Ultrasound"},
                          {&lstListOthers, "lstListOthers", "Other Departments"}};
    for (int i = 0; i < 4; ++i) {
        const int left = 120 + (i % 2) * 3600;
        const int top = 360 + (i / 2) * 2280;
        common.label(QString(), QString::fromLatin1(lists[i].label), left, top, 2400, 255);
        QListWidget* list = common.listBox(QString::fromLatin1(lists[i].name), left, top + 270, 2400, 1900);
        list->setSortingEnabled(true);
        // The cash window shows the catalogues but nothing in it can be ticked.
        list->setEnabled(m_variant.canOrder);
        *lists[i].list = list;
    }

    // Sending and taking an order back come with the orders themselves; until then both stay off.
    cmdSave = b.button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), 120, 5160, 975, 375);
    cmdDelete = b.button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), 1155, 5160, 975, 375);
    cmdExit = b.button(QStringLiteral("cmdExit"), QStringLiteral("&Exit"), 2190, 5160, 975, 375);
    cmdSave->setEnabled(false);
    cmdDelete->setEnabled(false);
    connect(cmdSave, &QPushButton::clicked, this, &SendRequestsArea::cmdSave_Click);
    exitThroughWindow(cmdExit);

    cmdNextPatient = b.buttonArray(QStringLiteral("cmdNextPatient"),
                                   {QStringLiteral("Re-print Req. Form"), QStringLiteral("&Pharmacy"),
                                    QStringLiteral("&Central Supply"),
                                    QStringLiteral("Cytology && Surg. Pathology Exam."), QStringLiteral("New Diet"),
                                    QStringLiteral("Post Charges")},
                                   4305, 5160, 1720, 375, 1780);
    for (int i = 0; i < LauncherCount; ++i) {
        QPushButton* launcher = cmdNextPatient[size_t(i)];
        launcher->setVisible(launcherPresent(i));
        // The re-print and charging windows come later; a kind's absent launchers never enable.
        launcher->setEnabled(launcherPresent(i) && i != ReprintForm && i != PostCharges);
        connect(launcher, &QPushButton::clicked, this, [this, i] { cmdNextPatient_Click(i); });
    }

    if (m_variant.profileList) {
        mshflexProfileList = b.add<MSHFlexGrid>(QStringLiteral("mshflexProfileList"), 0, 0, 0, 0);
        mshflexProfileList->hide();
    }
}

bool SendRequestsArea::launcherPresent(int index) const
{
    const auto& absent = m_variant.absentLaunchers;
    return std::find(absent.begin(), absent.end(), index) == absent.end();
}

void SendRequestsArea::Initialize()
{
    ExamChecks.SpecimenCode = QStringLiteral("0");
    ExamChecks.TransplantID = QStringLiteral("0");
    ExamChecks.DialysisID = QStringLiteral("0");

    layoutOrdersGrid();
    if (mshflexProfileList)
        setUpProfileList(*mshflexProfileList);

    // Every list is emptied before any is read, so a catalogue that cannot be read leaves the
    // lists after it empty rather than holding an earlier patient's ticks.
    std::vector<std::pair<QListWidget*, Catalogue>> lists;
    for (Catalogue picker : {Catalogue::Audio, Catalogue::HS, Catalogue::Nuclear, Catalogue::PT, Catalogue::RTS,
                             Catalogue::CT, Catalogue::Neuro}) {
        if (picker == Catalogue::Neuro && !m_variant.neurologyList)
            continue;
        if (QListWidget* list = examPickerList(picker))
            lists.emplace_back(list, picker);
    }
    lists.insert(lists.begin(), {{lstListLaboratory, Catalogue::Laboratory},
                                 {lstListXray, Catalogue::Xray},
                                 {lstListUltra, Catalogue::Ultra},
                                 {lstListOthers, Catalogue::Others}});
    for (auto& [list, catalogue] : lists)
        list->clear();
    ExamChecks.PendingMsgHead = QStringLiteral("The same exam had been requested at...");
    ExamChecks.PendingMsgTail = QStringLiteral("   and it is Pending...");

    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    try {
        for (auto& [list, catalogue] : lists)
            Fill_ExamList(*list, catalogue);
    } catch (const DbError& e) {
        ReportDbError(e);
    }
}

void SendRequestsArea::layoutOrdersGrid()
{
    MSHFlexGrid& g = *mshflexOrders;
    // The visible columns take their share of the grid's own width, read each time.
    const double w = pixelsToTwips(g.width());
    const int narrow = qRound(w / 13 + 500);
    constexpr int fixedWidth = 1;
    std::vector<int> widths(size_t(m_variant.orderColumns), 0);   // from LIST on: hidden
    widths[OrderCol::Fixed] = fixedWidth;
    for (int c : {OrderCol::Dept, OrderCol::Code, OrderCol::Qty, OrderCol::Amount, OrderCol::Section, OrderCol::Stat})
        widths[size_t(c)] = narrow;
    widths[OrderCol::Description] = fixedWidth + 4000;
    widths[OrderCol::Remarks] = qRound(w / 13 + 3000);
    g.Clear();
    g.setLayout(kOrdersFormat, widths);
}

bool SendRequestsArea::hasUnsentOrders() const
{
    const int rows = mshflexOrders->Rows();
    return rows > 2 || (rows == 2 && !mshflexOrders->TextMatrix(1, OrderCol::Dept).isEmpty());
}

void SendRequestsArea::cmdSave_Click() { runSave(); }

void SendRequestsArea::cmdNextPatient_Click(int index)
{
    if (!launcherPresent(index))
        return;
    const bool cash = window().kind() == ClinicalRecordWindow::Kind::Cash;
    switch (index) {
    case Pharmacy:
    case CentralSupply: {
        const QString dept = index == Pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
        if (cash) {
            Request_WardOrders(dept);
            break;
        }
        if (!Pass_LauncherGates(dept))
            break;
        Request_WardOrders(dept);
        Load_RequestLists();
        break;
    }
    case Cytology: Request_Histopathology(); break;
    case NewDiet: Post_NewDiet(); break;
    default: break;
    }
    emit launched(index);
}

void SendRequestsArea::Close_ExamPickers(bool withNeurology)
{
    emit examPickersClosed(withNeurology && m_variant.neurologyList);
}
