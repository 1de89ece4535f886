#pragma once
#include "platform/agent/AgentCharacter.h"
#include "base/Forms.h"
#include "shell/InstanceLock.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class QFrame;

// The program's main window. Its load is the program's start-up and its unload the shutdown;
// between them it offers the menus and the toolbar, and announces the requests that nursing
// stations have sent to the unit.
class mdiHemoMenu : public QMainWindow, public FormInstance<mdiHemoMenu>
{
    Q_OBJECT
public:
    // Where the start-up finds its database and what marks a running copy. Empty texts take the
    // program's own: the database of CORVANTA_DATABASE or the settings, one copy per user.
    struct StartupOptions
    {
        QString databasePath;
        QString instanceName;
        QString programFolder;
    };

    // When the window's menus, toolbar and workspace picture are made: with the window, or once a
    // user has signed on. The program's own start signs on first: nothing is built for a sign-on
    // that fails, and the password check (its work area is most of the program's peak memory) runs
    // before the window it opens onto takes memory of its own.
    enum class Building { AtOnce, OnSignOn };

    explicit mdiHemoMenu(Building building = Building::AtOnce);
    ~mdiHemoMenu() override;

    void setStartupOptions(const StartupOptions& options) { m_options = options; }
    // The start-up: True when the main window may be shown; False when the program ends (the
    // window has then been unloaded and the shutdown has run).
    bool Form_Load();
    // The shutdown; runs once.
    void Form_Unload();
    // What the start-up does once the user is signed on (SignedOn connected): the unit's session,
    // the server's date and the hospital's settings, the shared components and the first poll.
    // False when the discount engine cannot start.
    bool startComponents();

    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* tbrRegister = nullptr;
    QAction* tbrList = nullptr;
    QPushButton* cmdPending = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* lblPending = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    AgentControl Agent1;
    QTimer Timer1;
    QTimer Timer2;
    QTimer tmrMerlin;

    QMenu* mnuRegister = nullptr;
    QAction* mnuIn = nullptr;
    QAction* mnuOut = nullptr;
    QAction* mnuCash = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuHemoList = nullptr;
    QMenu* mnuInqr = nullptr;
    QAction* mnuLedger = nullptr;
    QAction* mnuSOA = nullptr;
    QMenu* mnuLocation = nullptr;
    QAction* mnuHemoLocation = nullptr;
    QAction* mnuPast = nullptr;
    QMenu* mnuReports = nullptr;
    QMenu* mnuHemoSummary = nullptr;
    QMenu* mnuHemoReport = nullptr;
    QMenu* HemoShift = nullptr;
    QMenu* mnuBills = nullptr;
    QMenu* mnuReportEntry = nullptr;
    QAction* mnuPatientSchedule = nullptr;
    QMenu* mnuwindow = nullptr;

    // The poll, the banner's tick and the announcement's tick.
    void Timer1_Timer();
    void Timer2_Timer();
    void tmrMerlin_Timer();
    void Announce_PendingRequests();

    void cmdPending_Click();
    void Toolbar1_ButtonClick(QAction* button);
    void mnuSOA_Click();
    void mnuPast_Click();
    void mnuHemoLocation_Click();
    void mnuPatientSchedule_Click();
    void mnuIn_Click();
    void mnuOut_Click();
    void mnuNew_Click();
    void mnuCash_Click();
    // Opens the application help file in the program's help window (F1).
    void ShowHelp();

    static const QString kBannerText;
    // The lock file that marks a running copy of that name.
    static QString instanceLockPath(const QString& instanceName);
    qint16 BannerCount() const { return m_bannerCount; }
    QColor PendingBackColor() const { return m_pendingBack; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The menus, the toolbar and the workspace's picture; once.
    void buildWindow();
    void buildMenus();
    void buildToolbar();
    QAction* reportItem(QMenu* menu, const QString& name, const QString& caption);
    void setPendingBackColor(const QColor& colour);
    void fillWindowMenu();
    bool startUp();
    AgentCharacter* merlin() const;

    StartupOptions m_options;
    std::unique_ptr<InstanceLock> m_instanceLock;
    qint16 m_bannerCount = 0;
    QColor m_pendingBack;
    bool m_pollFailing = false;
    // The connection the failure was told on: one made again since is another outage, told again.
    int m_pollFailingOn = 0;
    bool m_unloaded = true;  // until a start-up begins
};
