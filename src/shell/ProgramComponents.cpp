/*
 * Builds the components that the program's windows share through global pointers, links them to
 * the databases, and deletes them at the end. Create_Components constructs nearly all of them
 * first, stops if the discount calculator cannot connect, and only then sets up the look-ups and
 * links the rest one after another. HospitalInfo must be filled beforehand, since it decides the
 * kind of drug list and supplies the server name. SignedOn must exist too: it is used here and
 * deleted here, but not created here.
 */
#include "shell/ProgramComponents.h"

#include "base/MsgBox.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsDiagnosisCodeFinder.h"
#include "platform/components/clsDiscountCalculator.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsStatement.h"
#include "platform/components/clsStatementConnection.h"
#include "platform/components/clsTissueExamRequest.h"
#include "platform/components/clsWardActivity.h"
#include "results/ResultViewers.h"
#include "shared/Database.h"
#include "shared/ProgramFolder.h"
#include "shared/modGlobals.h"

namespace {
template <typename T>
void release(T*& component)
{
    // Deleting null does nothing and the pointer is nulled afterwards, so releasing the same
    // component twice is harmless.
    delete component;
    component = nullptr;
}
} // namespace

bool Create_Components(QWidget* owner)
{
    Connection& shared = Db();
    if (HospitalInfo.ByGeneric)
        MedicineList = new clsGenericNameList();
    else
        MedicineList = new clsMedicineList();
    PatientFinder = new clsPatientFinder();
    PatientFinder->setOwnerWindow(owner);
    MedicineInfo = new clsMedicine();
    SupplyList = new clsMedicineList();
    // Their pick lists open over the program, never behind it.
    MedicineList->setOwnerWindow(owner);
    SupplyList->setOwnerWindow(owner);
    LabResultBrowser = new clsLabResultBrowser(ProgramFolder() + QStringLiteral("/LaboratoryResult.rpt"));
    KeyFilter = new clsKeyFilter();
    StatementConnection = new clsStatementConnection();
    // The statement is built on the connection object, so that one has to be created first.
    AccountStatement = new clsStatement(StatementConnection);
    CodeLookup = new clsCodeLookup();
    DiagnosisCodeFinder = new clsDiagnosisCodeFinder();
    WardRequest = new clsWardRequest(HospitalInfo.MTSServerName);
    WardResults = new clsWardResults(HospitalInfo.MTSServerName);
    // The result tabs reach the laboratory's day-by-day table and the heart station's reports.
    ResultViewers::installSharedClasses();
    DiscountCalculator = new clsDiscountCalculator();

    const QString connectionText = shared.ConnectionString();
    // The only failure that makes this function return false. The components built so far stay in
    // their globals, while TissueExamRequest is not created and none of the set-up below takes
    // place.
    if (!DiscountCalculator->InitConnection(connectionText)) {
        MsgBox(QStringLiteral("Unable to Initialize DiscountEngine.Dll"), vbCritical, QStringLiteral("Message"));
        return false;
    }
    TissueExamRequest = new clsTissueExamRequest();
    DiagnosisCodeFinder->setActiveConnection(&shared);
    CodeLookup->setMTS_Server(HospitalInfo.MTSServerName);
    CodeLookup->setSearchMode(true);
    CodeLookup->Initialize_Classes();
    CodeLookup->setConnection(&shared);
    CodeLookup->setCompanyName(HospitalInfo.HospitalName);
    CodeLookup->setOwnerWindow(owner);

    // Each link runs only when the one before it worked; a broken chain is not reported. With the
    // plain drug list, the supply list is a second list of the same component and works through
    // the connection the drug list's link opened.
    [&] {
        if (!PatientFinder->InitConnection(&shared, HospitalInfo.MTSServerName))
            return;
        if (!MedicineInfo->InitConnect(connectionText))
            return;
        if (!MedicineList->InitConnection(connectionText))
            return;
        if (!StatementConnection->EstablishedConnection(SignedOn->ServerName(), SignedOn->Database(),
                                                        SignedOn->ServerPassword()))
            return;
        // The generic-name list is a different class, so here the supply list has to open its own
        // connection before it is set.
        if (HospitalInfo.ByGeneric) {
            if (SupplyList->InitConnection(connectionText))
                SupplyList->setDrugsORCSR(false);
        } else {
            SupplyList->setDrugsORCSR(false);
        }
    }();
    return true;
}

void Release_Components()
{
    // The two ward components are terminated and deleted only while the session counts as
    // connected, so this must run before IsConnected is cleared.
    if (Session.IsConnected) {
        if (WardResults) {
            WardResults->Class_Terminate();
            release(WardResults);
        }
        if (WardRequest) {
            WardRequest->Class_Terminate();
            release(WardRequest);
        }
    }
    release(PatientFinder);
    release(MedicineInfo);
    release(MedicineList);
    release(SupplyList);
    release(KeyFilter);
    // With this pointer null, a report with tables can no longer be opened: its logon fails for
    // lack of a connection.
    release(SignedOn);
    release(CodeLookup);
    release(LabResultBrowser);
    release(DiagnosisCodeFinder);
    // Released before StatementConnection, which it was constructed with.
    release(AccountStatement);
    release(StatementConnection);
    release(TissueExamRequest);
    release(DiscountCalculator);
}
