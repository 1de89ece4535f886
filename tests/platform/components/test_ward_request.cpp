#include "platform/components/clsWardActivity.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// One admission's requests in every state, and another admission's pending one.
const char* const kLogBook = R"SQL(
INSERT INTO Password..tbPasswordMain (EmployeeID, Lastname, Firstname) VALUES ('16001', 'REYES', 'MARICEL');
INSERT INTO STATION..tbNurseLogBook (LogBookID, HospNum, IDNum, ItemID, Description, Quantity, RequestDate, RevenueID,
                                     RequestedBy, Status, ProcessDate, ResultDate) VALUES
    (3, '100101', '512001', 'L012', 'POTASSIUM', 1, '2026-12-14 09:00:00', 'LB', '16001', 'P', NULL, NULL),
    (1, '100101', '512001', 'L001', NULL, 2, '2026-12-14 08:00:00', 'LB', 'E-7', 'P', NULL, NULL),
    (2, '100101', '512001', 'X001', 'CHEST PA', 1, '2026-12-13 08:00:00', 'XR', '16001', 'X', '2026-12-13 10:00:00', NULL),
    (4, '100101', '512001', 'L011', 'CREATININE', 1, '2026-12-12 08:00:00', 'LB', '16001', 'R', '2026-12-12 09:00:00', '2026-12-12 13:00:00'),
    (5, '100101', '512001', 'L002', 'HEMOGLOBIN', 1, '2026-12-12 08:00:00', 'LB', '16001', 'C', NULL, NULL),
    (6, '100102', '512002', 'L001', 'COMPLETE BLOOD COUNT', 1, '2026-12-14 08:00:00', 'LB', '16001', 'P', NULL, NULL);
)SQL";

QStringList keys(Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.MoveNext())
        out << rs.text("RequestKey");
    return out;
}

TEST(WardRequest, ListsAnAdmissionsRequestsOfOneKindOverTheConnectionItIsHanded)
{
    TestDatabase db(QString::fromUtf8(kLogBook));
    const clsWardRequest component{QString()};
    const struct
    {
        const char* kind;
        QStringList keys;
    } cases[] = {
        {"1", {"2"}},          // processed, awaiting results
        {"2", {"1", "3"}},     // pending, oldest first; the cancelled one is in no list
        {"3", {"4"}},          // with results
        {"4", {}},             // no such kind
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(keys(component.GetRequests(db.connection(), QStringLiteral("512001"), QString::fromLatin1(c.kind))), c.keys);
    }
    // The admission number is taken as it is written.
    EXPECT_TRUE(component.GetRequests(db.connection(), QStringLiteral("512001 "), QStringLiteral("2")).eof());

    Recordset rs = component.GetRequests(db.connection(), QStringLiteral("512001"), QStringLiteral("2"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    // The eleven fields the lists read, whatever their case, and the key.
    for (const char* field : {"item description", "Qty", "dept", "REQUEST DATE/TIME", "Code", "requested by",
                              "process date/time", "processed by", "result date/time", "result by", "REMARKS"})
        EXPECT_GE(rs.fieldIndex(QLatin1String(field)), 0) << field;
    // A request without a description shows its code; an employee the hospital does not know, the code.
    EXPECT_EQ(rs.text("ITEM DESCRIPTION"), "L001");
    EXPECT_EQ(rs.text("QTY"), "2");
    EXPECT_EQ(rs.text("Request Date/Time"), "12/14/2026 08:00:00 AM");
    EXPECT_EQ(rs.text("REQUESTED BY"), "E-7");
    EXPECT_TRUE(rs.isNull("PROCESS DATE/TIME"));
    rs.MoveNext();
    EXPECT_EQ(rs.text("REQUESTED BY"), "REYES, MARICEL");
}

} // namespace
