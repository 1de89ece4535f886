#pragma once
// The patient index, the code look-up and the drug components as start-up makes and connects them,
// put in the shared variables while this lives, after the server's date is read as start-up reads
// it. Made once the test's database is open; gone before it closes.
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

struct StartupComponents
{
    StartupComponents()
    {
        Get_ServerDate();
        PatientFinder = new clsPatientFinder();
        PatientFinder->InitConnection(&Db(), QString());
        CodeLookup = new clsCodeLookup();
        CodeLookup->setSearchMode(true);
        CodeLookup->Initialize_Classes();
        CodeLookup->setConnection(&Db());
        MedicineList = HospitalInfo.ByGeneric ? new clsGenericNameList() : new clsMedicineList();
        MedicineList->InitConnection(Db().ConnectionString());
        MedicineInfo = new clsMedicine();
        MedicineInfo->InitConnect(Db().ConnectionString());
    }
    ~StartupComponents()
    {
        delete PatientFinder;
        PatientFinder = nullptr;
        delete CodeLookup;
        CodeLookup = nullptr;
        delete MedicineList;
        MedicineList = nullptr;
        delete MedicineInfo;
        MedicineInfo = nullptr;
    }
    StartupComponents(const StartupComponents&) = delete;
    StartupComponents& operator=(const StartupComponents&) = delete;
};
