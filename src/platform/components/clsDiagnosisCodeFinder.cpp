#include "platform/components/clsDiagnosisCodeFinder.h"

#include "base/MsgBox.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmDiagnosisCodeSearch.h"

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

QString clsDiagnosisCodeFinder::ValidateICDCode(QWidget* owner)
{
    // Without its connection the component has nothing to search; the record shows nothing of its own.
    if (!m_connection)
        return {};
    frmDiagnosisCodeSearch dialog(*m_connection, owner);
    ShowModal(&dialog);
    return dialog.PickedCode();
}
