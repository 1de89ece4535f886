/*
 * Shows one admission's statement of account in a new window each time ShowSOA runs.
 * HospitalNumber and UserName are read during that call, so the caller sets them beforehand.
 */
#include "platform/components/clsStatement.h"

#include "platform/components/ComponentSeam.h"
#include "platform/components/clsStatementConnection.h"
#include "platform/components/frmStatementOfAccount.h"
#include "base/DbError.h"
#include "base/Forms.h"

clsStatement::clsStatement(clsStatementConnection* connection) : m_connection(connection) {}

clsStatement::~clsStatement() { ComponentSeam::record(QStringLiteral("release clsStatement")); }

void clsStatement::ShowSOA(const QString& admissionNumber)
{
    ComponentSeam::record(QStringLiteral("clsStatement.ShowSOA"));
    if (!m_connection || !m_connection->connection())
        throw DbError(QStringLiteral("The statement of account has no connection to the billing records."));
    auto* window = new frmStatementOfAccount();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window has not been shown yet, so closing cannot free it; a failed load deletes it here
    // and the same error goes on to the caller.
    try {
        window->Load_Statement(*m_connection->connection(), HospitalNumber, admissionNumber, UserName);
    } catch (...) {
        delete window;
        throw;
    }
    // Over the record, at its own size; Escape closes it, as Ctrl+F4 does.
    Forms::showChild(window, {.closeOnEscape = true});
}
