#pragma once
#include <QTabBar>
#include <QTabWidget>
#include <cstddef>

class QStyleOptionTab;

// The tabs of every tab control of the program: the current tab is framed while the bar has the
// keyboard, however it got it, a click included. The style frames it only once a key has moved the
// keyboard in the window, so a nurse who clicked a tab would not see that her typing goes there.
class TabControlBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TabControlBar(QWidget* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override;
};

// A tab control of one row of tabs, the tabs being a TabControlBar.
class TabControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

protected:
    // For a control that gives itself tabs of another kind of TabControlBar.
    TabControl(QWidget* parent, std::nullptr_t);
};

// The tab bar of SSTab: its tabs in rows of a fixed number, each tab a row's width divided by that
// number, so every caption shows whole where one row would shorten them.
class MultiRowTabBar : public TabControlBar
{
    Q_OBJECT
public:
    explicit MultiRowTabBar(QWidget* parent = nullptr);

    int tabsPerRow() const { return m_tabsPerRow; }
    void setTabsPerRow(int tabs);
    int rowCount() const;
    // Where tab `index` is drawn and clicked, in the bar's coordinates.
    QRect rowTabRect(int index) const;
    // Where its caption is drawn: the tab less a small margin at either side, so that a caption a
    // row's share can hold shows whole rather than losing its ends to the style's padding.
    QRect rowTabTextRect(int index) const;
    int rowTabAt(const QPoint& pos) const;
    // Where the current tab shows that the bar has the keyboard: inside the tab's edges, clear of
    // its caption.
    QRect rowTabFocusRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int rowHeight() const;
    int m_tabsPerRow = 0;  // 0: one row of every tab
};

// A tab control whose tabs stand in rows (TabsPerRow), the first row on top.
class SSTab : public TabControl
{
    Q_OBJECT
public:
    explicit SSTab(QWidget* parent = nullptr);
    int TabsPerRow() const;
    void setTabsPerRow(int tabs);
    MultiRowTabBar* rowTabBar() const { return m_bar; }
    // Selects the next enabled tab `step` away (1 the next, -1 the previous), going round past
    // either end as Ctrl+Tab does in a tab widget.
    void selectNextTab(int step);

signals:
    // The tab `index` became the current one and its page is about to show: a page that places its
    // controls when first needed places them here, before it is shown.
    void pageAboutToShow(int index);

private:
    MultiRowTabBar* m_bar;
};
