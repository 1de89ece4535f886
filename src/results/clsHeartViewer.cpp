#include "results/clsHeartViewer.h"

#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

#include <array>

namespace {

const QString kLogBookEntry =
    QStringLiteral(R"sql(SELECT FormType, TreadmillType FROM CARDIO..tbHrtLogBook WHERE RequestNum = ?)sql");

// The result report of each kind of study. A treadmill exercise test ("E") has one per protocol;
// every other form type has one whatever its treadmill type.
struct HeartReport
{
    const char* formType;
    int treadmillType;  // 0: any
    const char* reportFile;
    const char* viewerTitle;
};

constexpr const char* kTreadmillTitle = "Treadmill Exercise Test Provisional Report Form";

constexpr std::array<HeartReport, 12> kHeartReports{{
    {"A", 0, "\\ResultECHO.rpt", "ECHOCARDIOGRAM"},
    {"D", 0, "\\ResultECG.rpt", "ELECTROCARDIOGRAM"},
    {"E", 1, "\\ResultTreadMill_Bruce.rpt", kTreadmillTitle},
    {"E", 2, "\\ResultTreadMill_ModBruce.rpt", kTreadmillTitle},
    {"E", 3, "\\ResultTreadMill_LowPerf.rpt", kTreadmillTitle},
    {"E", 4, "\\ResultTreadMill_Elderly.rpt", kTreadmillTitle},
    {"F", 0, "\\ResultDobutamine.rpt", "DOBUTAMINE ECHOCARDIOGRAPHY"},
    {"G", 0, "\\ResultHOLTER.rpt", "Holter Report"},
    {"H", 0, "\\ResultVenousLower.rpt", "Lower Extremity Venous Duplex Scan Report"},
    {"I", 0, "\\ResultArterialLower.rpt", "Lower Extremity Arterial Duplex Scan Report"},
    {"K", 0, "\\ResultCarotid.rpt", "Carotid Artery Duplex Scan Report"},
    {"L", 0, "\\ResultStressEcho.rpt", "Stress Echocardiography Report"},
}};

// The form type is matched as the log book spells it; a treadmill protocol as a number, so a
// test without one matches no treadmill report.
const HeartReport* findReport(const QString& formType, const QVariant& treadmillType)
{
    for (const HeartReport& report : kHeartReports) {
        if (formType != QLatin1String(report.formType))
            continue;
        if (report.treadmillType == 0)
            return &report;
        bool isNumber = false;
        const double protocol = treadmillType.toString().trimmed().toDouble(&isNumber);
        if (!treadmillType.isNull() && isNumber && protocol == report.treadmillType)
            return &report;
    }
    return nullptr;
}

} // namespace

clsHeartViewer& clsHeartViewer::Shared()
{
    if (!HeartViewer)
        HeartViewer = new clsHeartViewer();
    return *HeartViewer;
}

void clsHeartViewer::ViewHeartResult(const QString& requestNum)
{
    Recordset rs = Db().OpenRecordset(kLogBookEntry, {requestNum});
    if (rs.eof())
        return;
    const HeartReport* report = findReport(rs.text("FormType"), rs.Fields("TreadmillType"));
    rs.Close();
    if (!report)
        return;
    if (Open_Report(App_Path() + QString::fromLatin1(report->reportFile), {requestNum}))
        Show_Report(false, QString::fromLatin1(report->viewerTitle), false);
}
