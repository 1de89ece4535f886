/*
 * Shows a modal pick list of ICD-10 codes, filled by a stored procedure that gets the search text,
 * and returns the key picked. The connection is borrowed, so it must be set before the search and
 * outlive it.
 */
#include "platform/components/clsDiagnosisCodeFinder.h"

#include "base/MsgBox.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmPickList.h"
#include "platform/server/Connection.h"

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
    // The list's search function holds this reference; the dialog is a local, so it does not
    // outlast the call.
    Connection& connection = *m_connection;
    frmPickList::Look look;
    look.objectName = QStringLiteral("frmDiagnosisCodeSearch");
    look.searchCaption = QStringLiteral("Code or &words");
    // The bar parts two columns, and widths below gives one width for each, in the same order.
    look.format = QStringLiteral("<Code      |<Description");
    look.widths = {1300, 7700};
    frmPickList dialog(QStringLiteral("ICD-10 Code Look-up"),
                       [&connection](const QString& text) {
                           return connection.CallProcedure(QStringLiteral("BUILD_FILE..sp_Search_ICD10Codes"), {text});
                       },
                       true, look, owner);
    ShowModal(&dialog);
    // The dialog's result is not looked at; the key alone tells whether a code was picked.
    return dialog.PickedKey();
}
