// Clinical figures as the nurse reads them on the unit's 1366x768 workstation, in the program as it
// starts with the demo's RAMOS, FELIPE open: a laboratory result printed apart from its normal
// values, every time of the record shown whole, the keyboard taken into the laboratory tab, and the x-ray
// list showing it has the keyboard.
#include "platform/components/frmLabResultViewer.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/server/Recordset.h"
#include "record/ProgressNotesArea.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "results/ResultTabsArea.h"
#include "shared/Database.h"
#include "shared/ProgramFolder.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"
#include "treatment/MedicationsArea.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kLabResults = QStringLiteral("LABORATORY..Lab_ResultViewer_GetResults");

void settle() { settleEvents(6, 5); }

QWidget* focus() { return QApplication::focusWidget(); }

std::string focusName()
{
    QWidget* f = focus();
    return f ? (f->objectName().isEmpty() ? f->metaObject()->className() : f->objectName().toStdString())
             : std::string("nothing");
}

// A grid's cell texts that its column cuts, at the grid's own font: "column: text (needs, has)".
QStringList cutCells(const MSHFlexGrid& grid, int col, const std::function<bool(const QString&)>& which = {})
{
    QStringList cut;
    const QTableView* view = grid.view();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = view->columnWidth(col) - 2 * margin;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString text = grid.TextMatrix(r, col);
        if (text.isEmpty() || (which && !which(text)))
            continue;
        QFont font = view->font();
        font.setBold(grid.CellFontBold(r, col));
        const int need = QFontMetrics(font).horizontalAdvance(text);
        if (need > room)
            cut << QStringLiteral("%1 column %2: \"%3\" needs %4 px, has %5")
                       .arg(grid.objectName())
                       .arg(col)
                       .arg(text)
                       .arg(need)
                       .arg(room);
    }
    return cut;
}

class ClinicalFigures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        ASSERT_TRUE(program->showOnScreen()) << "the main window stays inactive";
        // RAMOS, FELIPE from today's list, as the nurse opens him.
        program->boxes().answer(vbNo);
        openFromHemoList(*program, QStringLiteral("100109"));
        program->boxes().clear();
        ASSERT_TRUE(frmFinal::Loaded());
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(record().parentWidget())->isMaximized());
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (frmLabResultViewer* v : w->findChildren<frmLabResultViewer*>())
                v->close();
        program.reset();
    }

    frmFinal& record() { return frmFinal::Get(); }
    ResultTabsArea& results() { return *record().results; }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(focus(), nullptr);
        QTest::keyClick(focus(), k, modifiers);
        settle();
    }
    // The laboratory tab by keys, its first row picked.
    void openLaboratoryTab()
    {
        record().tabSSTab1->setCurrentIndex(8);
        settle();
        results().tabSSTab2->setCurrentIndex(ResultTab::Laboratory);
        settle();
        ASSERT_FALSE(results().mshflexLab->isEmptyGrid());
        GridClicks::click(results().mshflexLab, 1);
        settle();
    }
    // The keyboard walked by Tab onto a control.
    static void tabTo(QWidget* control)
    {
        for (int i = 0; i < 300 && focus() != control; ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        settle();
        ASSERT_EQ(focus(), control) << "Tab never reached " << control->objectName().toStdString();
    }
    static std::vector<frmLabResultViewer*> viewers()
    {
        std::vector<frmLabResultViewer*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frmLabResultViewer*>(w); v && v->isVisible())
                out.push_back(v);
        return out;
    }

    std::unique_ptr<RunningProgram> program;
};

// --- the laboratory print -------------------------------------------------------------------------

// The program's laboratory report drawn for the given rows: page 1 as printed.
QImage drawnLaboratoryReport(const Recordset& rows)
{
    std::shared_ptr<ReportFile> file = ReportFile::OpenReport(ProgramFolder() + QStringLiteral("/LaboratoryResult.rpt"));
    file->main().addValues({QStringLiteral("710001"), QStringLiteral("LB-26-00401"), QString(), QStringLiteral("100109"),
                            QStringLiteral("RAMOS ,FELIPE"), QStringLiteral("HEMO/OPD"), QStringLiteral("61"),
                            QStringLiteral("M"), QStringLiteral("NURSE")});
    const auto document = ReportDocument::build(file->definition(), QStringLiteral("DEMO HOSPITAL"), file->main(), {}, {rows},
                                                QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    QImage page(document->pageSize().toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document->drawPage(&painter, 0);
    return page;
}

// The rows with one field's values blanked.
Recordset blanked(const Recordset& rows, const QString& field)
{
    const QStringList names = rows.FieldNames();
    std::vector<QVariantList> out;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < names.size(); ++c)
            row << (names[c].compare(field, Qt::CaseInsensitive) == 0 ? QVariant(QString()) : rows.value(r, c));
        out.push_back(row);
    }
    return Recordset::fromRows(names, out);
}

// The pixels two drawings differ in, by pixel row: the leftmost and rightmost column of each.
std::map<int, std::pair<int, int>> differences(const QImage& a, const QImage& b)
{
    std::map<int, std::pair<int, int>> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                auto [it, added] = out.try_emplace(y, x, x);
                it->second.first = std::min(it->second.first, x);
                it->second.second = std::max(it->second.second, x);
            }
    return out;
}

TEST_F(ClinicalFigures, PrintedResultStandsApartFromItsNormalValues)
{
    // RAMOS, FELIPE's slip as the laboratory's procedure gives it: CREATININE 845 and POTASSIUM 5.4.
    Recordset rs = Db().CallProcedure(kLabResults, {QStringLiteral("710001"), QStringLiteral("LB-26-00401"), QString()});
    const QStringList names = rs.FieldNames();
    std::vector<QVariantList> rows;
    for (; !rs.eof(); rs.MoveNext()) {
        QVariantList row;
        for (int c = 0; c < names.size(); ++c)
            row << rs.Fields(c);
        rows.push_back(row);
    }
    rs.Close();
    ASSERT_EQ(rows.size(), 2u);
    const Recordset slip = Recordset::fromRows(names, rows);
    EXPECT_EQ(slip.cellText(0, slip.fieldIndex(u"NormalValue")), QStringLiteral("53 - 115 umol/L"));

    // Where the results and the normal values are drawn: what a drawing without them lacks.
    const QImage whole = drawnLaboratoryReport(slip);
    const auto results = differences(whole, drawnLaboratoryReport(blanked(slip, QStringLiteral("Result"))));
    const auto normals = differences(whole, drawnLaboratoryReport(blanked(slip, QStringLiteral("NormalValue"))));
    ASSERT_FALSE(results.empty());
    ASSERT_FALSE(normals.empty());
    // On every pixel row that shows both, a blank of an eighth of an inch at the least (12 dots
    // at 96 per inch) between the result's last ink and the range's first.
    int rowsBoth = 0;
    int narrowest = whole.width();
    for (const auto& [y, span] : results)
        if (auto n = normals.find(y); n != normals.end()) {
            ++rowsBoth;
            narrowest = std::min(narrowest, n->second.first - span.second - 1);
        }
    ASSERT_GT(rowsBoth, 0) << "the results and their normal values share their lines";
    EXPECT_GE(narrowest, 12) << "845 and 53 - 115 umol/L read as one figure";
}

// --- times and names shown whole -----------------------------------------------------------------

// A stamp of a clinical time: a date, or a time of the clock.
bool isClinicalTime(const QString& text)
{
    static const QRegularExpression moment(QStringLiteral(
        R"(^ *(\d{1,2}/\d{1,2}/\d{4}|[A-Z][a-z]{2} +\d{1,2} +\d{4})( +\d{1,2}:\d{2}[0-9:.]* *([AP]M)?)? *$)"));
    return moment.match(text).hasMatch();
}

TEST_F(ClinicalFigures, EveryTimeTheRecordListsShowsWhole)
{
    // Each tab of the record and each result tab as the nurse opens them; the notes' past page.
    QStringList cut;
    std::set<MSHFlexGrid*> seen;
    auto check = [&] {
        for (MSHFlexGrid* grid : record().findChildren<MSHFlexGrid*>()) {
            if (!grid->isVisible() || seen.count(grid))
                continue;
            seen.insert(grid);
            for (int col = 0; col < grid->Cols(); ++col)
                if (grid->view()->columnWidth(col) > 0)
                    cut << cutCells(*grid, col, isClinicalTime);
        }
    };
    for (int tab = 0; tab < record().tabSSTab1->count(); ++tab) {
        if (!record().tabSSTab1->isTabEnabled(tab))
            continue;
        record().tabSSTab1->setCurrentIndex(tab);
        settle();
        program->boxes().clear();
        check();
        if (tab == 4) {
            record().progressNotes->SSNotebookNotes->setCurrentIndex(1);
            settle();
            check();
        }
    }
    for (int tab = 0; tab < results().tabSSTab2->count(); ++tab) {
        results().tabSSTab2->setCurrentIndex(tab);
        settle();
        program->boxes().clear();
        check();
    }
    // The lists that must have shown a time at all.
    for (MSHFlexGrid* grid : {record().progressNotes->mshflexPrevNotes, record().medications->mshflexMedication,
                              results().mshflexXray, results().mshflexLab})
        EXPECT_TRUE(seen.count(grid) && !grid->isEmptyGrid()) << grid->objectName().toStdString();
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");

    // The wider time leaves the medications' every column in sight and whole, the nurse's initials
    // included.
    const MSHFlexGrid& given = *record().medications->mshflexMedication;
    QStringList medications;
    int right = 0;
    for (int col = 0; col < given.Cols(); ++col) {
        medications << cutCells(given, col);
        right += given.view()->columnWidth(col);
    }
    EXPECT_EQ(medications.join(u'\n').toStdString(), "");
    EXPECT_LE(right, given.view()->viewport()->width())
        << "the medications' last column runs past the list";
}

TEST_F(ClinicalFigures, LaboratoryViewerShowsEveryCellWhole)
{
    openLaboratoryTab();
    QTest::mouseClick(results().cmdLabView[1], Qt::LeftButton);
    settle();
    ASSERT_EQ(viewers().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
    const frmLabResultViewer& v = *viewers().front();
    const MSHFlexGrid& g = *v.mshflexResults;
    ASSERT_EQ(g.dataRowCount(), 2);
    // The viewer whole within the workspace, every column within the grid's view.
    const QRect room = program->window().mdiArea->viewport()->rect();
    EXPECT_TRUE(room.contains(v.parentWidget()->geometry()));
    QStringList cut;
    int right = 0;
    for (int col = 0; col < g.Cols(); ++col) {
        cut << cutCells(g, col);
        right += g.view()->columnWidth(col);
    }
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");
    EXPECT_LE(right, g.view()->viewport()->width()) << "the last column runs past the viewer";
}

// --- where the keyboard is -----------------------------------------------------------------------

TEST_F(ClinicalFigures, AltLOnTheOpenLaboratoryTabTakesTheKeyboardIntoItsPage)
{
    openLaboratoryTab();
    // The keyboard in the header's Patient Name box.
    record().txtPatient->setFocus(Qt::MouseFocusReason);
    settle();
    ASSERT_EQ(focus(), record().txtPatient);
    key(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(results().tabSSTab2->currentIndex(), ResultTab::Laboratory);
    QWidget* page = results().tabSSTab2->currentWidget();
    EXPECT_TRUE(focus() && page->isAncestorOf(focus())) << "the keyboard is on " << focusName();
}

TEST_F(ClinicalFigures, XrayListShowsItHasTheKeyboard)
{
    record().tabSSTab1->setCurrentIndex(8);
    settle();
    results().tabSSTab2->setCurrentIndex(ResultTab::Xray);
    settle();
    MSHFlexGrid* grid = results().mshflexXray;
    ASSERT_FALSE(grid->isEmptyGrid());
    // Into the page by keys, then Tab onto the list.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    tabTo(grid->view());
    const QImage withKeys = grid->grab().toImage();
    // The same list without the keyboard.
    record().txtPatient->setFocus(Qt::MouseFocusReason);
    settle();
    const QImage without = grid->grab().toImage();
    ASSERT_EQ(withKeys.size(), without.size());
    // The current cell framed: pixels of the current row differ.
    const QRect current = grid->cellRect(grid->Row(), grid->Col());
    ASSERT_FALSE(current.isEmpty()) << "the current cell " << grid->Row() << "," << grid->Col() << " is not shown";
    // The current cell framed where the eye sees it: a frame in a colour plainly apart from the
    // selected row's (a quarter of the scale in one of red, green or blue), dotted around the cell.
    auto plainlyApart = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) >= 64;
    };
    int framed = 0;
    for (int y = current.top(); y <= current.bottom(); ++y)
        for (int x = current.left(); x <= current.right(); ++x)
            framed += plainlyApart(withKeys.pixel(x, y), without.pixel(x, y));
    EXPECT_GE(framed, (current.width() + current.height()) / 2) << "the list looks the same with and without the keyboard";
}

} // namespace
