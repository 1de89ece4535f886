// Every window the program can open, with every tab of it shown in turn, at the size it opens with
// and maximised: each caption, button text and list line is drawn whole in the program's font,
// neither cut by its own control's edges (or its frame's) nor hidden under a neighbour laid over it,
// and every control lies whole within what shows of the control that holds it; and every date box
// takes a date typed in full.
#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "charging/frmInquireCharges.h"
#include "charging/frmPDAF.h"
#include "common/frmMessage.h"
#include "common/frmMessageAlert.h"
#include "common/frmTransaction_UserValidation.h"
#include "orders/ExamPicker.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/frmPickList.h"
#include "platform/components/frmSignOn.h"
#include "platform/components/frmLabResultViewer.h"
#include "platform/components/frmStatementOfAccount.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/SSTab.h"
#include "platform/reports/PrinterChoice.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/frmCashPatient.h"
#include "registration/frmCashRegister.h"
#include "registration/frmHemoList.h"
#include "registration/frmHemoLocation.h"
#include "registration/frmNurseReport.h"
#include "registration/frmOPDListing.h"
#include "registration/frmPendingRequest.h"
#include "registration/frmPreviousPatient.h"
#include "registration/frmRegister.h"
#include "registration/frmSearch.h"
#include "registration/frmSearchHemoPatients.h"
#include "reports/frmDisplayOutPatient.h"
#include "reports/frmQuarterly.h"
#include "reports/frmReport.h"
#include "reports/frmReportViewer.h"
#include "requests/frmCSREntry.h"
#include "requests/frmCytology.h"
#include "requests/frmPHEntry.h"
#include "requests/frmPostDiet.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmRemarks.h"
#include "requests/frmReprintLabForm.h"
#include "requests/frmRequest.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shell/frmHelp.h"
#include "shell/mdiHemoMenu.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"
#include "support/RecordOpening.h"
#include "support/WindowTeardown.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace {

// The text a control shows: a single "&" marks the mnemonic and is not drawn, "&&" draws one.
QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Where each run of non-blank characters of a text is drawn, the text laid out from `area` with
// `align`, one line under another: a caption's inner blanks leave room for a box laid over them,
// its words must stay clear.
std::vector<QRect> inkRuns(const QFontMetrics& fm, const QString& text, const QRect& area, Qt::Alignment align)
{
    std::vector<QRect> runs;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int blockHeight = int(lines.size()) * fm.height();
    int top = area.top();
    if (align & Qt::AlignVCenter)
        top = area.top() + (area.height() - blockHeight) / 2;
    else if (align & Qt::AlignBottom)
        top = area.bottom() + 1 - blockHeight;
    for (const QString& line : lines) {
        const int width = fm.horizontalAdvance(line);
        int left = area.left();
        if (align & Qt::AlignHCenter)
            left = area.left() + (area.width() - width) / 2;
        else if (align & Qt::AlignRight)
            left = area.right() + 1 - width;
        int i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i].isSpace())
                ++i;
            const int start = i;
            while (i < line.size() && !line[i].isSpace())
                ++i;
            if (i > start) {
                const int x = left + fm.horizontalAdvance(line.left(start));
                // The glyphs' ink, a pixel short at either side of the advance.
                runs.emplace_back(x + 1, top + 2, std::max(1, fm.horizontalAdvance(line.mid(start, i - start)) - 2),
                                  fm.height() - 4);
            }
        }
        top += fm.height();
    }
    return runs;
}

// A neighbour above a caption hides what lies under it, unless it is a transparent container.
bool hides(QWidget* neighbour)
{
    if (qobject_cast<QLabel*>(neighbour) || qobject_cast<QGroupBox*>(neighbour))
        return false;
    if (neighbour->metaObject() == &QWidget::staticMetaObject || neighbour->metaObject() == &QFrame::staticMetaObject)
        return neighbour->autoFillBackground();
    return true;
}

class Walk
{
public:
    explicit Walk(QString window) : m_window(std::move(window)) {}

    void check(QWidget* root)
    {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(root->window()) || w->width() <= 0 || w->height() <= 0)
                continue;
            checkPlacement(w, root);
            // Every date and time box of the program types the same way: the program's own.
            if (qobject_cast<QDateTimeEdit*>(w) && !qobject_cast<DatePicker*>(w))
                fault(w, QString(), QStringLiteral("a date or time box of its own"));
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                checkButton(button);
            else if (auto* list = qobject_cast<QListWidget*>(w))
                checkList(list);
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                checkTabs(bar);
        }
    }

    // Shows every page of every tab set in turn (pages inside pages too) and checks each.
    void checkEveryTab(QWidget* root)
    {
        check(root);
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(root->window()))
                continue;
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                settleEvents(2, 1);
                check(tabs->widget(i));
                for (QTabWidget* inner : tabs->widget(i)->findChildren<QTabWidget*>())
                    for (int j = 0; j < inner->count() && inner->isVisibleTo(root->window()); ++j) {
                        inner->setCurrentIndex(j);
                        settleEvents(2, 1);
                        check(inner->widget(j));
                    }
            }
            if (was >= 0 && was < tabs->count())
                tabs->setCurrentIndex(was);
        }
    }

    const std::set<std::string>& faults() const { return m_faults; }

private:
    QString name(QWidget* w) const
    {
        return m_window + QLatin1Char('/') + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                          : w->objectName());
    }
    void fault(QWidget* w, const QString& text, const QString& what)
    {
        m_faults.insert((name(w) + QStringLiteral(" \"") + text + QStringLiteral("\": ") + what).toStdString());
    }

    // What shows of a widget, in the coordinates of `root`: its rectangle cut by each of its holders'
    // up to the top-level window (the workspace, for a window in it).
    static QRect shownArea(QWidget* w, QWidget* root)
    {
        QRect area(w->mapTo(root, QPoint(0, 0)), w->size());
        for (QWidget* holder = w->parentWidget(); holder; holder = holder->parentWidget()) {
            const QPoint at = holder->isAncestorOf(root) ? -root->mapTo(holder, QPoint(0, 0))
                                                         : holder->mapTo(root, QPoint(0, 0));
            area &= QRect(at, holder->size());
            if (holder->isWindow())
                break;
        }
        return area;
    }

    // A control of ours lies whole within what shows of its holder. The parts that Qt's own
    // controls are made of (a grid's scroll bars and headers, a tab bar's arrows, a box's editor)
    // are theirs to place, as is what a scrolled area holds.
    void checkPlacement(QWidget* w, QWidget* root)
    {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return;
        QWidget* holder = w->parentWidget();
        if (!holder)
            return;
        for (QWidget* up = holder; up && up != root->parentWidget(); up = up->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(up) || qobject_cast<QComboBox*>(up)
                || qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QTabBar*>(up) || qobject_cast<QLineEdit*>(up))
                return;
        const QRect placed(w->mapTo(root, QPoint(0, 0)), w->size());
        const QRect shown = shownArea(holder, root);
        if (shown.contains(placed))
            return;
        const QRect cut = placed & shown;
        const QString holderName = holder->objectName().isEmpty() ? QString::fromLatin1(holder->metaObject()->className())
                                                                  : holder->objectName();
        m_faults.insert((name(w) + QStringLiteral(": %1x%2 px, %3x%4 of them within what shows of %5")
                                       .arg(placed.width()).arg(placed.height())
                                       .arg(cut.isValid() ? cut.width() : 0).arg(cut.isValid() ? cut.height() : 0)
                                       .arg(holderName))
                            .toStdString());
    }

    // The text area must hold the text; the parent must not clip it; no neighbour may lie on it.
    void checkText(QWidget* w, const QString& text, const QRect& area, Qt::Alignment align, bool wrap)
    {
        if (text.trimmed().isEmpty())
            return;
        const QFontMetrics fm(w->font());
        if (wrap) {
            const QRect need = fm.boundingRect(area, int(align) | Qt::TextWordWrap, text);
            if (need.height() > area.height() + 1 || need.width() > area.width() + 1)
                fault(w, text, QStringLiteral("wrapped needs %1x%2 px, has %3x%4").arg(need.width()).arg(need.height())
                                   .arg(area.width()).arg(area.height()));
            return;
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line.trimmed().isEmpty() ? QString() : line));
        const int high = int(lines.size()) * fm.height() - (lines.size() > 1 ? 0 : fm.leading());
        if (widest > area.width() + 1)
            fault(w, text, QStringLiteral("needs %1 px wide, has %2").arg(widest).arg(area.width()));
        if (high > area.height() + 2)
            fault(w, text, QStringLiteral("needs %1 px high, has %2").arg(high).arg(area.height()));

        QWidget* parent = w->parentWidget();
        if (!parent)
            return;
        const std::vector<QRect> runs = inkRuns(fm, text, area, align);
        const QRect inParent = parent->rect();
        const QList<QObject*> siblings = parent->children();
        const qsizetype self = siblings.indexOf(w);
        for (const QRect& run : runs) {
            const QRect placed = run.translated(w->pos());
            if (!inParent.contains(placed)) {
                fault(w, text, QStringLiteral("cut by the edge of %1").arg(parent->objectName()));
                break;
            }
            for (qsizetype i = self + 1; i < siblings.size(); ++i) {
                auto* other = qobject_cast<QWidget*>(siblings[i]);
                if (!other || other->isWindow() || !other->isVisibleTo(w->window()) || !hides(other))
                    continue;
                if (other->geometry().intersects(placed)) {
                    fault(w, text, QStringLiteral("covered by %1").arg(other->objectName().isEmpty()
                                                                          ? QString::fromLatin1(other->metaObject()->className())
                                                                          : other->objectName()));
                    break;
                }
            }
        }
    }

    void checkLabel(QLabel* label)
    {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return;
        // A caption's "&" marks its key only where the label hands the key to a control; without
        // one the label draws the "&" itself.
        if (shownText(label->text()).size() < QString(label->text()).replace(QStringLiteral("&&"), QStringLiteral("&")).size()
            && !label->buddy())
            fault(label, label->text(), QStringLiteral("shows its & (no control takes its key)"));
        QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        checkText(label, shownText(label->text()), area, label->alignment(), label->wordWrap());
    }

    void checkButton(QAbstractButton* button)
    {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<QCheckBox*>(button)) {
            element = QStyle::SE_CheckBoxContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton*>(button)) {
            element = QStyle::SE_RadioButtonContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (!qobject_cast<QPushButton*>(button)) {
            return;   // tool buttons and tab buttons draw their own way
        }
        const QRect area = button->style()->subElementRect(element, &opt, button);
        checkText(button, shownText(button->text()), area, align, false);
    }

    void checkTabs(QTabBar* bar)
    {
        auto* rows = qobject_cast<MultiRowTabBar*>(bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.text = bar->tabText(i);
            opt.rect = rows ? rows->rowTabRect(i) : bar->tabRect(i);
            opt.shape = bar->shape();
            const QRect area = rows ? rows->rowTabTextRect(i)
                                    : bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
            const int need = QFontMetrics(bar->font()).horizontalAdvance(shownText(opt.text));
            if (need > area.width() + 1)
                fault(bar, opt.text, QStringLiteral("tab needs %1 px wide, has %2").arg(need).arg(area.width()));
        }
    }

    void checkList(QListWidget* list)
    {
        const QFontMetrics fm(list->font());
        const int room = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            // A line of fixed positions shows its first column (the name) whole; what stands after
            // the name's padding may run past the edge.
            static const QRegularExpression padding(QStringLiteral("\\s{2,}"));
            const QString text = item->text().trimmed().section(padding, 0, 0);
            // A line's own text, its tick box and the item's margins.
            const int need = fm.horizontalAdvance(text)
                             + ((item->flags() & Qt::ItemIsUserCheckable)
                                    ? list->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8
                                    : 0)
                             + 6;
            if (need > room) {
                fault(list, text, QStringLiteral("line needs %1 px, the list shows %2").arg(need).arg(room));
                return;   // one line tells the list's fault
            }
        }
    }

    QString m_window;
    std::set<std::string> m_faults;
};

class CaptionFit : public ::testing::Test
{
protected:
    void SetUp() override { components.emplace(); }
    void TearDown() override
    {
        unloadAllWindows();
        components.reset();
    }

    // A record window of the demo's patient of that kind, opened as the list opens it.
    ClinicalRecordWindow& record(bool cash)
    {
        ClinicalRecordWindow& w = openRecordAsTheListDoes(cash, demoPatient(cash));
        settleEvents();
        return w;
    }

    ProgramSession session{{}, true};
    std::optional<ProgramComponents> components;
};

TEST_F(CaptionFit, EveryCaptionOfEveryWindowIsDrawnWhole)
{
    std::set<std::string> faults;
    std::set<QWidget*> walked;
    // The workspace of a 1600 x 1000 screen.
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.resize(1600, 1000);
    main.show();
    settleEvents(2, 1);
    auto walk = [&](const QString& name, QWidget* window) {
        walked.insert(window);
        if (!window->parentWidget() && !qobject_cast<QDialog*>(window) && window != &main)
            Forms::showChild(window);
        window->show();
        settleEvents(2, 1);
        Walk w(name);
        w.checkEveryTab(window);
        faults.insert(w.faults().begin(), w.faults().end());
        // A window of the workspace that opens at a size of its own is walked maximised as well.
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (!frame || frame->isMaximized())
            return;
        frame->showMaximized();
        settleEvents(2, 1);
        Walk maximised(name + QStringLiteral(" (maximised)"));
        maximised.checkEveryTab(window);
        faults.insert(maximised.faults().begin(), maximised.faults().end());
        frame->showNormal();
        settleEvents(2, 1);
    };
    // Windows that stand alone, made as their openers make them.
    using Maker = std::function<std::unique_ptr<QWidget>()>;
    const std::vector<std::pair<const char*, Maker>> windows = {
        {"frmCashPatient", [] { return std::make_unique<frmCashPatient>(); }},
        {"frmCashRegister", [] { return std::make_unique<frmCashRegister>(); }},
        {"frmRegister", [] { return std::make_unique<frmRegister>(); }},
        {"frmHemoLocation", [] { return std::make_unique<frmHemoLocation>(); }},
        {"frmNurseReport", [] { return std::make_unique<frmNurseReport>(); }},
        {"frmOPDListing", [] { return std::make_unique<frmOPDListing>(); }},
        {"frmPendingRequest", [] { return std::make_unique<frmPendingRequest>(); }},
        {"frmPreviousPatient", [] { return std::make_unique<frmPreviousPatient>(); }},
        {"frmPDAF", [] { return std::make_unique<frmPDAF>(); }},
        {"frmCytology", [] { return std::make_unique<frmCytology>(); }},
        {"frmRemarks", [] { return std::make_unique<frmRemarks>(); }},
        {"frmRequest", [] { return std::make_unique<frmRequest>(); }},
        {"frmQuarterly", [] { return std::make_unique<frmQuarterly>(); }},
        {"frmReport", [] { return std::make_unique<frmReport>(); }},
        {"frmMessage", [] { return std::make_unique<frmMessage>(); }},
        {"frmMessageAlert", [] { return std::make_unique<frmMessageAlert>(); }},
        {"frmTransaction_UserValidation", [] { return std::make_unique<frmTransaction_UserValidation>(); }},
        {"frmStatementOfAccount", [] { return std::make_unique<frmStatementOfAccount>(); }},
        {"frmLabResultViewer", [] { return std::make_unique<frmLabResultViewer>(); }},
        {"frmSignOn", [] { return std::make_unique<frmSignOn>(SignedOn); }},
        {"dlgPrint",
         [] {
             return std::make_unique<PrinterChoice>(QStringList{QStringLiteral("Nurses_Station")}, QString(),
                                                    QStringLiteral("/tmp/Report.pdf"));
         }},
        {"frmPatientIndexPick",
         [] {
             return std::make_unique<frmPickList>(QStringLiteral("Patient Index"),
                                                  [](const QString&) { return Recordset(); }, true);
         }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> window = make();
        walk(QString::fromLatin1(name), window.get());
        // Its workspace frame goes with it.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            window->setParent(nullptr);
            delete frame;
        }
    }
    {
        frmNurseReport sheet;
        frmSearchHemoPatients search(sheet);
        walk(QStringLiteral("frmSearchHemoPatients"), &search);
    }
    // The windows of one instance, in the workspace as their openers show them.
    walk(QStringLiteral("mdiHemoMenu"), &main);
    Forms::showChild(&frmHemoList::Get(), frmHemoList::kFrame);
    walk(QStringLiteral("frmHemoList"), &frmHemoList::Get());
    Forms::showChild(&frmSearch::Get(), frmSearch::kFrame);
    walk(QStringLiteral("frmSearch"), &frmSearch::Get());
    walk(QStringLiteral("frmHelp"), &frmHelp::Get());
    walk(QStringLiteral("frmDisplayOutPatient"), &frmDisplayOutPatient::Get());
    Forms::showChild(&frmInquireCharges::Get(), frmInquireCharges::kFrame);
    walk(QStringLiteral("frmInquireCharges"), &frmInquireCharges::Get());
    auto* viewer = new frmReportViewer();
    Forms::showChild(viewer, {.maximised = true});
    walk(QStringLiteral("frmReportViewer"), viewer);
    // The record windows, every tab, and the windows opened from them.
    // The cash record first, at its drawn size as it opens, with its assessment window; then the
    // charge record, which opens maximised.
    for (QWidget* loaded : Forms::loaded())
        if (loaded != &main)
            Forms::unload(loaded);
    settleEvents(2, 1);
    for (bool cash : {true, false}) {
        ClinicalRecordWindow& w = record(cash);
        walk(cash ? QStringLiteral("frmCashFinal") : QStringLiteral("frmFinal"), &w);
        if (cash) {
            Forms::showChild(&frmCashAssessment::Get(), frmCashAssessment::kFrame);
            walk(QStringLiteral("frmCashAssessment"), &frmCashAssessment::Get());
            frmCashAssessment::Unload();
            frmCashFinal::Unload();
            settleEvents(2, 1);
            continue;
        }
        for (int c = 0; c < int(Catalogue::Count); ++c)
            if (ExamPicker::member(Catalogue(c)))
                walk(QStringLiteral("ExamPicker(%1)").arg(c), &ExamPicker::Get(Catalogue(c)));
        Forms::showChild(&frmCharge::Get(), frmCharge::kFrame);
        walk(QStringLiteral("frmCharge"), &frmCharge::Get());
        walk(QStringLiteral("frmPrintRequestForm"), &frmPrintRequestForm::Get());
        frmPHEntry pharmacy(w);
        walk(QStringLiteral("frmPHEntry"), &pharmacy);
        frmCSREntry supply(w);
        walk(QStringLiteral("frmCSREntry"), &supply);
        frmPostDiet diet(&w);
        walk(QStringLiteral("frmPostDiet"), &diet);
        frmReprintLabForm reprint(w);
        walk(QStringLiteral("frmReprintLabForm"), &reprint);
    }

    // Every window the registry knows of has been walked.
    for (QWidget* loaded : Forms::loaded())
        EXPECT_TRUE(walked.count(loaded)) << loaded->metaObject()->className() << " was not walked";

    QStringList all;
    for (const std::string& f : faults)
        all << QString::fromStdString(f);
    EXPECT_TRUE(faults.empty()) << faults.size() << " captions or controls cut or covered:\n"
                                << all.join(QLatin1Char('\n')).toStdString();
}

} // namespace
