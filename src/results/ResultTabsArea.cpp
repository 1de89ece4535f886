#include "results/ResultTabsArea.h"

#include "shared/modGlobals.h"

#include <QTabWidget>

namespace {
const char* const kResultTabs[] = {"&X-ray",          "&Ultrasound", "CT-Scan",   "&Laboratory", "Heart Station",
                                   "Rehab. Medicine", "Nuclear",     "Pulmonary", "Neurology"};
static_assert(std::size(kResultTabs) == ResultTab::Count);
} // namespace

ResultTabsArea::ResultTabsArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("View Results"), Selection::Loads)
{
    tabSSTab2 = controls().add<QTabWidget>(QStringLiteral("tabSSTab2"), 60, 60, 15000, 6360);
    for (const char* caption : kResultTabs)
        tabSSTab2->addTab(new QWidget, QString::fromLatin1(caption));
    // Where the result tabs come up unless the window's load picks another.
    tabSSTab2->setCurrentIndex(ResultTab::Pulmonary);
    connect(tabSSTab2, &QTabWidget::currentChanged, this, &ResultTabsArea::tabSSTab2_Click);
}

void ResultTabsArea::Load()
{
    if (CurrentPatient.ReloadResults[ResultTab::Xray])
        loadResults(ResultTab::Xray);
}

void ResultTabsArea::tabSSTab2_Click(int tab)
{
    if (tab == ResultTab::Xray || tab < 0 || tab >= ResultTab::Count || !CurrentPatient.ReloadResults[size_t(tab)])
        return;
    runGuarded(QString(), [this, tab] { loadResults(tab); });
}

void ResultTabsArea::loadResults(int tab)
{
    CurrentPatient.ReloadResults[size_t(tab)] = false;
    emit resultsLoaded(tab);
}
