// The record by keyboard and in the workspace, in the program as it starts: a nurse without a
// mouse goes through the record's tabs with Ctrl+PageDown and Ctrl+PageUp from any box of it, or
// with the arrows on the tab bar, which shows that it has the keyboard; and a record opened from
// the list while the workspace's windows are maximised is maximised too. What she has typed stays
// through a look at another tab until she saves it, and an Enter pressed by habit after a save
// does no harm. The treatment sheet's boxes show which of them has the keyboard, and Tab walks
// the sheet as it is drawn. Run offscreen and on an X display, the keys typed through the X server.
#include "base/DateText.h"
#include "base/Forms.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/SSTab.h"
#include "record/frmCashFinal.h"
#include "record/PatientProfileArea.h"
#include "record/ProgressNotesArea.h"
#include "record/frmFinal.h"
#include "results/ResultTabsArea.h"
#include "registration/frmHemoList.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmRemarks.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"
#include "treatment/MedicationsArea.h"
#include "treatment/TreatmentSheetArea.h"
#include "treatment/VitalSignsArea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kChargeHospNum = QStringLiteral("100109");
const QString kChargeIdNum = QStringLiteral("710001");
const QString kFreeLab = QStringLiteral(
    "This Patient is now entitled for Free Laboratory Examination! Do you want to avail it now?");

class RecordTabs : public RunningProgramTest
{
protected:
    static void settle() { settleEvents(6, 5); }
    QMdiArea* workspace() { return main().mdiArea; }
    static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static bool holds(QWidget* box) { return focus() == box || (focus() && box->isAncestorOf(focus())); }
    // A key pressed where the keyboard is.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(focus(), nullptr);
        Keyboard::press(k, modifiers);
        settle();
    }
    // Tab, as often as it takes, to a box further on.
    static void tabTo(QWidget* box)
    {
        for (int i = 0; i < 200 && focus() && !holds(box); ++i)
            Keyboard::press(Qt::Key_Tab);
        ASSERT_TRUE(holds(box)) << "Tab reaches " << box->objectName().toStdString();
    }
    // Typed where the keyboard is.
    static void keys(const QString& text)
    {
        ASSERT_NE(focus(), nullptr);
        Keyboard::type(text);
        settle();
    }
    // Tab to a box, and type over what it holds.
    static void typeOver(QWidget* box, const QString& text)
    {
        tabTo(box);
        key(Qt::Key_A, Qt::ControlModifier);
        keys(text);
    }
    // A date or a time box reached by Tab takes what is typed whole.
    static void typeDate(QWidget* box, const QString& text)
    {
        tabTo(box);
        keys(text);
    }
    // Ctrl+PageDown (or Ctrl+PageUp for a negative count) as often as it takes to a tab so many
    // tabs away, and back again.
    static void lookAway(frmFinal& record, int tabs)
    {
        const int from = record.tabSSTab1->currentIndex();
        const Qt::Key away = tabs > 0 ? Qt::Key_PageDown : Qt::Key_PageUp;
        const Qt::Key back = tabs > 0 ? Qt::Key_PageUp : Qt::Key_PageDown;
        for (int i = 0; i < std::abs(tabs); ++i)
            key(away, Qt::ControlModifier);
        ASSERT_EQ(record.tabSSTab1->currentIndex(), from + tabs);
        for (int i = 0; i < std::abs(tabs); ++i)
            key(back, Qt::ControlModifier);
        ASSERT_EQ(record.tabSSTab1->currentIndex(), from);
    }
    // The nearest control of a window that the keyboard is in: a date box for its inner text, an
    // option group's panel for its buttons.
    static QString controlOf(QWidget* w)
    {
        while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
            w = w->parentWidget();
        if (!w)
            return {};
        if (w->parentWidget() && w->parentWidget()->objectName().startsWith(QLatin1String("Picture"))
            && w->objectName().startsWith(QLatin1String("opt")))
            return w->parentWidget()->objectName();
        return w->objectName();
    }
    // The controls of `page` that Tab walks from where the keyboard is until it reaches `last`,
    // each named once however many of its buttons Tab stops at.
    static QStringList tabWalk(QWidget* page, QWidget* last)
    {
        QStringList walked;
        for (int i = 0; i < 120 && focus() && !holds(last); ++i) {
            Keyboard::press(Qt::Key_Tab);
            if (!focus() || !page->isAncestorOf(focus()))
                continue;
            const QString name = controlOf(focus());
            if (walked.isEmpty() || walked.back() != name)
                walked << name;
        }
        return walked;
    }

    // The list from its menu, and the registration of these numbers opened by a double-click.
    void openFromList(const QString& hospNum, const QString& idNum)
    {
        openFromHemoList(*program, hospNum, idNum);
    }
    frmFinal& openChargeRecord()
    {
        // The patient at work's free laboratory examination is not taken now.
        program->boxes().answer(vbNo);
        openFromList(kChargeHospNum, kChargeIdNum);
        EXPECT_EQ(program->boxes().boxes().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
        EXPECT_TRUE(frmFinal::Loaded());
        backToTheMainWindow();
        return frmFinal::Get();
    }
};

TEST_F(RecordTabs, CtrlPageDownAndUpGoThroughTheTabsFromAnyBoxOfTheRecord)
{
    frmFinal& record = openChargeRecord();
    ASSERT_EQ(record.tabSSTab1->currentIndex(), 5);
    // The keyboard in a box of the treatment sheet.
    tabTo(record.treatmentSheet->txtTreatment[13]);

    const struct {
        const char* what;
        Qt::Key key;
        int disabledTab;     // -1: every tab enabled
        int tab;
        RecordArea* loads;   // the area whose load the step runs, if any
        QWidget* from = nullptr;  // the box clicked first; none: where the last step left the keyboard
    } steps[] = {
        {"from the treatment sheet to the medications, which load", Qt::Key_PageDown, -1, 6, record.medications},
        {"to the vital signs, which load", Qt::Key_PageDown, -1, 7, record.vitalSigns},
        {"to the results", Qt::Key_PageDown, -1, 8, nullptr},
        {"from the result tabs' own box, round past the last tab to the first", Qt::Key_PageDown, -1, 0, nullptr},
        {"past a disabled tab to the profile", Qt::Key_PageDown, 1, 2, nullptr},
        {"back past the disabled tab", Qt::Key_PageUp, 1, 0, nullptr},
        {"round past the first tab to the last", Qt::Key_PageUp, -1, 8, nullptr},
        {"back to the vital signs", Qt::Key_PageUp, -1, 7, record.vitalSigns},
        {"from the header's box above the tabs, into the results' page", Qt::Key_PageDown, -1, 8, nullptr,
         record.txtPatient},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        for (int tab = 0; tab < record.tabSSTab1->count(); ++tab)
            record.tabSSTab1->setTabEnabled(tab, tab != step.disabledTab);
        if (step.from) {
            QTest::mouseClick(step.from, Qt::LeftButton);
            settle();
            ASSERT_TRUE(holds(step.from)) << "a click puts the keyboard in " << step.from->objectName().toStdString();
        }
        ASSERT_TRUE(holds(&record)) << "the keyboard is in the record";
        std::unique_ptr<QSignalSpy> loaded;
        if (step.loads)
            loaded = std::make_unique<QSignalSpy>(step.loads, &RecordArea::loaded);
        QTabWidget* resultTabs = record.tabSSTab1->currentIndex() == 8 ? record.results->tabSSTab2 : nullptr;
        const int resultTab = resultTabs ? resultTabs->currentIndex() : -1;
        key(step.key, Qt::ControlModifier);
        EXPECT_EQ(record.tabSSTab1->currentIndex(), step.tab);
        if (resultTabs)
            EXPECT_EQ(resultTabs->currentIndex(), resultTab) << "the result tabs stay where they were";
        if (loaded)
            EXPECT_EQ(loaded->count(), 1) << "the tab's area loaded";
        EXPECT_TRUE(holds(record.page(step.tab))) << "the keyboard went with the tab into its page";
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
    }
}

TEST_F(RecordTabs, ADateRefusedKeepsTheTab)
{
    frmFinal& record = openChargeRecord();
    // Edit opens the treatment sheet's boxes; a date typed wrong into the Hct date.
    tabTo(record.treatmentSheet->cmdAssess[0]);
    key(Qt::Key_Space);
    DatePicker* hctDate = record.treatmentSheet->dtpBath[0];
    tabTo(hctDate);
    keys(QStringLiteral("02/30/2026"));
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(program->boxes().boxes().size(), 1u) << "the date is refused";
    EXPECT_EQ(record.tabSSTab1->currentIndex(), 5);
    EXPECT_TRUE(holds(hctDate));
    program->boxes().clear();
}

TEST_F(RecordTabs, TheTabBarTakesTheArrowsAndShowsThatItHasTheKeyboard)
{
    frmFinal& record = openChargeRecord();
    auto* bar = qobject_cast<MultiRowTabBar*>(record.tabSSTab1->tabBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->currentIndex(), 5);
    tabTo(bar);
    const QImage withKeyboard = bar->grab().toImage();
    key(Qt::Key_Tab);
    ASSERT_FALSE(holds(bar));
    ASSERT_EQ(bar->currentIndex(), 5);
    const QImage without = bar->grab().toImage();
    ASSERT_EQ(withKeyboard.size(), without.size());

    // The current tab, first of the second row, is framed inside its edges: every other tab is
    // drawn as without the keyboard, and the caption's letters stand as dark as they did.
    const qreal ratio = withKeyboard.devicePixelRatio();
    const QRect tab = bar->rowTabRect(5);
    const QRect caption = bar->fontMetrics().boundingRect(bar->rowTabTextRect(5), Qt::AlignCenter | Qt::TextShowMnemonic,
                                                          bar->tabText(5));
    int framed = 0;
    int letters = 0;
    for (int y = 0; y < withKeyboard.height(); ++y)
        for (int x = 0; x < withKeyboard.width(); ++x) {
            const QPoint at(int(x / ratio), int(y / ratio));
            const int ink = qGray(without.pixel(x, y));
            if (caption.contains(at) && ink < 96) {
                ++letters;
                EXPECT_LT(qGray(withKeyboard.pixel(x, y)), 96) << "a letter faded at " << at.x() << "," << at.y();
            }
            if (withKeyboard.pixel(x, y) == without.pixel(x, y))
                continue;
            ++framed;
            EXPECT_TRUE(tab.contains(at)) << "drawn outside the current tab at " << at.x() << "," << at.y();
        }
    EXPECT_GT(letters, 0) << "the caption is drawn";
    EXPECT_GT(framed, 0) << "the tab with the keyboard is drawn as such";

    // Back on the bar, the arrows move between the tabs, as far as the last.
    key(Qt::Key_Backtab);
    ASSERT_TRUE(holds(bar));
    QSignalSpy notesLoaded(record.progressNotes, &RecordArea::loaded);
    key(Qt::Key_Left);
    EXPECT_EQ(record.tabSSTab1->currentIndex(), 4);
    EXPECT_EQ(notesLoaded.count(), 1);
    for (int tab : {5, 6, 7, 8, 8}) {
        key(Qt::Key_Right);
        EXPECT_EQ(record.tabSSTab1->currentIndex(), tab);
        EXPECT_TRUE(holds(bar));
    }
    EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
}

// The keyboard in the header's Status box, the one header box that takes typing: a click on a
// tab's caption, of the record's tabs or of the tabs within a page, and what the nurse types next
// lands on the tabs clicked, never in the header. The civil status stays as loaded, in the window
// and in the database.
TEST_F(RecordTabs, TypingAfterAClickOnATabNeverLandsInTheHeader)
{
    frmFinal& record = openChargeRecord();
    record.progressNotes->ensureBuilt();
    record.results->ensureBuilt();
    const auto storedStatus = [&] {
        Recordset rs = Db().OpenRecordset(
            QStringLiteral("SELECT cs.CivilStatus FROM PATIENT_DATA..tbMaster m JOIN BUILD_FILE..tbCoCivilStatus cs "
                           "ON cs.CivilStatusID = m.CivilStatusID WHERE m.HospNum = ?"),
            {kChargeHospNum});
        return rs.eof() ? QString() : rs.text(0);
    };
    const QString status = record.txtStatus->text();
    ASSERT_FALSE(status.trimmed().isEmpty());
    ASSERT_EQ(status, storedStatus());
    MultiRowTabBar* recordTabs = record.tabSSTab1->rowTabBar();

    struct Click
    {
        QString what;
        int recordTab;       // the record's tab shown when the caption is clicked
        QTabBar* bar;
        int tab;
        QRect caption;
    };
    std::vector<Click> clicks;
    for (int tab = 0; tab < record.tabSSTab1->count(); ++tab)
        clicks.push_back({QStringLiteral("the record's tab %1").arg(record.tabSSTab1->tabText(tab)), -1, recordTabs, tab,
                          recordTabs->rowTabRect(tab)});
    QTabBar* noteTabs = record.progressNotes->SSNotebookNotes->tabBar();
    clicks.push_back({QStringLiteral("the past notes"), 4, noteTabs, 1, {}});
    QTabBar* resultTabs = record.results->tabSSTab2->tabBar();
    for (int tab : {ResultTab::Laboratory, ResultTab::Ultrasound})
        clicks.push_back({QStringLiteral("the results' tab %1").arg(resultTabs->tabText(tab)), 8, resultTabs, tab, {}});

    for (Click& click : clicks) {
        SCOPED_TRACE(click.what.toStdString());
        if (click.recordTab >= 0) {
            record.tabSSTab1->setCurrentIndex(click.recordTab);
            settle();
        }
        if (!click.caption.isValid())
            click.caption = click.bar->tabRect(click.tab);
        Mouse::click(record.txtStatus, record.txtStatus->rect().center());
        settle();
        ASSERT_TRUE(holds(record.txtStatus)) << "a click puts the keyboard in Status";
        Mouse::click(click.bar, click.caption.center());
        settle();
        EXPECT_EQ(click.bar->currentIndex(), click.tab);
        keys(QStringLiteral("pt stable"));
        EXPECT_EQ(record.txtStatus->text().toStdString(), status.toStdString());
        EXPECT_TRUE(holds(click.bar)) << "the keyboard is on "
                                      << (focus() ? controlOf(focus()).toStdString() : "nothing");
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
    }
    EXPECT_EQ(storedStatus(), status);
}

TEST_F(RecordTabs, ARecordOpensMaximisedWhenTheWindowInFrontIs)
{
    // The charge record fills the workspace; the list, from its menu, comes forward maximised.
    frmFinal& charge = openChargeRecord();
    ASSERT_TRUE(frameOf(&charge)->isMaximized());

    const struct {
        const char* what;
        const char* hospNum;
        const char* idNum;
        bool freeLab;   // offered a free laboratory examination
        bool listMaximised;
    } openings[] = {
        {"a cash patient over the maximised list", "C0000004", "00000006B", true, true},
        {"another cash patient: the record opens again for him, as it stood", "C0000001", "00000003B", false, true},
        {"a cash patient over the list the nurse restored", "C0000004", "00000006B", true, false},
    };
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.what);
        if (!opening.listMaximised) {
            program->boxes().answer(vbYes);
            frmCashFinal::Get().sendRequests->cmdExit->click();
            settle();
            ASSERT_FALSE(frmCashFinal::Loaded());
            EXPECT_EQ(program->boxes().texts(), QStringList{QStringLiteral("Do you want to Exit?")});
            program->boxes().clear();
            main().mnuHemoList->trigger();
            settle();
            frameOf(&frmHemoList::Get())->showNormal();
            settle();
        }
        // A free laboratory examination offered is not taken now.
        if (opening.freeLab)
            program->boxes().answer(vbNo);
        openFromList(QString::fromLatin1(opening.hospNum), QString::fromLatin1(opening.idNum));
        // A record open for another patient starts over for this one once the list is done.
        const QString hospNum = QString::fromLatin1(opening.hospNum);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return frmCashFinal::Loaded() && frmCashFinal::Get().patient().HospNum == hospNum; }, 3000))
            << "the record never came to the patient";
        settle();
        EXPECT_EQ(program->boxes().texts(), opening.freeLab ? QStringList{kFreeLab} : QStringList{});
        program->boxes().clear();
        ASSERT_TRUE(frmCashFinal::Loaded());
        frmCashFinal& cash = frmCashFinal::Get();
        EXPECT_EQ(cash.txtPno->text(), QString::fromLatin1(opening.hospNum));
        QMdiSubWindow* active = workspace()->activeSubWindow();
        EXPECT_EQ(active ? active->widget() : nullptr, &cash) << "the cash record is in front";
        EXPECT_EQ(frameOf(&cash)->isMaximized(), opening.listMaximised);
        EXPECT_EQ(main().windowTitle(), opening.listMaximised ? QStringLiteral("Corvanta - [%1]").arg(cash.windowTitle())
                                                              : QStringLiteral("Corvanta"));
        EXPECT_TRUE(frameOf(&charge)->isMaximized()) << "the charge record stays maximised";
    }
}

// The treatment sheet half typed, a look at the medications and at the vital signs, then saved:
// what she typed is what is stored. A load in the view state, by F5 or by the tab, still runs.
TEST_F(RecordTabs, ALookAtAnotherTabKeepsTheTreatmentSheetAsTyped)
{
    frmFinal& record = openChargeRecord();
    TreatmentSheetArea& sheet = *record.treatmentSheet;
    ASSERT_EQ(record.tabSSTab1->currentIndex(), 5);
    const QDate today = DateText::parse(Session.ServerDate).date();
    const QDate hctDay = today.addDays(-9);
    const QDate ktvDay = today.addDays(-8);

    tabTo(sheet.cmdAssess[0]);
    key(Qt::Key_Space);
    QStringList assessments;
    for (int i = 0; i < 14; ++i) {
        assessments << QStringLiteral("%1 %2").arg(i % 2 ? "POST" : "PRE").arg(i / 2 + 1);
        typeOver(sheet.txtAssessent[size_t(i)], assessments.back());
    }
    // "This Treatment": weights, gain and removed, UF as numbers, then the BPs and the terms.
    const QStringList thisTreatment = {"61.5", "59.8", "2.1", "1.7", "2.5", "1.7",
                                       "150/90", "130/80", "145/85", "125/80", "T1", "T2"};
    for (int i = 0; i < 12; ++i)
        typeOver(sheet.txtTreatment[size_t(12 + i)], thisTreatment[i]);
    typeOver(sheet.txtBF, QStringLiteral("300"));
    typeOver(sheet.txtHct, QStringLiteral("31.5"));
    typeDate(sheet.dtpBath[0], DateText::shortDate(hctDay).remove(u'/'));
    typeOver(sheet.txtKTV, QStringLiteral("1.3"));
    typeDate(sheet.dtpBath[1], DateText::shortDate(ktvDay).remove(u'/'));
    tabTo(sheet.txtAssessent[0]);
    program->boxes().clear();

    QSignalSpy loaded(&sheet, &RecordArea::loaded);
    for (int tabs : {1, 2}) {
        SCOPED_TRACE(tabs == 1 ? "a look at the medications" : "a look at the vital signs");
        lookAway(record, tabs);
        EXPECT_EQ(loaded.count(), 0) << "nothing is loaded over the edit";
        EXPECT_TRUE(sheet.cmdAssess[1]->isEnabled()) << "Save is still offered";
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(sheet.txtAssessent[size_t(i)]->toPlainText(), assessments[i]);
            EXPECT_FALSE(sheet.txtAssessent[size_t(i)]->isReadOnly());
        }
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(sheet.txtTreatment[size_t(12 + i)]->text(), thisTreatment[i]);
            EXPECT_FALSE(sheet.txtTreatment[size_t(12 + i)]->isReadOnly());
        }
        EXPECT_EQ(sheet.txtBF->text(), QStringLiteral("300"));
        EXPECT_TRUE(sheet.txtBF->isEnabled());
        EXPECT_EQ(sheet.dtpBath[0]->date(), hctDay);
        EXPECT_EQ(sheet.dtpBath[1]->date(), ktvDay);
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
    }

    tabTo(sheet.cmdAssess[1]);
    key(Qt::Key_Return);
    EXPECT_EQ(program->boxes().texts(), QStringList{QStringLiteral("Data Successfully Saved !")});
    program->boxes().clear();
    const QString hemoNum = record.patient().HemoNum;
    Recordset treatment = Db().OpenRecordset(
        QStringLiteral("SELECT Pre1, Post1, Pre2, Post2, Pre3, Post3, Pre4, Post4, Pre5, Post5, Pre6, Post6, Pre7, Post7, "
                       "Pre8, Post8, Pre9, Post9, Pre10, Post10, Pre11, Post11, Pre12, Post12, Pre13, Post13 "
                       "FROM HEMODIALYSIS..tbHemoTreatment WHERE HemoNum = ?"),
        {hemoNum});
    ASSERT_FALSE(treatment.eof());
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(treatment.text(i), assessments[i]);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(treatment.text(14 + i).toDouble(), thisTreatment[i].toDouble()) << thisTreatment[i].toStdString();
    EXPECT_EQ(treatment.text(24), QStringLiteral("T1"));
    Recordset other = Db().OpenRecordset(
        QStringLiteral("SELECT BF, Hct, KTV, substr(HctDate, 1, 10), substr(KTVDate, 1, 10) "
                       "FROM HEMODIALYSIS..tbHemoOtherData WHERE HemoNum = ?"),
        {hemoNum});
    ASSERT_FALSE(other.eof());
    EXPECT_EQ(other.text(0), QStringLiteral("300"));
    EXPECT_EQ(other.text(1), QStringLiteral("31.5"));
    EXPECT_EQ(other.text(2), QStringLiteral("1.3"));
    EXPECT_EQ(other.text(3), hctDay.toString(DateText::kStorageDateFormat));
    EXPECT_EQ(other.text(4), ktvDay.toString(DateText::kStorageDateFormat));

    // In the view state the tab loads as before: what another workstation stored shows.
    auto storeElsewhere = [&](const QString& complaint) {
        Db().Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoTreatment SET Pre1 = ? WHERE HemoNum = ?"),
                     {complaint, hemoNum});
    };
    storeElsewhere(QStringLiteral("FROM THE TAB"));
    const int loads = loaded.count();
    tabTo(sheet.txtAssessent[0]);
    lookAway(record, 1);
    EXPECT_EQ(loaded.count(), loads + 1);
    EXPECT_EQ(sheet.txtAssessent[0]->toPlainText(), QStringLiteral("FROM THE TAB"));

    // F5 reloads the sheet in either state: in the view state, and over an edit as the Refresh does.
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "F5 over an edit" : "F5 in the view state");
        const QString stored = editing ? QStringLiteral("BY F5 OVER AN EDIT") : QStringLiteral("BY F5");
        storeElsewhere(stored);
        if (editing) {
            tabTo(sheet.cmdAssess[0]);
            key(Qt::Key_Space);
            keys(QStringLiteral(" TYPED"));
        }
        program->boxes().answer(vbNo);   // the free laboratory examination offered again
        key(Qt::Key_F5);
        settle();
        program->boxes().clear();
        EXPECT_EQ(sheet.txtAssessent[0]->toPlainText(), stored);
        EXPECT_TRUE(sheet.txtAssessent[0]->isReadOnly());
        EXPECT_FALSE(sheet.cmdAssess[1]->isEnabled());
    }
}

// Each entry of the record that a tab's load would empty, typed, a look at a tab next to it, then
// saved by keyboard: what she typed is what is stored.
TEST_F(RecordTabs, ALookAtAnotherTabKeepsEveryEntryBeingTyped)
{
    frmFinal& record = openChargeRecord();
    MedicationsArea& meds = *record.medications;
    VitalSignsArea& vitals = *record.vitalSigns;
    ProgressNotesArea& notes = *record.progressNotes;
    // Their controls, named below, are placed before their tabs are first shown.
    for (RecordArea* area : {static_cast<RecordArea*>(&meds), static_cast<RecordArea*>(&vitals),
                             static_cast<RecordArea*>(&notes)})
        area->ensureBuilt();
    const QString hemoNum = record.patient().HemoNum;
    const QDate today = DateText::parse(Session.ServerDate).date();
    const QDate yesterday = today.addDays(-1);
    auto storedRow = [&](const QString& sql) {
        Recordset rs = Db().OpenRecordset(sql, {hemoNum});
        QStringList row;
        if (!rs.eof())
            for (int i = 0; i < rs.FieldCount(); ++i)
                row << rs.text(i);
        return row;
    };

    const struct {
        const char* what;
        int tab;
        int lookAt;    // tabs away, and back
        std::function<void()> type;
        std::function<void()> kept;
        QWidget* save;
        std::function<QStringList()> stored;
        QStringList expected;
    } entries[] = {
        {"a medication given yesterday at 9:15", 6, 1,
         [&] {
             tabTo(meds.cmdMedication[0]);
             key(Qt::Key_Space);
             typeOver(meds.txtMedication[0], QStringLiteral("EPOETIN ALFA"));
             typeOver(meds.txtMedication[1], QStringLiteral("4000 IU"));
             typeOver(meds.txtMedication[2], QStringLiteral("SC"));
             typeDate(meds.dtpMedication[0], DateText::shortDate(yesterday));
             typeDate(meds.dtpMedication[1], QStringLiteral("091500a"));
         },
         [&] {
             EXPECT_EQ(meds.txtMedication[0]->text(), QStringLiteral("EPOETIN ALFA"));
             EXPECT_EQ(meds.txtMedication[2]->text(), QStringLiteral("SC"));
             EXPECT_EQ(meds.dtpMedication[0]->date(), yesterday);
             EXPECT_EQ(meds.dtpMedication[1]->time(), QTime(9, 15));
             EXPECT_TRUE(meds.cmdMedication[1]->isEnabled());
         },
         meds.cmdMedication[1],
         [&] {
             return storedRow(QStringLiteral("SELECT DateGiven, Dosage, Route FROM HEMODIALYSIS..tbHemoMedication "
                                             "WHERE HemoNum = ? AND Description = 'EPOETIN ALFA'"));
         },
         {yesterday.toString(DateText::kStorageDateFormat) + QStringLiteral(" 09:15:00"), "4000 IU", "SC"}},
        {"the physician orders being written", 6, -1,
         [&] {
             tabTo(meds.cmdOrders[0]);
             key(Qt::Key_Space);
             typeOver(meds.txtPrescription, QStringLiteral("INCREASE UF GOAL"));
         },
         [&] {
             EXPECT_EQ(meds.txtPrescription->toPlainText(), QStringLiteral("INCREASE UF GOAL"));
             EXPECT_TRUE(meds.cmdOrders[1]->isEnabled());
         },
         meds.cmdOrders[1],
         [&] { return storedRow(QStringLiteral("SELECT Prescription FROM HEMODIALYSIS..tbHemoPrescription WHERE HemoNum = ?")); },
         {"INCREASE UF GOAL"}},
        {"a reading of the vital signs taken yesterday at 10:45", 7, -2,
         [&] {
             tabTo(vitals.cmdVital[0]);
             key(Qt::Key_Space);
             typeDate(vitals.dtpVital[0], DateText::shortDate(yesterday));
             typeDate(vitals.dtpVital[1], QStringLiteral("104500a"));
             const char* const readings[] = {"130/80", "72", "300", "150", "500", "1.2"};
             for (int i = 0; i < 6; ++i)
                 typeOver(vitals.txtVital[size_t(i)], QString::fromLatin1(readings[i]));
             typeOver(vitals.txtRemarks, QStringLiteral("NO CRAMPS"));
         },
         [&] {
             EXPECT_EQ(vitals.txtVital[0]->text(), QStringLiteral("130/80"));
             EXPECT_EQ(vitals.txtVital[5]->text(), QStringLiteral("1.2"));
             EXPECT_EQ(vitals.txtRemarks->toPlainText(), QStringLiteral("NO CRAMPS"));
             EXPECT_EQ(vitals.dtpVital[0]->date(), yesterday);
             EXPECT_EQ(vitals.dtpVital[1]->time(), QTime(10, 45));
             EXPECT_FALSE(vitals.txtVital[0]->isReadOnly());
             EXPECT_TRUE(vitals.cmdVital[1]->isEnabled());
         },
         vitals.cmdVital[1],
         [&] {
             return storedRow(QStringLiteral("SELECT DateTaken, BP, UFT FROM HEMODIALYSIS..tbHemoVitalSigns "
                                             "WHERE HemoNum = ? AND Remarks = 'NO CRAMPS'"));
         },
         {yesterday.toString(DateText::kStorageDateFormat) + QStringLiteral(" 10:45:00"), "130/80", "1.2"}},
        {"a progress note being written", 4, -1,
         [&] {
             typeOver(notes.cboShift, QStringLiteral("7AM-3PM"));
             typeOver(notes.txtNotesEntry, QStringLiteral("TOLERATED THE RUN WELL"));
         },
         [&] {
             EXPECT_EQ(notes.cboShift->currentText(), QStringLiteral("7AM-3PM"));
             EXPECT_EQ(notes.txtNotesEntry->toPlainText(), QStringLiteral("TOLERATED THE RUN WELL"));
         },
         nullptr,
         [&] {
             Recordset rs = Db().OpenRecordset(
                 QStringLiteral("SELECT Dayshift FROM STATION..tbNurseNotes WHERE IDNum = ? AND Notes = ?"),
                 {record.patient().IDNum, QStringLiteral("TOLERATED THE RUN WELL")});
             return rs.eof() ? QStringList() : QStringList{rs.text(0)};
         },
         {"7AM-3PM"}},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what);
        record.tabSSTab1->setCurrentIndex(entry.tab);
        settle();
        if (QWidget* first = Forms::firstTabStop(record.page(entry.tab)))
            first->setFocus(Qt::TabFocusReason);
        entry.type();
        program->boxes().clear();
        lookAway(record, entry.lookAt);
        entry.kept();
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
        tabTo(entry.save ? entry.save : notes.cmdSaveNotes);
        key(Qt::Key_Return);
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(entry.stored(), entry.expected);
        program->boxes().clear();
    }
}

// Enter on a save, the box it shows answered, then Enter again by habit: the record stays open,
// nothing asks to exit, and the keyboard is on a control where Enter does no harm.
TEST_F(RecordTabs, AnEnterAgainAfterASaveNeitherExitsNorAsksTo)
{
    frmFinal& record = openChargeRecord();
    TreatmentSheetArea& sheet = *record.treatmentSheet;
    MedicationsArea& meds = *record.medications;
    VitalSignsArea& vitals = *record.vitalSigns;
    ProgressNotesArea& notes = *record.progressNotes;
    // Their controls, named below, are placed before their tabs are first shown.
    PatientProfileArea& profile = *record.patientProfile;
    for (RecordArea* area : {static_cast<RecordArea*>(&meds), static_cast<RecordArea*>(&vitals),
                             static_cast<RecordArea*>(&notes), static_cast<RecordArea*>(&profile)})
        area->ensureBuilt();

    const struct {
        const char* what;
        int tab;
        std::function<void()> type;   // the entry opened and filled
        QWidget* save;
        QStringList boxes;            // what the save says
        QWidget* keyboard;            // where the keyboard is after it
    } saves[] = {
        {"the treatment sheet", 5,
         [&] {
             tabTo(sheet.cmdAssess[0]);
             key(Qt::Key_Space);
             for (int i = 12; i < 18; ++i)
                 typeOver(sheet.txtTreatment[size_t(i)], QStringLiteral("1"));
         },
         sheet.cmdAssess[1], {"Data Successfully Saved !"}, sheet.cmdAssess[0]},
        {"a medication", 6,
         [&] {
             tabTo(meds.cmdMedication[0]);
             key(Qt::Key_Space);
             for (int i = 0; i < 3; ++i)
                 typeOver(meds.txtMedication[size_t(i)], QStringLiteral("X"));
         },
         meds.cmdMedication[1], {}, meds.cmdMedication[0]},
        {"the physician orders", 6,
         [&] {
             tabTo(meds.cmdOrders[0]);
             key(Qt::Key_Space);
             typeOver(meds.txtPrescription, QStringLiteral("ORDERS"));
         },
         meds.cmdOrders[1], {}, meds.cmdOrders[0]},
        {"a reading of the vital signs", 7,
         [&] {
             tabTo(vitals.cmdVital[0]);
             key(Qt::Key_Space);
             for (int i = 0; i < 6; ++i)
                 typeOver(vitals.txtVital[size_t(i)], QStringLiteral("1"));
             typeOver(vitals.txtRemarks, QStringLiteral("R"));
         },
         vitals.cmdVital[1], {}, vitals.cmdVital[0]},
        {"a progress note", 4,
         [&] {
             typeOver(notes.cboShift, QStringLiteral("7AM-3PM"));
             typeOver(notes.txtNotesEntry, QStringLiteral("NOTE"));
         },
         nullptr, {}, nullptr},
        {"the patient profile", 2,
         [&] {
             tabTo(profile.cmdUpdate);
             key(Qt::Key_Space);
             typeOver(profile.txtBriefHistory, QStringLiteral("ON DIALYSIS SINCE 2024"));
         },
         profile.cmdSaveprofile, {}, profile.cmdUpdate},
        {"an empty progress note refused", 4,
         [&] {
             // A letter typed and taken back leaves Save offered on an empty note.
             typeOver(notes.txtNotesEntry, QStringLiteral("X"));
             key(Qt::Key_Backspace);
         },
         nullptr, {"No Data to Save?"}, nullptr},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        record.tabSSTab1->setCurrentIndex(save.tab);
        settle();
        if (QWidget* first = Forms::firstTabStop(record.page(save.tab)))
            first->setFocus(Qt::TabFocusReason);
        save.type();
        program->boxes().clear();
        tabTo(save.save ? save.save : notes.cmdSaveNotes);
        key(Qt::Key_Return);
        EXPECT_EQ(program->boxes().texts().join(u'|').toStdString(), save.boxes.join(u'|').toStdString());
        program->boxes().clear();
        QWidget* harmless = save.keyboard ? save.keyboard : notes.txtDateNotes;
        EXPECT_EQ(focus(), harmless) << "the keyboard is on " << (focus() ? controlOf(focus()).toStdString() : "nothing");
        key(Qt::Key_Return);
        EXPECT_FALSE(program->boxes().texts().contains(QStringLiteral("Do you want to Exit?")))
            << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
        ASSERT_TRUE(frmFinal::Loaded()) << "the record stays open";
        EXPECT_EQ(record.tabSSTab1->currentIndex(), save.tab);
    }
}

// Orders sent by Enter on Save, the request form's box answered by Enter, then Enter again by
// habit: the keyboard is back on Save, which finds nothing more to send, never on Delete or Exit.
TEST_F(RecordTabs, AnEnterAgainAfterSendingOrdersPressesSaveOnly)
{
    frmFinal& record = openChargeRecord();
    SendRequestsArea& orders = *record.sendRequests;
    record.tabSSTab1->setCurrentIndex(0);
    settle();
    QListWidget* exams = orders.lstListLaboratory;
    for (int i = 0; i < exams->count() && !exams->currentItem(); ++i)
        if (exams->item(i)->text().startsWith(QStringLiteral("FASTING BLOOD SUGAR"), Qt::CaseInsensitive))
            exams->setCurrentRow(i);
    ASSERT_NE(exams->currentItem(), nullptr);
    exams->setFocus();
    onNextWindow<frmRemarks>(program->boxes(), [](frmRemarks& remarks) {
        Keyboard::press(Qt::Key_Return);
        EXPECT_FALSE(remarks.isVisible()) << "Enter answers the remarks window";
    });
    key(Qt::Key_Space);
    ASSERT_FALSE(orders.mshflexOrders->TextMatrix(1, OrderCol::Dept).isEmpty()) << "an order to send";
    backToTheMainWindow();
    program->boxes().clear();

    tabTo(orders.cmdSave);
    key(Qt::Key_Return);
    ASSERT_TRUE(frmPrintRequestForm::Loaded()) << program->boxes().texts().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return Keyboard::hasKeyboard(frmPrintRequestForm::Get()); }, 5000))
        << "the request form never had the keyboard";
    Keyboard::press(Qt::Key_Return);
    settle();
    ASSERT_FALSE(frmPrintRequestForm::Loaded());
    backToTheMainWindow();
    program->boxes().clear();
    EXPECT_EQ(focus(), orders.cmdSave) << "the keyboard is on " << (focus() ? controlOf(focus()).toStdString() : "nothing");
    key(Qt::Key_Return);
    EXPECT_EQ(program->boxes().texts().join(u'|').toStdString(), "No data to be saved!");
    program->boxes().clear();
    EXPECT_TRUE(frmFinal::Loaded());
}

// The sheet in its view state, walked by Tab from its tab: the boxes row by row as drawn, the
// dry weight above the table, then the buttons; in the edit state the right half follows the
// left, each laboratory value followed by its date. The last treatment's figures, never typed
// into, are passed by in both. A locked box with the keyboard shows it.
TEST_F(RecordTabs, TheSheetTabsAsItIsDrawnAndALockedBoxShowsTheKeyboard)
{
    frmFinal& record = openChargeRecord();
    TreatmentSheetArea& sheet = *record.treatmentSheet;
    QWidget* bar = record.tabSSTab1->tabBar();
    tabTo(bar);

    QStringList left;
    for (int i = 0; i < 14; ++i)
        left << QStringLiteral("txtAssessent(%1)").arg(i);
    left << QStringLiteral("txtTreatment(24)");
    for (int row = 0; row < 6; ++row)
        for (int index : {12 + row * 2, 13 + row * 2})
            left << QStringLiteral("txtTreatment(%1)").arg(index);
    EXPECT_EQ(tabWalk(&sheet, sheet.cmdAssess[0]).join(u' ').toStdString(),
              (left.join(u' ') + QStringLiteral(" cmdAssess(3) cmdAssess(0)")).toStdString());

    key(Qt::Key_Space);
    ASSERT_EQ(focus(), sheet.txtAssessent[0]);
    // The re-use number follows its button where the stored dialyzer is re-used.
    const QString right =
        QStringLiteral("Picture1 Picture8 Picture2 Picture9 txtDialyzer(0) cmdDialyzer Picture3 %1chkAccess(0) "
                       "chkAccess(1) chkAccess(2) chkAccess(3) txtHeparin(0) txtHeparin(1) txtLMWH txtNSS txtNurse(0) "
                       "cmdNurse txtDoctor(0) cmdDoctor Picture4 Picture5 txtBF txtDuration txtSafety txtMid txtHct "
                       "dtpBath(0) txtKTV dtpBath(1) cmdAssess(3) cmdAssess(0) cmdAssess(1) cmdAssess(2)")
            .arg(sheet.txtDialyzer[2]->isEnabled() ? QStringLiteral("txtDialyzer(2) ") : QString());
    EXPECT_EQ(tabWalk(&sheet, sheet.cmdAssess[2]).join(u' ').toStdString(),
              (left.mid(1).join(u' ') + u' ' + right).toStdString());

    // Back in the view state, a locked box drawn with the keyboard and without it, empty or not;
    // the caret drawn steadily, so that the picture is taken with it.
    tabTo(sheet.cmdAssess[3]);
    key(Qt::Key_Space);
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    sheet.txtAssessent[4]->clear();
    sheet.txtTreatment[16]->clear();
    for (QWidget* box : {static_cast<QWidget*>(sheet.txtAssessent[2]), static_cast<QWidget*>(sheet.txtAssessent[4]),
                         static_cast<QWidget*>(sheet.txtTreatment[14]), static_cast<QWidget*>(sheet.txtTreatment[16])}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_TRUE(box->property("readOnly").toBool());
        tabTo(box);
        ASSERT_EQ(focus(), box);
        const QImage withKeyboard = box->grab().toImage();
        key(Qt::Key_Tab);
        ASSERT_NE(focus(), box);
        EXPECT_NE(withKeyboard, box->grab().toImage()) << "the box with the keyboard is drawn as such";
    }
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
}

} // namespace
