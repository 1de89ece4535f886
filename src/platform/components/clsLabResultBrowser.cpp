#include "platform/components/clsLabResultBrowser.h"

#include "base/DbError.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmLabResultViewer.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/ReportPrinting.h"
#include "platform/server/Connection.h"

#include <QPointer>

namespace {

const QString kHospitalNameSql = QStringLiteral(R"sql(SELECT company FROM PATIENT_DATA..tbHospitalInfo LIMIT 1)sql");

const QString kTitle = QStringLiteral("Laboratory Results");

} // namespace

clsLabResultBrowser::clsLabResultBrowser(const QString& reportFile) : m_reportFile(reportFile) {}

clsLabResultBrowser::~clsLabResultBrowser() { ComponentSeam::record(QStringLiteral("release clsLabResultBrowser")); }

// Why an exam or a slip shows nothing, in one sentence.
QString clsLabResultBrowser::nothingToShow() const
{
    if (!RequestNum.isEmpty())
        return QStringLiteral("Request No. %1 has no laboratory result yet.").arg(RequestNum);
    if (CSnumber.trimmed().isEmpty())
        return QStringLiteral("The result picked is on no charge slip.");
    return QStringLiteral("Charge slip %1 has no laboratory result yet.").arg(CSnumber);
}

void clsLabResultBrowser::Show_Results()
{
    ComponentSeam::record(QStringLiteral("clsLabResultBrowser.Show_Results ") + CSnumber + QLatin1Char('|') + RequestNum +
                          QLatin1Char('|') + (AutoPrint ? QStringLiteral("True") : QStringLiteral("False")));
    if (!SQLConnection)
        throw DbError(QStringLiteral("The laboratory result viewer has no connection to the laboratory's records."));
    // What the window of these results shows again, read afresh, and it comes to the front where the
    // nurse left it: a window left behind the record is found by a press of its button again.
    const QString shows = IDNumber + QLatin1Char('|') + CSnumber + QLatin1Char('|') + RequestNum;
    std::erase_if(m_open, [](const auto& entry) { return entry.second.isNull(); });
    QPointer<frmLabResultViewer>& open = m_open[shows];
    const bool opened = !open;
    frmLabResultViewer* window = opened ? new frmLabResultViewer() : open.data();
    if (opened)
        window->setAttribute(Qt::WA_DeleteOnClose);
    int count = 0;
    try {
        count = window->Load_Results(*SQLConnection, *this);
    } catch (...) {
        if (opened)
            delete window;
        throw;
    }
    if (count == 0) {
        if (opened)
            delete window;
        else
            window->close();
        MsgBox(nothingToShow(), vbInformation, kTitle);
        return;
    }
    open = window;
    if (opened)
        // Over the record, at its own size; Escape closes it, as Ctrl+F4 does.
        Forms::showChild(window, {.closeOnEscape = true});
    else
        Forms::bringForward(window);
    if (AutoPrint)
        printResults();
}

// Printed as the window lists them, on the default printer, or as a PDF where there is none.
void clsLabResultBrowser::printResults()
{
    std::shared_ptr<ReportFile> report = ReportFile::OpenReport(m_reportFile);
    Recordset hospital = SQLConnection->OpenRecordset(kHospitalNameSql);
    if (!hospital.eof())
        report->setHospitalNameText(hospital.text(QStringLiteral("company")).trimmed());
    hospital.Close();
    ReportSectionValues& values = report->main();
    values.SetLogOnInfo(0, QString(), SQLConnection->DataSource(), UserID, QString());
    values.addValues({IDNumber, CSnumber, RequestNum, HospitalNumber, PatientName.trimmed(), RoomNumber, age.trimmed(),
                      sex.trimmed(), UserID});
    const std::shared_ptr<ReportDocument> document = report->run(*SQLConnection);
    ReportPrinting::tellWhere(ReportPrinting::printDirect(*document, m_reportFile));
}
