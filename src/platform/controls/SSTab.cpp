/*
 * Draws a tab widget's tabs in several rows and takes the clicks on them itself, in place of the
 * single row QTabBar lays out. Painting and hit testing both take a tab's place from rowTabRect,
 * and the size hints use the same row count and height, so a change to that geometry moves them
 * together. A click or selectNextTab only changes the current index; pageAboutToShow and the page
 * switch follow from the bar's currentChanged signal.
 */
#include "platform/controls/SSTab.h"

#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStylePainter>

TabControlBar::TabControlBar(QWidget* parent) : QTabBar(parent) {}

void TabControlBar::initStyleOption(QStyleOptionTab* option, int tabIndex) const
{
    QTabBar::initStyleOption(option, tabIndex);
    // The base sets State_HasFocus on the current tab alone, and only while the bar has the
    // keyboard, so no other tab gains the frame.
    if (option->state & QStyle::State_HasFocus)
        option->state |= QStyle::State_KeyboardFocusChange;
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent)
{
    auto* bar = new TabControlBar;
    // As the tab widget's own bar is.
    bar->setDrawBase(false);
    // The tab widget takes ownership of the bar here; this has to come before the first tab is
    // added.
    setTabBar(bar);
}

// Leaves the bar to the subclass, which calls setTabBar with its own. The second argument only
// picks this overload.
TabControl::TabControl(QWidget* parent, std::nullptr_t) : QTabWidget(parent) {}

MultiRowTabBar::MultiRowTabBar(QWidget* parent) : TabControlBar(parent)
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setDrawBase(false);
}

void MultiRowTabBar::setTabsPerRow(int tabs)
{
    m_tabsPerRow = std::max(0, tabs);
    updateGeometry();
    update();
}

int MultiRowTabBar::rowCount() const
{
    // An empty bar keeps the height of one row; going on would divide by a count of 0.
    if (count() == 0)
        return 1;
    const int perRow = m_tabsPerRow > 0 ? m_tabsPerRow : count();
    // Rounds up, so a part-filled last row counts: 7 tabs at 3 a row give (7 + 2) / 3 = 3.
    return (count() + perRow - 1) / perRow;
}

int MultiRowTabBar::rowHeight() const
{
    return fontMetrics().height() + 12;
}

QRect MultiRowTabBar::rowTabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const int perRow = m_tabsPerRow > 0 ? m_tabsPerRow : count();
    const int row = index / perRow;
    const int column = index % perRow;
    // Every tab is as wide as a full row's share, also in a shorter last row.
    const int left = width() * column / perRow;
    // Each edge is computed from the full width, so neighbours meet and the rounding leaves no gap
    // at the right: 100 pixels for 3 tabs give edges at 0, 33, 66 and 100.
    const int right = width() * (column + 1) / perRow;
    return QRect(left, row * rowHeight(), right - left, rowHeight());
}

QRect MultiRowTabBar::rowTabTextRect(int index) const
{
    return rowTabRect(index).adjusted(6, 0, -6, 0);
}

QRect MultiRowTabBar::rowTabFocusRect(int index) const
{
    const int inset = 1 + style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return rowTabRect(index).adjusted(inset, inset, -inset, -inset);
}

int MultiRowTabBar::rowTabAt(const QPoint& pos) const
{
    for (int i = 0; i < count(); ++i)
        if (rowTabRect(i).contains(pos))
            return i;
    return -1;
}

QSize MultiRowTabBar::sizeHint() const
{
    const QWidget* owner = parentWidget();
    return QSize(owner ? owner->width() : QTabBar::sizeHint().width(), rowCount() * rowHeight());
}

QSize MultiRowTabBar::minimumSizeHint() const
{
    // No minimum width, so the bar never keeps the window from narrowing, but all rows keep their
    // height.
    return QSize(0, rowCount() * rowHeight());
}

QSize MultiRowTabBar::tabSizeHint(int index) const
{
    const QRect r = rowTabRect(index);
    // Until the bar has a width the shares are empty, and the base's own hint stands in.
    return r.isValid() && r.width() > 0 ? r.size() : QTabBar::tabSizeHint(index);
}

void MultiRowTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        // The base filled these fields from its one-row layout, so the rectangle, caption and
        // position are replaced by those of the rows.
        option.rect = rowTabRect(i);
        option.text = tabText(i);
        option.position = QStyleOptionTab::Middle;
        option.selectedPosition = QStyleOptionTab::NotAdjacent;
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // The style frames the current tab while the bar has the keyboard, as a one-row bar's
        // label does; under the caption, which a style that fills its frame would dim.
        if (i == currentIndex() && hasFocus()) {
            QStyleOptionFocusRect focus;
            // Copies only the part both option types share, such as state and palette.
            focus.QStyleOption::operator=(option);
            focus.state |= QStyle::State_HasFocus;
            focus.rect = rowTabFocusRect(i);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
        painter.drawItemText(rowTabTextRect(i), Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                             isTabEnabled(i), tabText(i), QPalette::WindowText);
    }
}

void MultiRowTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = rowTabAt(event->position().toPoint());
    // A click on a disabled tab, or on the space after a short last row (index -1), changes
    // nothing but is still used up.
    if (index >= 0 && isTabEnabled(index))
        setCurrentIndex(index);
    event->accept();
}

// The tabs stay where their rows put them: no dragging.
void MultiRowTabBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void MultiRowTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

SSTab::SSTab(QWidget* parent) : TabControl(parent, nullptr), m_bar(new MultiRowTabBar(this))
{
    // Connected before the tab widget connects its own page switch, so it is told first.
    connect(m_bar, &QTabBar::currentChanged, this, &SSTab::pageAboutToShow);
    setTabBar(m_bar);
}

int SSTab::TabsPerRow() const
{
    return m_bar->tabsPerRow();
}

void SSTab::selectNextTab(int step)
{
    const int tabs = count();
    int tab = currentIndex();
    for (int pass = 0; pass < tabs; ++pass) {
        // Adding the count keeps the sum from going negative: from tab 0 of 4, step -1 gives (0 -
        // 1 + 4) % 4 = 3. The loop ends after one round, so it stops even when every tab is
        // disabled.
        tab = (tab + step + tabs) % tabs;
        if (isTabEnabled(tab)) {
            setCurrentIndex(tab);
            return;
        }
    }
}

void SSTab::setTabsPerRow(int tabs)
{
    // The bar goes first: setting the tab position again, though unchanged, makes the tab widget
    // lay itself out anew with the bar's new height.
    m_bar->setTabsPerRow(tabs);
    // The pane moves below the rows.
    setTabPosition(tabPosition());
    updateGeometry();
}
