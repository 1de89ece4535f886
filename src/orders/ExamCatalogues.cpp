/*
 * Ties each exam catalogue to the stored procedure that lists it and turns the procedure's rows
 * into unticked check-list lines. Fill_ExamList looks up the catalogue's entry, empties the list
 * with its signals blocked, then walks the recordset, passes over rows that fail the filters and
 * hands the others to ExamListLine for their fixed layout. Sorting is off while lines are added
 * and comes back as the function ends.
 */
#include "orders/ExamCatalogues.h"

#include "orders/ExamListLine.h"
#include "platform/server/Recordset.h"
#include "shared/Database.h"
#include "shared/modLookups.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <array>

namespace {

// Indexed by the Catalogue value itself, so the rows must stand in the enum's order: Catalogue::PT
// is 4 and has to find the fifth row here.
constexpr std::array<CatalogueSource, size_t(Catalogue::Count)> kSources{{
    {"STATION..LaboratoryExams", "LB", true},
    {"STATION..XrayExams", "XR", true},
    {"STATION..UltraExams", "US", true},
    {"STATION..OtherExams", nullptr, false},
    {"STATION..PTExams", "PT", false},
    {"STATION..CTExams", "CT", false},
    {"STATION..RTSExams", "PA", false},
    {"STATION..AudioExams", "AU", false},
    {"STATION..HSExams", "HS", false},
    {"STATION..NuclearExams", "NU", false},
    {"STATION..NeuroExams", "NE", false},
}};

} // namespace

const CatalogueSource& catalogueSource(Catalogue catalogue) { return kSources.at(size_t(catalogue)); }

void Fill_ExamList(QListWidget& list, Catalogue catalogue)
{
    const CatalogueSource& source = catalogueSource(catalogue);
    const QSignalBlocker quiet(list);
    // Sorting each line into place as it comes would make a large catalogue quadratic: the list
    // sorts once, when all its lines are in.
    const bool sorted = list.isSortingEnabled();
    list.setSortingEnabled(false);
    list.clear();
    // Its destructor also runs when reading raises DbError. It is built after the signal blocker
    // and therefore destroyed before it, so the final sort still happens with the list silent.
    struct Restore
    {
        QListWidget& list;
        bool sorted;
        ~Restore()
        {
            list.setSortingEnabled(sorted);
            // Enabling sorting does not sort a list widget: it would sort itself only at its next
            // change, moving lines under a tick.
            if (sorted)
                list.sortItems();
        }
    } restore{list, sorted};

    Recordset rs = Db().CallProcedure(QString::fromLatin1(source.procedure));
    const QString active = QStringLiteral("A");
    const QString common = QStringLiteral("Y");
    for (; !rs.eof(); rs.MoveNext()) {
        // Other-departments rows pass no status or common filter, and their null code leaves the
        // item without code data.
        if (catalogue == Catalogue::Others) {
            list.addItem(ExamListLine::item(ExamListLine::otherDepartment(rs.text("ItemName"), rs.text("RevenueID")), QString()));
            continue;
        }
        if (rs.isNull("Status") || rs.text("Status") != active)
            continue;
        if (source.commonOnly && (rs.isNull("Common") || rs.text("Common") != common))
            continue;
        const QString code = rs.text("code");
        QString line;
        if (catalogue == Catalogue::Laboratory) {
            QVariant description = rs.Fields("Description");
            line = ExamListLine::laboratory(Check_Null(description), rs.text("sectioncode"), code);
        } else {
            line = ExamListLine::department(rs.text("Description"), QString::fromLatin1(source.dept), code);
        }
        list.addItem(ExamListLine::item(line, code));
    }
    rs.Close();
}
