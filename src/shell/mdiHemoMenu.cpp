/*
 * Runs the main window: it takes the one-copy lock, signs the user on, builds the menus and
 * toolbar, starts the shared components and then polls the server for pending requests. Form_Load
 * leads through startUp to startComponents; once the lock is held, a failure on the way ends in
 * Form_Unload, which also serves closing and destruction. Timer1 asks the server and switches the
 * banner, the pending button and the animated character on or off; two faster timers move them.
 * SignedOn, Session and the shared connection are global, and the order of the start-up decides
 * when they can be used.
 */
#include "shell/mdiHemoMenu.h"

#include "platform/server/DatabaseEngine.h"

#include "charging/frmInquireCharges.h"
#include "registration/frmNurseReport.h"
#include "results/clsHeartViewer.h"
#include "results/clsLabTabFormat.h"
#include "results/ResultViewers.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsDiagnosisCodeFinder.h"
#include "platform/components/clsDiscountCalculator.h"
#include "platform/components/clsFileSystem.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsStatement.h"
#include "platform/components/clsStatementConnection.h"
#include "platform/components/clsTissueExamRequest.h"
#include "platform/components/clsWardActivity.h"
#include "base/Controls.h"
#include "platform/controls/VbColor.h"
#include "record/frmFinal.h"
#include "registration/HemoMenuLinks.h"
#include "registration/frmHemoList.h"
#include "registration/frmPendingRequest.h"
#include "registration/frmPreviousPatient.h"
#include "registration/frmRegister.h"
#include "registration/frmSearch.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shell/frmHelp.h"
#include "reports/frmReportViewer.h"
#include "reports/modReportMenu.h"
#include "shell/ProgramComponents.h"
#include "shell/modStartup.h"
#include "platform/server/HospitalServer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolBar>

// Timer2_Timer shows this text letter by letter, so its length also sets how often the pending
// button changes colour.
const QString mdiHemoMenu::kBannerText = QStringLiteral("There are pending request from Nursing Stations");

namespace {
// The one name under which the character is loaded, looked up and unloaded; the three must agree.
const QString kCharacter = QStringLiteral("merlin");
// Blue, green, red from the left: green FF and red FF without blue make yellow.
const QColor kYellow = vbColor(0x0000FFFF);
const QColor kLightGrey = vbColor(0x00C0C0C0);

template <typename T>
void release(T*& component)
{
    // Deleting null does nothing, so a component never made may be passed. The pointer comes by
    // reference: the caller's own variable becomes null, and tests such as the one on SignedOn
    // then see that it is gone.
    delete component;
    component = nullptr;
}

// The toolbar's and the pending button's pictures.
QIcon registerPicture()
{
    // A ruled sheet with a green plus on its right edge. The transparent ground lets the toolbar's
    // colour show around it.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(6, 3, 18, 25));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int y = 9; y <= 21; y += 4)
        p.drawLine(9, y, 21, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 140, 60));
    // Two crossing bars, 10 by 4 and 4 by 10, both centred on (26, 19), form the plus.
    p.drawRect(QRectF(21, 17, 10, 4));
    p.drawRect(QRectF(24, 14, 4, 10));
    return QIcon(pm);
}

QIcon listPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 40));
        // Dot and bar share a middle line in each row: the dot's centre is 6 + 7i, and the bar
        // runs from 4 + 7i for 4 pixels. The rows therefore lie at 6, 13, 20 and 27.
        p.drawEllipse(QPointF(6, 6 + i * 7), 2.5, 2.5);
        p.setBrush(QColor(40, 70, 150));
        p.drawRect(QRectF(11, 4 + i * 7, 18, 4));
    }
    return QIcon(pm);
}

QIcon pendingPicture()
{
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 0), 1.5));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(3, 7, 22, 15));
    // The two strokes run from the upper corners to (14, 16) and make the flap of an envelope; the
    // red dot below sits on its upper right corner.
    p.drawLine(QPointF(3, 7), QPointF(14, 16));
    p.drawLine(QPointF(25, 7), QPointF(14, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 20, 20));
    p.drawEllipse(QPointF(23, 7), 4, 4);
    return QIcon(pm);
}

// The workspace: the system's application-workspace colour with the unit's emblem faintly tiled.
QBrush workspaceBackground()
{
    QPixmap tile(220, 180);
    tile.fill(QColor(0xAB, 0xAB, 0xAB));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB6, 0xB6, 0xB6));
    QPainterPath drop;
    // The drop runs clockwise from its tip at (110, 40) to its foot at (110, 138) and back. The
    // left side mirrors the right about x = 110, the middle of the 220-wide tile, so the drops
    // repeat evenly.
    drop.moveTo(110, 40);
    drop.cubicTo(130, 75, 140, 90, 140, 105);
    drop.cubicTo(140, 125, 126, 138, 110, 138);
    drop.cubicTo(94, 138, 80, 125, 80, 105);
    drop.cubicTo(80, 90, 90, 75, 110, 40);
    p.drawPath(drop);
    return QBrush(tile);
}

} // namespace

QString mdiHemoMenu::instanceLockPath(const QString& name)
{
    // The temporary folder serves where the system names no runtime folder. Other users may share
    // it, which is why the default lock name made in Form_Load carries the user's name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QString safe = name;
    // Only plain ASCII letters and digits, the underscore, the dot and the hyphen stay. A slash
    // becomes an underscore too, so the name cannot lead into another folder: "ward 9/a" gives
    // "ward_9_a.instance.lock".
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'.' && c != u'-')
            c = u'_';
    return folder + QStringLiteral("/") + safe + QStringLiteral(".instance.lock");
}

mdiHemoMenu::mdiHemoMenu(Building building)
{
    setObjectName(QStringLiteral("mdiHemoMenu"));
    setWindowTitle(AppTitle);
    setWindowIcon(listPicture());
    installReportWindows();
    installRecordWindows();
    installPreviousPatientPicker();
    // The parts are looked up at each request and not stored here, as they may not exist yet.
    // Loaded is asked before Get, so a request made without a main window gets nothing.
    installMainWindowParts([]() -> std::optional<MainWindowParts> {
        if (!mdiHemoMenu::Loaded())
            return std::nullopt;
        mdiHemoMenu& main = mdiHemoMenu::Get();
        // Toolbar1 is made after the menus, so once it is set mnuInqr and mnuLocation exist as
        // well.
        if (!main.Toolbar1)
            return std::nullopt;
        return MainWindowParts{main.ProgressBar1, main.mnuInqr, main.mnuLocation};
    });

    // Otherwise startComponents builds the window after the sign-on; until then the workspace,
    // menu and toolbar pointers must not be used.
    if (building == Building::AtOnce)
        buildWindow();

    // The timers are only set up here. startComponents starts Timer1, and Timer1_Timer starts the
    // other two when it finds a request.
    Timer1.setObjectName(QStringLiteral("Timer1"));
    // The poll keeps its ten seconds: a coarse timer may fire up to half a second late.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(10000);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(50);
    tmrMerlin.setObjectName(QStringLiteral("tmrMerlin"));
    tmrMerlin.setInterval(50);
    connect(&Timer1, &QTimer::timeout, this, &mdiHemoMenu::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &mdiHemoMenu::Timer2_Timer);
    connect(&tmrMerlin, &QTimer::timeout, this, &mdiHemoMenu::tmrMerlin_Timer);

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &mdiHemoMenu::ShowHelp);

    // Between windows the connection's cache of the file serves nobody, and whatever another
    // workstation writes meanwhile makes it read the pages again anyway.
    Forms::setReleaseAtRest([] {
        if (SignedOn && SignedOn->Connected())
            SignedOn->SQLConnection().releaseCache();
    });
}

mdiHemoMenu::~mdiHemoMenu()
{
    // Taken back before the shutdown, which deletes the sign-on object the hook reads.
    Forms::setReleaseAtRest({});
    // Returns at once when closeEvent or a failed start has already done the shutdown.
    Form_Unload();
    // Cleared only while it still points at this window's workspace, so one registered by another
    // main window stays.
    if (Forms::mdiArea() == mdiArea)
        Forms::setMdiArea(nullptr);
}

QAction* mdiHemoMenu::reportItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // The name, not the caption, ties an item to its report: it decides here whether the item can
    // be chosen, and the click passes it on. Renaming an item therefore cuts it off from its
    // report.
    a->setEnabled(ReportMenuHandles(name));
    connect(a, &QAction::triggered, this, [name] { ReportMenu_Click(name); });
    return a;
}

void mdiHemoMenu::buildWindow()
{
    // Both the constructor and startComponents may call this; the toolbar, made last, marks the
    // work as done.
    if (Toolbar1)
        return;
    // The workspace, its menus and its toolbar are made once the user is signed on: until then the
    // main window stands empty behind the sign-on dialog, and the password check's work area comes
    // on top of only what the dialog needs.
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A window closed gives way to the one used before it, never to the next in the order opened.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea);
    Forms::setMdiArea(mdiArea);
    mdiArea->setBackground(workspaceBackground());
    buildMenus();
    buildToolbar();
}

void mdiHemoMenu::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        return a;
    };
    auto menu = [bar](const QString& name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(name);
        // The title in the menu bar is an action of its own, separate from the menu. It gets the
        // same name, and enabling or disabling the whole menu goes through it.
        m->menuAction()->setObjectName(name);
        return m;
    };

    mnuRegister = menu(QStringLiteral("mnuRegister"), QStringLiteral("&Register Patient"));
    mnuIn = item(mnuRegister, QStringLiteral("mnuIn"), QStringLiteral("In Patient"), QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuOut = item(mnuRegister, QStringLiteral("mnuOut"), QStringLiteral("Out Patient"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuCash = item(mnuRegister, QStringLiteral("mnuCash"), QStringLiteral("Cash Patient"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuNew = item(mnuRegister, QStringLiteral("mnuNew"), QStringLiteral("New Patient"), QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(mnuIn, &QAction::triggered, this, &mdiHemoMenu::mnuIn_Click);
    connect(mnuOut, &QAction::triggered, this, &mdiHemoMenu::mnuOut_Click);
    connect(mnuNew, &QAction::triggered, this, &mdiHemoMenu::mnuNew_Click);
    connect(mnuCash, &QAction::triggered, this, &mdiHemoMenu::mnuCash_Click);

    mnuHemoList = bar->addAction(QStringLiteral("&Hemo Patient List"));
    mnuHemoList->setObjectName(QStringLiteral("mnuHemoList"));
    connect(mnuHemoList, &QAction::triggered, this, [] { Forms::showChild(&frmHemoList::Get(), frmHemoList::kFrame); });

    mnuInqr = menu(QStringLiteral("mnuInqr"), QStringLiteral("&Inquiry"));
    mnuLedger = reportItem(mnuInqr, QStringLiteral("mnuLedger"), QStringLiteral("View Patient Ledger"));
    mnuSOA = item(mnuInqr, QStringLiteral("mnuSOA"), QStringLiteral("View Patient Statement of Acccounts"));
    // mnuSOA_Click can throw DbError, and an exception must not pass out through Qt's signal
    // delivery, hence the guarded wrapper.
    connect(mnuSOA, &QAction::triggered, this, guarded({}, [this] { mnuSOA_Click(); }));
    // The statement is made for the patient in InquiryPatient, so the menu starts disabled. Other
    // units reach it through the MainWindowParts given out in the constructor.
    mnuInqr->menuAction()->setEnabled(false);

    mnuLocation = menu(QStringLiteral("mnuLocation"), QString());
    mnuHemoLocation = item(mnuLocation, QStringLiteral("mnuHemoLocation"), QStringLiteral("Update Hemo Location"));
    mnuHemoLocation->setEnabled(false);
    // Offered only for a picked row of the hemodialysis list, from the pop-up and the menu bar alike.
    connect(mnuLocation, &QMenu::aboutToShow, this,
            [this] { mnuHemoLocation->setEnabled(frmHemoList::Loaded() && frmHemoList::Get().rowPicked()); });
    connect(mnuHemoLocation, &QAction::triggered, this, guarded({}, [this] { mnuHemoLocation_Click(); }));

    mnuPast = bar->addAction(QStringLiteral("&View Previous Patient"));
    mnuPast->setObjectName(QStringLiteral("mnuPast"));
    connect(mnuPast, &QAction::triggered, this, &mdiHemoMenu::mnuPast_Click);

    mnuReports = menu(QStringLiteral("mnuReports"), QStringLiteral("R&eports"));
    reportItem(mnuReports, QStringLiteral("mnuQuarterly"), QStringLiteral("Hemo Patient's Quarterly Report"));
    mnuHemoSummary = mnuReports->addMenu(QStringLiteral("Hemo Summary Lab Report"));
    mnuHemoSummary->setObjectName(QStringLiteral("mnuHemoSummary"));
    reportItem(mnuHemoSummary, QStringLiteral("mnuMonthlySummary"), QStringLiteral("Monthly Summary of Hemo Lab Exam"));
    reportItem(mnuHemoSummary, QStringLiteral("mnu1stQuarter"), QStringLiteral("1st Quarter Summary of Hemo Lab Exam"));
    reportItem(mnuHemoSummary, QStringLiteral("mnu2ndQuarter"), QStringLiteral("2nd Quarter Summary of Hemo Lab Exam"));
    reportItem(mnuHemoSummary, QStringLiteral("mnu3rdQuarter"), QStringLiteral("3rd Quarter Summary of Hemo Lab Exam"));
    reportItem(mnuHemoSummary, QStringLiteral("mnu4thQuarter"), QStringLiteral("4th Quarter Summary of Hemo Lab Exam"));
    mnuHemoReport = mnuReports->addMenu(QStringLiteral("Hemo Reports"));
    mnuHemoReport->setObjectName(QStringLiteral("mnuHemoReport"));
    HemoShift = mnuHemoReport->addMenu(QStringLiteral("Hemo Report By Shift"));
    HemoShift->setObjectName(QStringLiteral("HemoShift"));
    reportItem(HemoShift, QStringLiteral("HemoFirstShift"), QStringLiteral("Hemo First Shift"));
    reportItem(HemoShift, QStringLiteral("HemoSecondShift"), QStringLiteral("Hemo Second Shift"));
    reportItem(HemoShift, QStringLiteral("HemoThirdShift"), QStringLiteral("Hemo Third Shift"));
    reportItem(HemoShift, QStringLiteral("HemoFourthShift"), QStringLiteral("Hemo Fourth Shift"));
    reportItem(mnuHemoReport, QStringLiteral("mnuRegionalGender"), QStringLiteral("Hemo Regional According to Gender "));
    reportItem(mnuHemoReport, QStringLiteral("HemoRegionStarting"), QStringLiteral("Hemo Regional Starting HD"));
    reportItem(mnuHemoReport, QStringLiteral("HemoRegionActive"), QStringLiteral("Hemo Regional Active HD"));
    reportItem(mnuHemoReport, QStringLiteral("HemoRegionNewAge"), QStringLiteral("Hemo New Patient: Age"));
    reportItem(mnuHemoReport, QStringLiteral("HemoRegionAge"), QStringLiteral("Hemo Total Patient: Age"));
    reportItem(mnuHemoReport, QStringLiteral("mnuHemoNewPayService"), QStringLiteral("Hemo New Patient: Pay and Service"));
    reportItem(mnuHemoReport, QStringLiteral("mnuHemoTotalPayService"), QStringLiteral("Hemo Total Patient: Pay and Service"));
    reportItem(mnuReports, QStringLiteral("mnuCensus"), QStringLiteral("Daily Census Report"));
    reportItem(mnuReports, QStringLiteral("mnuIncome"), QStringLiteral("Daily Income Report"));
    reportItem(mnuReports, QStringLiteral("mnuLogbook"), QStringLiteral("Daily Logbook"));
    mnuBills = mnuReports->addMenu(QStringLiteral("Bills Rendered (Hemo)"));
    mnuBills->setObjectName(QStringLiteral("mnuBills"));
    reportItem(mnuBills, QStringLiteral("mnuBillsI"), QStringLiteral("In Patient"));
    reportItem(mnuBills, QStringLiteral("mnuBillsO"), QStringLiteral("Out Patient"));
    reportItem(mnuReports, QStringLiteral("mnuMonthlyHemoPatient"), QStringLiteral("Monthly Report (Old and New) Hemo Patient"));
    reportItem(mnuReports, QStringLiteral("mnuSheet"), QStringLiteral("Schedule Sheet"));

    mnuReportEntry = menu(QStringLiteral("mnuReportEntry"), QStringLiteral("Others"));
    mnuPatientSchedule = item(mnuReportEntry, QStringLiteral("mnuPatientSchedule"), QStringLiteral("Patient Schedule Sheet"));
    connect(mnuPatientSchedule, &QAction::triggered, this, guarded({}, [this] { mnuPatientSchedule_Click(); }));

    mnuwindow = menu(QStringLiteral("mnuwindow"), QStringLiteral("&Window"));
    // The list of windows is made when the menu opens, so nothing has to keep it up to date as
    // windows come and go.
    connect(mnuwindow, &QMenu::aboutToShow, this, &mdiHemoMenu::fillWindowMenu);
}

void mdiHemoMenu::fillWindowMenu()
{
    // Clearing also deletes the actions of the last opening, together with their connections.
    mnuwindow->clear();
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows[i];
        // The first window reads "&1" and its title, so the key 1 picks it. The title is put in
        // last, so a percent sign in it is not taken for a place marker.
        QAction* a = mnuwindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == mdiArea->activeSubWindow());
        // A window can be closed while its entry still exists. The QPointer is then null and the
        // click does nothing, where a plain pointer would lead to a deleted window.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w)
                Forms::bringForward(w.data());
        });
    }
}

void mdiHemoMenu::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setFixedHeight(twips(600));
    Toolbar1->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    tbrRegister = Toolbar1->addAction(registerPicture(), QString());
    tbrRegister->setObjectName(QStringLiteral("Register"));
    tbrRegister->setData(QStringLiteral("Register"));
    tbrRegister->setToolTip(QStringLiteral("Register In/Out Patient"));
    tbrList = Toolbar1->addAction(listPicture(), QString());
    tbrList->setObjectName(QStringLiteral("List"));
    tbrList->setData(QStringLiteral("List"));
    tbrList->setToolTip(QStringLiteral("Hemo Patient List"));
    // One handler serves both buttons and tells them apart by the action it receives.
    connect(Toolbar1, &QToolBar::actionTriggered, this, &mdiHemoMenu::Toolbar1_ButtonClick);

    ControlBuilder bar(Toolbar1);
    Picture1 = bar.add<QFrame>(QStringLiteral("Picture1"), 6360, 60, 4935, 435);
    Picture1->setFrameShape(QFrame::NoFrame);
    // Takes no clicks, as the strip is disabled; its label keeps its colours.
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture1->hide();
    lblPending = bar.on(Picture1).label(QStringLiteral("lblPending"), kBannerText, 0, 0, 4935, 435);
    lblPending->setAttribute(Qt::WA_TranslucentBackground);
    lblPending->setFont(formFont(9.75, true));
    lblPending->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // It lies within the banner's width (7470 to 9945 inside 6360 to 11295) and, being made later,
    // is drawn over the banner when both are shown.
    ProgressBar1 = bar.add<QProgressBar>(QStringLiteral("ProgressBar1"), 7470, 90, 2475, 315);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    cmdPending = bar.button(QStringLiteral("cmdPending"), QString(), 11220, 23, 615, 555);
    cmdPending->setIcon(pendingPicture());
    cmdPending->setIconSize(QSize(28, 28));
    cmdPending->setToolTip(QStringLiteral("List of Pending Requests"));
    cmdPending->setAutoFillBackground(true);
    // A click on it, like one on the toolbar's own buttons, leaves the keyboard with the window in
    // front: the list it opens gives it back there, not to the toolbar.
    cmdPending->setFocusPolicy(Qt::NoFocus);
    // Set through this method so that m_pendingBack holds the colour too; Timer2_Timer reads it to
    // choose the next one.
    setPendingBackColor(kYellow);
    cmdPending->hide();
    connect(cmdPending, &QPushButton::clicked, this, &mdiHemoMenu::cmdPending_Click);
}

void mdiHemoMenu::setPendingBackColor(const QColor& colour)
{
    m_pendingBack = colour;
    QPalette pal = cmdPending->palette();
    // All three groups are set, so the colour stays the same when the main window loses the focus
    // or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Button, colour);
        pal.setColor(group, QPalette::Window, colour);
    }
    cmdPending->setPalette(pal);
    // Many styles ignore the palette when they paint a button, so the style sheet sets the colour
    // as well; yellow arrives as "#ffff00". The selector names this button, which keeps its
    // tooltip from taking the same look.
    cmdPending->setStyleSheet(QStringLiteral("QPushButton#cmdPending { background-color: %1; border: 1px solid #808080; }")
                                  .arg(colour.name()));
}

// Null while no character is loaded, so callers test the result before using it.
AgentCharacter* mdiHemoMenu::merlin() const { return Agent1.Character(kCharacter); }

// --- start-up and shutdown ----------------------------------------------------------------------

bool mdiHemoMenu::Form_Load()
{
    // Opens a new run: while this mark is set, Form_Unload returns without doing anything.
    m_unloaded = false;
    if (!m_options.programFolder.isEmpty())
        setProgramFolder(m_options.programFolder);
    // A workspace built by the constructor is made the current one again here; one built later
    // registers itself in buildWindow.
    if (mdiArea)
        Forms::setMdiArea(mdiArea);

    // One copy per user: a lock that the system frees when the holding program ends.
    const QString instance = m_options.instanceName.isEmpty()
        ? QStringLiteral("Corvanta-") + qEnvironmentVariable("USER", QStringLiteral("user"))
        : m_options.instanceName;
    m_instanceLock = std::make_unique<InstanceLock>(instanceLockPath(instance));
    if (!m_instanceLock->tryLock()) {
        m_instanceLock.reset();
        MsgBox(QStringLiteral("Program is already Loaded!"), vbOKOnly, AppTitle);
        // Nothing of the program was started here: unloading the window is all there is to do.
        m_unloaded = true;
        return false;
    }

    bool started = false;
    // started stays False both when startUp returns False and when it throws, so either way
    // Form_Unload clears up whatever had been made by then.
    runGuarded({}, [&] { started = startUp(); });
    if (started)
        return true;
    Form_Unload();
    return false;
}

bool mdiHemoMenu::startUp()
{
    // Becomes True only in startComponents, once the sign-on has a connection.
    Session.IsConnected = false;
    SignedOn = new clsSignedOn(m_options.databasePath);
    SignedOn->setPasswordDeptCode(QStringLiteral("9"));
    SignedOn->sethwndParentForm(this);
    // The library check and the character need nothing of the file: they are done while the
    // sign-on makes the file ready.
    SignedOn->ShowMain([this] {
        // Lives only for the library check and is released straight after it.
        FileSystem = new clsFileSystem();
        Check_DllUpdate();
        release(FileSystem);
        Agent1.Load(kCharacter, ProgramFolder() + QStringLiteral("/merlin.acs"));
    });
    // ShowMain's return says nothing about success; whether the sign-on worked is read from the
    // connection.
    if (!SignedOn->Connected()) {
        MsgBox(QStringLiteral("Connection Failed"), vbOKOnly, AppTitle);
        return false;
    }
    return startComponents();
}

bool mdiHemoMenu::startComponents()
{
    // Must come before the first poll below, which shows or hides the banner and the button made
    // here.
    buildWindow();
    Session.IsConnected = true;
    Session.UnitDeptCode = QStringLiteral("DI");
    Session.UnitDeptName = QStringLiteral("Hemodialysis Room");
    Connection& shared = Db();
    // Both settings are made before the server's date and the hospital's settings are read, so
    // they hold from the start.
    shared.setCommandTimeout(120);
    shared.setCursorLocation(Connection::ClientCursor);
    setAppHelpFile(ProgramFolder() + QStringLiteral("/Hemo.Hlp"));
    Get_ServerDate();
    Get_HospitalInfo();

    if (!Create_Components(this))
        return false;

    // The first poll is made at once, so waiting requests show without a delay of ten seconds; the
    // timer then counts from the end of that poll.
    Timer1_Timer();
    Timer1.start();
    return true;
}

void mdiHemoMenu::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before anything is taken down, so that a close event or the destructor coming later, or
    // during the steps below, does not release things twice.
    m_unloaded = true;
    // The timers stop first: a tick in the middle of the shutdown would use the connection and the
    // character while they are being released.
    Timer1.stop();
    Timer2.stop();
    tmrMerlin.stop();
    HospitalServer::stopBackgroundCheck();

    // Windows still open are unloaded only further down, so their closing code must not count on a
    // component being there.
    Release_Components();
    release(LabTabFormat);
    release(HeartViewer);
    if (merlin())
        Agent1.Unload(kCharacter);
    Unload_AllForms(this);
    // Given up last, so a second copy cannot start while this one is still closing its windows and
    // components.
    if (m_instanceLock)
        m_instanceLock->unlock();
    m_instanceLock.reset();
}

void mdiHemoMenu::closeEvent(QCloseEvent* event)
{
    // Each working window closes by its own handler first. One whose close box is inert (the
    // record, closed only by its exit) still goes with the program: the shutdown unloads every
    // window left, so nothing stays open under the nurse's sign-on. Before the sign-on there is
    // no workspace to close.
    if (mdiArea)
        mdiArea->closeAllSubWindows();
    Form_Unload();
    // Accepted whatever the single windows answered, since after Form_Unload nothing is left for
    // this window to run.
    event->accept();
}

// --- the pending-request announcement ------------------------------------------------------------

void mdiHemoMenu::Timer1_Timer()
{
    bool pending = false;
    try {
        // A tick that comes while the connection waits, drawn, on a save is the next one's to make.
        if (Db().busy())
            return;
        // Needs a name: it then lasts to the end of the try block and covers the whole query,
        // where an unnamed object would be gone at the end of its own line.
        const DatabaseEngine::Background quietly;
        Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {QString()});
        // One row is enough; how many requests wait is not counted.
        pending = !rs.eof();
        rs.Close();
    } catch (const DbError& e) {
        // Reported once while the database stays out of reach; the next poll tries again. A
        // connection made again meanwhile (by any call) ends that: the next outage is told again.
        int on = 0;
        // Asking for the count can itself fail while the database is away; on then stays 0 and the
        // comparison below still works.
        try {
            on = Db().connectionsMade();
        } catch (const DbError&) {
        }
        // Say the first failure comes at connection 3: it is shown and 3 is kept, and later
        // failures at 3 stay silent. After a reconnection the count is 4, so the next failure is
        // shown again even if no poll succeeded in between.
        if (!m_pollFailing || on != m_pollFailingOn) {
            m_pollFailing = true;
            m_pollFailingOn = on;
            showFailure({}, e.Description());
        }
        // A failed poll says nothing about requests, so the banner and the button stay as the last
        // good poll left them.
        return;
    }
    m_pollFailing = false;
    if (!pending) {
        Picture1->hide();
        // m_bannerCount keeps its value, so a banner shown again goes on from the letter it had
        // reached.
        Timer2.stop();
        cmdPending->hide();
        tmrMerlin.stop();
        if (AgentCharacter* c = merlin()) {
            c->Stop();
            c->Hide();
        }
        return;
    }
    Picture1->show();
    // Starting a running timer would begin its interval anew, so only a stopped one is started.
    if (!Timer2.isActive())
        Timer2.start();
    cmdPending->show();
    if (!tmrMerlin.isActive())
        tmrMerlin.start();
}

void mdiHemoMenu::Timer2_Timer()
{
    // The text has 47 characters. Counts 1 to 47 each show one letter more; at 48 the count
    // returns to 1 and the button changes colour, while the full text stays for one more tick. A
    // round thus takes 48 ticks of 50 ms, about 2.4 seconds.
    if (m_bannerCount > kBannerText.size()) {
        m_bannerCount = 1;
        setPendingBackColor(m_pendingBack == kLightGrey ? kYellow : kLightGrey);
        return;
    }
    lblPending->setText(kBannerText.left(m_bannerCount));
    ++m_bannerCount;
}

void mdiHemoMenu::tmrMerlin_Timer() { Announce_PendingRequests(); }

void mdiHemoMenu::Announce_PendingRequests()
{
    // Without a character the banner and the button still announce the requests by themselves.
    AgentCharacter* c = merlin();
    if (!c)
        return;
    // The ticks come far faster than the character can announce: one announcement may wait
    // behind the one being performed, and further asks add nothing.
    if (c->WaitingRequests() > 0)
        return;
    // The calls from here on form one announcement and stand in the order in which it is to be
    // seen: appear, move, gesture, speak, return to rest.
    c->BeginRequest();
    c->Show();
    c->setBalloonStyle(1);
    c->MoveTo(1150, 400);
    c->Play(QStringLiteral("announce"));
    c->Speak(QStringLiteral("There are pending requests from nursing stations."));
    c->setBalloonVisible(false);
    c->Play(QStringLiteral("idle1_1"));
}

// --- menus and toolbar ----------------------------------------------------------------------------

void mdiHemoMenu::cmdPending_Click()
{
    frmPendingRequest::Open(this);
    // What the list processed or revoked shows in the banner at once.
    Timer1_Timer();
}

void mdiHemoMenu::Toolbar1_ButtonClick(QAction* button)
{
    if (button == tbrRegister)
        Forms::showChild(&frmSearch::Get(), frmSearch::kFrame);
    else if (button == tbrList)
        Forms::showChild(&frmHemoList::Get(), frmHemoList::kFrame);
}

void mdiHemoMenu::mnuIn_Click()
{
    frmSearch& search = frmSearch::Get();
    // Set before the window is shown, so it comes up ready for in-patients; mnuOut_Click does the
    // same for out-patients.
    search.presetInPatient();
    Forms::showChild(&search, frmSearch::kFrame);
}

void mdiHemoMenu::mnuOut_Click()
{
    frmSearch& search = frmSearch::Get();
    search.presetOutPatient();
    Forms::showChild(&search, frmSearch::kFrame);
}

void mdiHemoMenu::mnuNew_Click()
{
    frmRegister::Open(this);
}

void mdiHemoMenu::mnuCash_Click()
{
    // The item has no action of its own.
}

void mdiHemoMenu::mnuSOA_Click()
{
    // Thrown for the guarded wrapper set in buildMenus to deal with, so this method should be
    // called only through such a wrapper.
    if (!AccountStatement || !SignedOn)
        throw DbError(QStringLiteral("The statement of account component is not available."));
    // Read from InquiryPatient at the click, so the statement follows the patient chosen last. The
    // properties are filled before ShowSOA is called.
    AccountStatement->AdmissionNumber = InquiryPatient.AdmissionNum;
    AccountStatement->HospitalNumber = InquiryPatient.HospNum;
    AccountStatement->UserID = SignedOn->EmployeeCode();
    AccountStatement->UserName = SignedOn->employeename();
    AccountStatement->ShowSOA(InquiryPatient.AdmissionNum);
}

void mdiHemoMenu::mnuPast_Click() { Forms::showChild(&frmInquireCharges::Get(), frmInquireCharges::kFrame); }

void mdiHemoMenu::mnuHemoLocation_Click()
{
    // Asked again at the click, so that Get is not called for a list that is no longer there.
    if (frmHemoList::Loaded())
        frmHemoList::Get().showHemoLocation();
}

void mdiHemoMenu::mnuPatientSchedule_Click()
{
    // The sheet is a local object, so ShowModal has to keep control until it is closed.
    frmNurseReport sheet(this);
    ShowModal(&sheet);
}

void mdiHemoMenu::ShowHelp()
{
    const QString path = AppHelpFile();
    // The path is set in startComponents, while the help key is connected in the constructor and
    // can be pressed before that; an empty path therefore counts as a missing file.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("Cannot find the help file %1.").arg(QDir::toNativeSeparators(path)), vbExclamation, AppTitle);
        return;
    }
    frmHelp& help = frmHelp::Get();
    // Read again at each request, so a help file replaced while the program runs is picked up.
    help.Load_Help(path);
    Forms::showChild(&help);
}
