#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "support/ProgramSession.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const char* kItems = R"(
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, GenericName, IsDrug, Status, Unit) VALUES
    ('PH001', 'BIOGESIC 500MG TAB', 'PARACETAMOL', 1, 0, 'TAB'),
    ('PH002', 'EPREX 4000IU', 'ERYTHROPOIETIN', 1, 0, 'VIAL'),
    ('PH003', 'TEMPRA 250MG SYR', 'PARACETAMOL', 1, 1, 'BOT'),
    ('CS001', 'SYRINGE 5CC', NULL, 0, 0, 'PC');
)";

// What the pick list offered, code by code, and the row picked.
struct Offer
{
    QStringList codes;
    QString caption;
};

std::function<int(QDialog*)> pickCode(Offer& offer, const QString& code, const QString& typed = {})
{
    return [&offer, code, typed](QDialog* d) {
        auto* pick = qobject_cast<frmPickList*>(d);
        if (!typed.isEmpty()) {
            pick->txtSearch->setText(typed);
            pick->Load_List();
        }
        offer.caption = pick->lblSearch->text();
        for (int r = 1; r < pick->mshflexList->Rows(); ++r) {
            offer.codes << pick->mshflexList->TextMatrix(r, 0);
            if (pick->mshflexList->TextMatrix(r, 0) == code)
                pick->mshflexList->setRow(r);
        }
        if (code.isEmpty())
            return int(QDialog::Rejected);
        pick->cmdOK->click();
        return d->result();
    };
}

TEST(DrugLists, TheListOffersDrugsInUseAndReturnsTheCodePicked)
{
    ProgramSession session{QString::fromLatin1(kItems)};
    clsMedicineList byName;
    clsGenericNameList byGeneric;
    ASSERT_TRUE(byName.InitConnection(Db().ConnectionString()));
    ASSERT_TRUE(byGeneric.InitConnection(Db().ConnectionString()));

    Offer all;
    session.boxes().onDialog(pickCode(all, QStringLiteral("PH002")));
    QString search;
    EXPECT_EQ(byName.ShowList(search, true), QStringLiteral("PH002"));
    EXPECT_EQ(all.codes, (QStringList{"PH001", "PH002"})) << "no supply, no item out of use";

    // By generic name, the search typed is handed back; out-of-use items when asked for.
    Offer generic;
    session.boxes().onDialog(pickCode(generic, QStringLiteral("PH003"), QStringLiteral("para")));
    search.clear();
    EXPECT_EQ(byGeneric.ShowList(search, false), QStringLiteral("PH003"));
    EXPECT_EQ(generic.codes, (QStringList{"PH001", "PH003"}));
    EXPECT_EQ(generic.caption, QStringLiteral("&Generic Name"));
    EXPECT_EQ(search, QStringLiteral("para"));

    // Closed without a pick: no code.
    Offer none;
    session.boxes().onDialog(pickCode(none, QString()));
    EXPECT_EQ(byName.ShowList(search, true), QString());

    // A second list of a kind already connected works through that connection (the supply list
    // beside the plain drug list); a list of a kind none of which connected refuses.
    clsMedicineList second;
    second.setDrugsORCSR(false);
    search = QStringLiteral("CS001");
    EXPECT_EQ(second.ShowList(search, true), QStringLiteral("CS001"));
    {
        clsGenericNameList otherKind;
        EXPECT_TRUE(otherKind.Connected());
    }
    session.boxes().clear();
}

TEST(DrugLists, AListOfAKindNoneOfWhichConnectedRefuses)
{
    ProgramSession session{QString::fromLatin1(kItems)};
    clsMedicineList notConnected;
    QString search;
    EXPECT_FALSE(notConnected.Connected());
    EXPECT_THROW(notConnected.ShowList(search, true), DbError);
    {
        clsMedicineList connected;
        ASSERT_TRUE(connected.InitConnection(Db().ConnectionString()));
        EXPECT_TRUE(notConnected.Connected());
    }
    EXPECT_TRUE(notConnected.Connected()) << "the connection lasts while a list of its kind does";
}

TEST(DrugLists, WhatEachListOffersBesideTheStockDrugs)
{
    ProgramSession session{QString::fromLatin1(kItems) + QStringLiteral(R"(
INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationName) VALUES ('G01', 'PARACETAMOL', 'ANALGESIC');
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, IsDrug, Status, Unit) VALUES ('CS002', 'SYRINGE 10CC', 0, 0, 'PC');
INSERT INTO INVENTORY..tbInvLocationStock (ItemID, LocationID, OnHand) VALUES ('CS001', '21', 10), ('CS002', '20', 5);
)")};
    clsGenericNameList byGeneric;
    clsMedicineList supplies;
    ASSERT_TRUE(byGeneric.InitConnection(Db().ConnectionString()));
    ASSERT_TRUE(supplies.InitConnection(Db().ConnectionString()));
    supplies.setDrugsORCSR(false);

    // The pharmacy may be asked for the generic name itself; the chart, which records a drug
    // given, is offered the drugs in use only.
    struct Case
    {
        const char* name;
        bool inUseOnly;
        QStringList codes;
    };
    const Case cases[] = {
        {"every item and the generic name", false, {"G01", "PH001", "PH003"}},
        {"drugs in use only", true, {"PH001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offer offer;
        session.boxes().onDialog(pickCode(offer, QString(), QStringLiteral("para")));
        QString search;
        EXPECT_EQ(byGeneric.ShowList(search, c.inUseOnly), QString());
        EXPECT_EQ(offer.codes, c.codes);
    }

    // A location offers its own stock only: the one supply stocked there is taken without a list.
    Offer shown;
    session.boxes().onDialog(pickCode(shown, QString()));
    QString search = QStringLiteral("syr");
    EXPECT_EQ(supplies.ShowList(search, false, QStringLiteral("21")), QStringLiteral("CS001"));
    EXPECT_TRUE(shown.codes.isEmpty());
    EXPECT_EQ(supplies.ShowList(search, false), QString());
    EXPECT_EQ(shown.codes, (QStringList{"CS002", "CS001"})) << "without a location, both (by name)";
}

TEST(DrugLists, TheDrugRecordFindsADrugByItsCodeOnly)
{
    ProgramSession session{QString::fromLatin1(kItems)};
    clsMedicine medicine;
    ASSERT_TRUE(medicine.InitConnect(Db().ConnectionString()));
    EXPECT_TRUE(medicine.Drug.SearchDrug(QStringLiteral("PH002")));
    EXPECT_EQ(medicine.Drug.DrugName, QStringLiteral("EPREX 4000IU"));
    EXPECT_EQ(medicine.Drug.GenericName, QStringLiteral("ERYTHROPOIETIN"));
    // A supply, an unknown code and no code at all find nothing and leave no name behind.
    for (const char* code : {"CS001", "PH999", ""}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(medicine.Drug.SearchDrug(QString::fromLatin1(code)));
        EXPECT_EQ(medicine.Drug.DrugName, QString());
    }
}

} // namespace
