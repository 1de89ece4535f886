/*
 * Builds the result tab set and decides when each tab's loader runs. Load, for the x-ray tab, and
 * tabSSTab2_Click, for the others, both ask loadDue and then go through loadResults, which runs
 * the entry of m_loaders for that tab. The flags in CurrentPatient are shared between windows,
 * while m_loadedHere belongs to this one.
 */
#include "results/ResultTabsArea.h"

#include "common/RecordWindow.h"
#include "platform/controls/SSTab.h"
#include "shared/modGlobals.h"

#include <QTabWidget>

namespace {
const char* const kResultTabs[] = {"&X-ray",          "&Ultrasound", "CT-Scan",   "&Laboratory", "Heart Station",
                                   "Rehab. Medicine", "Nuclear",     "Pulmonary", "Neurology"};
static_assert(std::size(kResultTabs) == ResultTab::Count);
} // namespace

ResultTabsArea::ResultTabsArea(RecordWindow& window, Variant variant)
    : RecordArea(window, QStringLiteral("View Results"), Selection::Loads, Building::OnFirstUse), m_variant(variant)
{
}

void ResultTabsArea::build()
{
    tabSSTab2 = controls().add<TabControl>(QStringLiteral("tabSSTab2"), 60, 60, 15000, 6360);
    for (const char* caption : kResultTabs)
        tabSSTab2->addTab(new QWidget, QString::fromLatin1(caption));

    // Sized before the radiology tabs are built, as their captions and boxes take places 0 to 35
    // in it.
    lblXrayInfo.resize(36);
    buildRadiologyTab(ResultTab_Xray, "Radiologist", 0, QStringLiteral("Exit"));
    buildRadiologyTab(ResultTab_Ultrasound, "Sonologist", 18, QStringLiteral("Exit"));
    buildRadiologyTab(ResultTab_CTScan, "Radiologist", 30, QStringLiteral("&Exit"));
    buildLaboratoryTab();
    buildHeartTab();
    buildRehabTab();
    buildNuclearTab();
    buildPulmonaryTab();
    buildNeurologyTab();

    // Indexed by ResultTab, so the order must follow kResultTabs.
    m_loaders = {[this] { Get_XrayResults(); },    [this] { Get_UltrasoundResults(); },
                 [this] { Get_CTResults(); },      [this] { Get_LabResults(); },
                 [this] { Get_HeartResults(); },   [this] { Get_PTResults(); },
                 [this] { Get_NuclearResults(); }, [this] { Get_PulmoResults(); },
                 [this] { Get_NeuroResults(); }};

    // Where the result tabs come up: the charge window's on the x-ray tab, the cash window's on the
    // pulmonary tab, not yet loaded.
    tabSSTab2->setCurrentIndex(m_variant.opensOnXray ? ResultTab::Xray : ResultTab::Pulmonary);
    // Connected only after the opening tab is set, so that selection does not trigger a load.
    connect(tabSSTab2, &QTabWidget::currentChanged, this, &ResultTabsArea::tabSSTab2_Click);
}

QWidget* ResultTabsArea::page(int tab) const { return tabSSTab2->widget(tab); }

void ResultTabsArea::Load()
{
    if (loadDue(ResultTab::Xray))
        loadResults(ResultTab::Xray);
}

void ResultTabsArea::tabSSTab2_Click(int tab)
{
    // The x-ray tab is left to Load; a negative index is what Qt sends when no tab is current.
    if (tab == ResultTab::Xray || tab < 0 || tab >= ResultTab::Count || !loadDue(tab))
        return;
    // The action lasts until the failure box, if any, is closed.
    RecordWindow::Action action(window());
    runGuarded(QString(), [this, tab] { loadResults(tab); });
}

void ResultTabsArea::loadResults(int tab)
{
    // A loader that throws skips the lines below, so the tab stays due and resultsLoaded is not
    // sent.
    m_loaders[size_t(tab)]();
    // Lowered only now: a load that failed part-way is tried again at the tab's next selection.
    CurrentPatient.ReloadResults[size_t(tab)] = false;
    m_loadedHere[size_t(tab)] = true;
    emit resultsLoaded(tab);
}

bool ResultTabsArea::loadDue(int tab) const
{
    // With the flag already lowered by the other window, a tab not yet loaded here is still due.
    return !m_loadedHere[size_t(tab)] || CurrentPatient.ReloadResults[size_t(tab)];
}
