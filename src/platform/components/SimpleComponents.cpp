#include "platform/components/ComponentSeam.h"
#include "platform/components/clsDiagnosisCodeFinder.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/components/clsTissueExamRequest.h"

clsLabResultBrowser::clsLabResultBrowser() = default;
clsLabResultBrowser::~clsLabResultBrowser() { ComponentSeam::record(QStringLiteral("release clsLabResultBrowser")); }

clsTissueExamRequest::clsTissueExamRequest() = default;
clsTissueExamRequest::~clsTissueExamRequest() { ComponentSeam::record(QStringLiteral("release clsTissueExamRequest")); }

clsDiagnosisCodeFinder::clsDiagnosisCodeFinder() = default;
clsDiagnosisCodeFinder::~clsDiagnosisCodeFinder()
{
    ComponentSeam::record(QStringLiteral("release clsDiagnosisCodeFinder"));
}
void clsDiagnosisCodeFinder::setActiveConnection(Connection* connection)
{
    ComponentSeam::record(QStringLiteral("clsDiagnosisCodeFinder.ActiveConnection"));
    m_connection = connection;
}
