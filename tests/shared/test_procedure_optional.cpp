/*
 * Calls one registered procedure, whose last parameter has a default, with too few, just enough
 * and too many values. Each case gives the text expected in column C, or a null pointer where the
 * call must throw DbError. The parameter names held by the catalogue are compared last.
 */
#include "platform/server/ProcedureCatalog.h"
#include "shared/Database.h"
#include "support/ProgramSession.h"

#include <gtest/gtest.h>

namespace {

// A trailing parameter declared with a default may be left out; the ones before it may not.
TEST(CallLayer, TrailingOptionalParameterMayBeLeftOutAndIsNull)
{
    ProgramSession program;
    // IFNULL makes an omitted @C visible: the values a and b alone give C = "none".
    ProcedureCatalog::registerSql(QStringLiteral("HEMODIALYSIS..sp_Test_Optional"), QStringLiteral(R"(
-- params: @A, @B, @C = NULL
SELECT @A AS A, @B AS B, IFNULL(@C, 'none') AS C;
)"));
    struct Case
    {
        const char* name;
        QVariantList values;
        const char* c;   // nullptr: refused
    };
    const Case cases[] = {
        {"all three", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "c"},
        {"optional left out", {QStringLiteral("a"), QStringLiteral("b")}, "none"},
        {"a required one left out", {QStringLiteral("a")}, nullptr},
        {"one too many", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.c) {
            EXPECT_THROW(Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Optional"), c.values), DbError);
            continue;
        }
        Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Optional"), c.values);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("B")), QStringLiteral("b"));
        EXPECT_EQ(rs.text(QStringLiteral("C")), QString::fromLatin1(c.c));
    }
    // The default is not part of the stored name: "@C = NULL" is listed as "@C".
    EXPECT_EQ(ProcedureCatalog::find(QStringLiteral("HEMODIALYSIS..sp_Test_Optional"))->parameters,
              (QStringList{"@A", "@B", "@C"}));
}

} // namespace
