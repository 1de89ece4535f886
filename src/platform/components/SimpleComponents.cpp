#include "platform/components/ComponentSeam.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/components/clsTissueExamRequest.h"

clsLabResultBrowser::clsLabResultBrowser() = default;
clsLabResultBrowser::~clsLabResultBrowser() { ComponentSeam::record(QStringLiteral("release clsLabResultBrowser")); }

clsTissueExamRequest::clsTissueExamRequest() = default;
clsTissueExamRequest::~clsTissueExamRequest() { ComponentSeam::record(QStringLiteral("release clsTissueExamRequest")); }
