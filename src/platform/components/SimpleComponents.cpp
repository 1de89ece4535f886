#include "platform/components/ComponentSeam.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/components/clsTissueExamRequest.h"

clsLabResultBrowser::clsLabResultBrowser() = default;
clsLabResultBrowser::~clsLabResultBrowser() { ComponentSeam::record(QStringLiteral("release clsLabResultBrowser")); }

clsTissueExamRequest::clsTissueExamRequest() = default;
clsTissueExamRequest::~clsTissueExamRequest() { ComponentSeam::record(QStringLiteral("release clsTissueExamRequest")); }

clsCodeLookup::clsCodeLookup() = default;
clsCodeLookup::~clsCodeLookup() { ComponentSeam::record(QStringLiteral("release clsCodeLookup")); }
void clsCodeLookup::Initialize_Classes()
{
    ComponentSeam::record(QStringLiteral("clsCodeLookup.Initialize_Classes"));
    m_initialized = true;
}
void clsCodeLookup::setConnection(Connection* connection)
{
    ComponentSeam::record(QStringLiteral("clsCodeLookup.Connection"));
    m_connection = connection;
}
