#pragma once
// The outside components the entry windows find items through (the key filter, the drug record,
// the drug and supply lists, the code look-up in search mode), connected to the test's database
// and put in the shared variables; taken out of them again when it goes.
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <gtest/gtest.h>
#include <memory>

struct EntryComponents
{
    EntryComponents()
    {
        KeyFilter = &keys;
        EXPECT_TRUE(medicine->InitConnect(Db().ConnectionString()));
        MedicineInfo = medicine.get();
        EXPECT_TRUE(drugs->InitConnection(Db().ConnectionString()));
        MedicineList = drugs.get();
        EXPECT_TRUE(supplies->InitConnection(Db().ConnectionString()));
        supplies->setDrugsORCSR(false);
        SupplyList = supplies.get();
        lookup->setConnection(&Db());
        lookup->Initialize_Classes();
        lookup->setSearchMode(true);
        CodeLookup = lookup.get();
    }
    ~EntryComponents()
    {
        CodeLookup = nullptr;
        MedicineInfo = nullptr;
        MedicineList = nullptr;
        SupplyList = nullptr;
        KeyFilter = nullptr;
    }

    clsKeyFilter keys;
    std::unique_ptr<clsMedicine> medicine = std::make_unique<clsMedicine>();
    std::unique_ptr<clsMedicineList> drugs = std::make_unique<clsMedicineList>();
    std::unique_ptr<clsMedicineList> supplies = std::make_unique<clsMedicineList>();
    std::unique_ptr<clsCodeLookup> lookup = std::make_unique<clsCodeLookup>();
};
