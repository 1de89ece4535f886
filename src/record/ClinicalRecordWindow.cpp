#include "record/ClinicalRecordWindow.h"

#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsStatement.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/Twips.h"
#include "shared/Database.h"
#include "base/DateText.h"
#include "base/Forms.h"
#include "shared/modGlobals.h"
#include "shell/frmMessageAlert.h"
#include "shared/modLookups.h"
#include "shared/modRequestChecks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

RecordAreaHooks& recordHooks()
{
    static RecordAreaHooks hooks;
    return hooks;
}

namespace {

const QString kCaption = QStringLiteral("Clinical Procedures");
const QString kBlank = QStringLiteral(" ");

// Orders grid header: fifteen captions for the charge window's seventeen columns.
const QString kOrdersFormat = QStringLiteral(
    " |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|"
    "INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");

const QString kDietLookup = QStringLiteral(R"sql(
SELECT d.Diet AS Diet, p.DietID AS DietID FROM PATIENT_DATA..tbPatient2 p
LEFT OUTER JOIN BUILD_FILE..tbCoDiet d ON p.DietID = d.DietID WHERE p.IDNum = ?)sql");

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Last name, " ,", first name, a blank, middle name; each part without its trailing blanks.
QString headerName(const QString& last, const QString& first, const QString& middle)
{
    return rightTrimmed(last) + QStringLiteral(" ,") + rightTrimmed(first) + kBlank + rightTrimmed(middle);
}

QString withTime(const QDateTime& at) { return at.isValid() ? DateText::serverDateText(at) : QString(); }
QString dateOnly(const QDateTime& at) { return at.isValid() ? DateText::shortDate(at.date()) : QString(); }

// A date turned into text without a format: the date alone at midnight, else date and time.
QString plainDateText(const QDateTime& at)
{
    if (!at.isValid())
        return {};
    return at.time() == QTime(0, 0) ? dateOnly(at) : withTime(at);
}

QDateTime storedDate(const QString& text) { return text.isEmpty() ? QDateTime() : DateText::parse(text); }

const char* const kMainTabs[] = {"&Send Requests",
                                 "Nurses Activity Request",
                                 "Patient Profile",
                                 "Treatment Summary",
                                 "&Medical Progress Notes",
                                 "Treatment Procedure",
                                 "Medication/s and Physician Order/s",
                                 "Vital Signs",
                                 "View Results"};
const char* const kResultTabs[] = {"&X-ray",        "&Ultrasound",     "CT-Scan", "&Laboratory", "Heart Station",
                                   "Rehab. Medicine", "Nuclear",        "Pulmonary", "Neurology"};
constexpr int kTreatmentTab = 5;
constexpr int kPulmonaryTab = 7;

} // namespace

ClinicalRecordWindow::ClinicalRecordWindow(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(twipsSize(15360, 8700));

    buildHeader();
    buildTabs();
    buildMeter();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &ClinicalRecordWindow::Timer1_Timer);

    // The window sees the function keys before any of its controls.
    qApp->installEventFilter(this);
}

ClinicalRecordWindow::~ClinicalRecordWindow()
{
    // Whenever the window goes, the exam pickers it filled go with it.
    if (auto& close = recordHooks().Close_ExamPickers)
        close(false);
}

QLineEdit* ClinicalRecordWindow::addHeaderBox(const char* name, const QString& label, const QString& initial,
                                              int left, int top, int labelWidth, int boxWidth)
{
    auto* caption = new QLabel(label, fraHeader);
    caption->setTextFormat(Qt::PlainText);
    caption->setGeometry(twipsRect(left, top + 30, labelWidth, 255));
    auto* box = new QLineEdit(initial, fraHeader);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setGeometry(twipsRect(left + labelWidth, top, boxWidth, 315));
    caption->setBuddy(box);
    // A long name or diagnosis shows its beginning.
    connect(box, &QLineEdit::textChanged, box, [box] {
        if (box->isReadOnly())
            box->setCursorPosition(0);
    });
    return box;
}

void ClinicalRecordWindow::buildHeader()
{
    fraHeader = new QFrame(this);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    fraHeader->setFrameShape(QFrame::Box);
    fraHeader->setGeometry(twipsRect(60, 0, 15240, 1500));

    // Five columns, up to four rows.
    const int rows[] = {60, 400, 740, 1080};
    txtPatient = addHeaderBox("txtPatient", QStringLiteral("Patient Name"), kBlank, 60, rows[0], 1150, 3100);
    txtDoctor1 = addHeaderBox("txtDoctor1", QStringLiteral("Admitting Dr.:"), kBlank, 60, rows[1], 1150, 3100);
    txtDoctor2 = addHeaderBox("txtDoctor2", QStringLiteral("Attending Dr.:"), kBlank, 60, rows[2], 1150, 3100);
    txtDoctor3 = addHeaderBox("txtDoctor3", QStringLiteral("Attending Dr.:"), kBlank, 60, rows[3], 1150, 3100);
    txtId = addHeaderBox("txtId", QStringLiteral("Admission#"), kBlank, 4400, rows[0], 1000, 2250);
    txtPno = addHeaderBox("txtPno", QStringLiteral("Hospital#"), kBlank, 4400, rows[1], 1000, 2250);
    txtDateAdmitted = addHeaderBox("txtDateAdmitted", QStringLiteral("ADM. Date"), kBlank, 4400, rows[2], 1000, 2250);
    txtDob = addHeaderBox("txtDob", QStringLiteral("Birthdate"), QString(), 7750, rows[0], 900, 2250);
    txtRoom = addHeaderBox("txtRoom", QStringLiteral("Room #"), kBlank, 7750, rows[1], 900, 2250);
    txtDateDischarged =
        addHeaderBox("txtDateDischarged", QStringLiteral("DCR. Date"), kBlank, 7750, rows[2], 900, 2250);
    txtAge = addHeaderBox("txtAge", QStringLiteral("Age"), QString(), 11000, rows[0], 450, 800);
    txtSex = addHeaderBox("txtSex", QStringLiteral("Sex"), kBlank, 11000, rows[1], 450, 800);
    txtBloodType = addHeaderBox("txtBloodType", QStringLiteral("B.T."), QString(), 11000, rows[2], 450, 800);
    txtStatus = addHeaderBox("txtStatus", QStringLiteral("Status"), kBlank, 12350, rows[0], 850, 2000);
    txtAdiet = addHeaderBox("txtAdiet", QStringLiteral("Diet"), QString(), 12350, rows[1], 850, 2000);
    txtDiagnosis = addHeaderBox("txtDiagnosis", QStringLiteral("ADM Diag."), kBlank, 12350, rows[2], 850, 2000);
    // The civil status is the one box a nurse may correct.
    txtStatus->setReadOnly(false);
    QFont small = txtDiagnosis->font();
    small.setPointSizeF(6.75);
    txtDiagnosis->setFont(small);

    connect(txtPno, &QLineEdit::textChanged, this, &ClinicalRecordWindow::patientBoxChanged);
    connect(txtId, &QLineEdit::textChanged, this, &ClinicalRecordWindow::patientBoxChanged);
}

QPushButton* ClinicalRecordWindow::addButton(QWidget* page, const QString& name, const QString& caption, int left,
                                             int top, int width, int height)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, top, width, height));
    return button;
}

namespace {
// A control array of buttons in one row; elements without a handler yet stay disabled.
std::vector<QPushButton*> buttonRow(QWidget* page, const QString& name, const QStringList& captions, int left,
                                    int top)
{
    std::vector<QPushButton*> row;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], page);
        b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        b->setGeometry(twipsRect(left + i * 1035, top, 975, 375));
        b->setEnabled(false);
        row.push_back(b);
    }
    return row;
}
} // namespace

void ClinicalRecordWindow::buildTabs()
{
    tabSSTab1 = new QTabWidget(this);
    tabSSTab1->setObjectName(QStringLiteral("tabSSTab1"));
    tabSSTab1->setGeometry(twipsRect(60, 1560, 15240, 7020));
    // All nine tabs stay in view; captions shorten only when the window is too narrow for them.
    tabSSTab1->setUsesScrollButtons(false);
    tabSSTab1->setElideMode(Qt::ElideRight);
    for (const char* caption : kMainTabs) {
        auto* p = new QWidget;
        tabSSTab1->addTab(p, QString::fromLatin1(caption));
    }

    buildSendRequestsTab(page(0));

    cmdView = buttonRow(page(1), QStringLiteral("cmdView"), {QStringLiteral("Refresh"), QStringLiteral("&Exit")},
                        12900, 6000);

    // Tab 2: the admission summary of the patient profile.
    struct Box
    {
        QPlainTextEdit** box;
        const char* name;
        const char* label;
    };
    const Box profile[] = {{&txtADMDiagnosis, "txtADMDiagnosis", "Adm. Diagnosis:"},
                           {&txtChiefComplaints, "txtChiefComplaints", "Chief Complaints:"},
                           {&txtMannerOfAdmission, "txtMannerOfAdmission", "Manner of ADM:"},
                           {&txtImpression, "txtImpression", "Impression:"}};
    auto* fraAdmission = new QFrame(page(2));
    fraAdmission->setFrameShape(QFrame::Box);
    fraAdmission->setGeometry(twipsRect(120, 120, 14880, 1620));
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromLatin1(profile[i].label), fraAdmission);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(twipsRect(60 + i * 3700, 60, 3640, 255));
        auto* box = new QPlainTextEdit(fraAdmission);
        box->setObjectName(QString::fromLatin1(profile[i].name));
        box->setReadOnly(true);
        box->setGeometry(twipsRect(60 + i * 3700, 330, 3640, 1200));
        *profile[i].box = box;
    }
    cmdEXitProfile = addButton(page(2), QStringLiteral("cmdEXitProfile"), QStringLiteral("Exit"), 13935, 6000, 975, 375);

    // Tab 3: the clinical summary document, composed for viewing.
    rtbClinical = new QTextEdit(page(3));
    rtbClinical->setObjectName(QStringLiteral("rtbClinical"));
    rtbClinical->setAcceptRichText(false);
    rtbClinical->setGeometry(twipsRect(120, 2400, 14880, 3480));
    cmdClinical = buttonRow(page(3), QStringLiteral("cmdClinical"), {QStringLiteral("&View"), QStringLiteral("Exit")},
                            12900, 6000);

    cmdNotesExit = addButton(page(4), QStringLiteral("cmdNotesExit"), QStringLiteral("Exit"), 13935, 6000, 975, 375);

    cmdAssess = buttonRow(page(5), QStringLiteral("cmdAssess"),
                          {QStringLiteral("Edit "), QStringLiteral("Save"), QStringLiteral("Exit"),
                           QStringLiteral("Refresh")},
                          10800, 6000);
    cmdOrders = buttonRow(page(6), QStringLiteral("cmdOrders"),
                          {QStringLiteral("Edit"), QStringLiteral("Save"), QStringLiteral("Exit")}, 1305, 5565);
    cmdVital = buttonRow(page(7), QStringLiteral("cmdVital"),
                         {QStringLiteral("Add"), QStringLiteral("Save"), QStringLiteral("Exit")}, 11835, 6000);

    tabSSTab2 = new QTabWidget(page(8));
    tabSSTab2->setObjectName(QStringLiteral("tabSSTab2"));
    tabSSTab2->setGeometry(twipsRect(60, 60, 15000, 6360));
    for (const char* caption : kResultTabs)
        tabSSTab2->addTab(new QWidget, QString::fromLatin1(caption));
    tabSSTab2->setCurrentIndex(kPulmonaryTab);
    connect(tabSSTab2, &QTabWidget::currentChanged, this, [this](int tab) {
        if (auto& load = recordHooks().tabSSTab2_Click)
            load(*this, tab);
    });

    // Every tab's Exit is the window's common exit; the profile's and the notes' only while a
    // patient is shown.
    for (QPushButton* exit : {cmdView[1], cmdClinical[1], cmdAssess[2], cmdOrders[2], cmdVital[2]}) {
        exit->setEnabled(true);
        connect(exit, &QPushButton::clicked, this, &ClinicalRecordWindow::cmdExit_Click);
    }
    connect(cmdEXitProfile, &QPushButton::clicked, this, &ClinicalRecordWindow::exitIfPatientShown);
    connect(cmdNotesExit, &QPushButton::clicked, this, &ClinicalRecordWindow::exitIfPatientShown);

    // The charge window comes up on the treatment tab, the cash window on the first.
    tabSSTab1->setCurrentIndex(m_kind == Kind::Charge ? kTreatmentTab : 0);
    m_currentTab = tabSSTab1->currentIndex();
    connect(tabSSTab1, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = m_currentTab;
        m_currentTab = tabSSTab1->currentIndex();
        tabSSTab1_Click(previous);
    });
}

void ClinicalRecordWindow::buildSendRequestsTab(QWidget* p)
{
    const bool charge = m_kind == Kind::Charge;

    mshflexOrders = new MSHFlexGrid(p);
    mshflexOrders->setObjectName(QStringLiteral("mshflexOrders"));
    mshflexOrders->setGeometry(twipsRect(120, 120, 4065, 4935));

    auto* fraCommon = new QFrame(p);
    fraCommon->setObjectName(QStringLiteral("fraCommon"));
    fraCommon->setFrameShape(QFrame::Box);
    fraCommon->setGeometry(twipsRect(4305, 120, 7395, 4935));
    auto* title = new QLabel(QStringLiteral("Common Diagnostic Exams"), fraCommon);
    title->setTextFormat(Qt::PlainText);
    title->setGeometry(twipsRect(120, 60, 3000, 255));
    struct List
    {
        QListWidget** list;
        const char* name;
        const char* label;
    };
    const List lists[] = {{&lstListLaboratory, "lstListLaboratory", "Laboratory"},
                          {&lstListXray, "lstListXray", "Xray"},
                          {&lstListUltra, "lstListUltra", "Ultrasound"},
                          {&lstListOthers, "lstListOthers", "Other Departments"}};
    for (int i = 0; i < 4; ++i) {
        const int left = 120 + (i % 2) * 3600;
        const int top = 360 + (i / 2) * 2280;
        auto* label = new QLabel(QString::fromLatin1(lists[i].label), fraCommon);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(twipsRect(left, top, 2400, 255));
        auto* list = new QListWidget(fraCommon);
        list->setObjectName(QString::fromLatin1(lists[i].name));
        list->setSortingEnabled(true);
        list->setGeometry(twipsRect(left, top + 270, 2400, 1900));
        // The cash window shows the catalogues but nothing in it can be ticked.
        list->setEnabled(charge);
        *lists[i].list = list;
    }

    cmdSave = addButton(p, QStringLiteral("cmdSave"), QStringLiteral("&Save"), 120, 5160, 975, 375);
    cmdDelete = addButton(p, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), 1155, 5160, 975, 375);
    cmdExit = addButton(p, QStringLiteral("cmdExit"), QStringLiteral("&Exit"), 2190, 5160, 975, 375);
    connect(cmdExit, &QPushButton::clicked, this, &ClinicalRecordWindow::cmdExit_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { runHook(recordHooks().cmdSave_Click); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { runHook(recordHooks().cmdDelete_Click); });
    cmdSave->setEnabled(charge && bool(recordHooks().cmdSave_Click));
    cmdDelete->setEnabled(charge && bool(recordHooks().cmdDelete_Click));

    const QStringList launchers = {QStringLiteral("Re-print Req. Form"), QStringLiteral("&Pharmacy"),
                                   QStringLiteral("&Central Supply"),
                                   QStringLiteral("Cytology && Surg. Pathology Exam."), QStringLiteral("New Diet"),
                                   QStringLiteral("Post Charges")};
    for (int i = 0; i < launchers.size(); ++i) {
        auto* b = addButton(p, QStringLiteral("cmdNextPatient(%1)").arg(i), launchers[i], 4305 + i * 1780, 5160, 1720,
                            375);
        const bool present = charge || (i != 0 && i != 3 && i != 4);
        b->setVisible(present);
        b->setEnabled(present && bool(recordHooks().cmdNextPatient_Click));
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (auto& launch = recordHooks().cmdNextPatient_Click)
                launch(*this, i);
        });
        cmdNextPatient.push_back(b);
    }
}

void ClinicalRecordWindow::buildMeter()
{
    // The charge window shows the meter over its tabs; the cash window on the treatment tab only.
    QWidget* host = m_kind == Kind::Charge ? static_cast<QWidget*>(this) : page(kTreatmentTab);
    pctMeter = new QFrame(host);
    pctMeter->setObjectName(QStringLiteral("pctMeter"));
    pctMeter->setFrameShape(QFrame::Box);
    pctMeter->setAutoFillBackground(true);
    QPalette white = pctMeter->palette();
    white.setColor(QPalette::Window, Qt::white);
    pctMeter->setPalette(white);
    pctMeter->setGeometry(m_kind == Kind::Charge ? twipsRect(5280, 4200, 4800, 900) : twipsRect(5220, 2640, 4800, 900));
    lblMeter = new QLabel(QStringLiteral("Loading Patient Records"), pctMeter);
    lblMeter->setObjectName(QStringLiteral("lblMeter"));
    lblMeter->setTextFormat(Qt::PlainText);
    lblMeter->setGeometry(twipsRect(120, 60, 4560, 255));
    ProgressBarMeter = new QProgressBar(pctMeter);
    ProgressBarMeter->setObjectName(QStringLiteral("ProgressBarMeter"));
    ProgressBarMeter->setRange(0, 100);
    ProgressBarMeter->setGeometry(twipsRect(120, 420, 4560, 315));
    pctMeter->hide();
    pctMeter->raise();
}

QWidget* ClinicalRecordWindow::page(int tab) const { return tabSSTab1->widget(tab); }

void ClinicalRecordWindow::runHook(const RecordAreaHooks::Loader& loader)
{
    // A loader whose database call fails reports it and is abandoned; the window stays open.
    if (!loader)
        return;
    try {
        loader(*this);
    } catch (const DbError& e) {
        ReportDbError(e);
    }
}

// --- Load, Initialize, the timer ------------------------------------------------------------------

void ClinicalRecordWindow::Form_Load()
{
    Initialize();
    tabSSTab1->setCurrentIndex(kTreatmentTab);
    if (m_kind == Kind::Charge)
        tabSSTab2->setCurrentIndex(0);
    Timer1->start();
}

void ClinicalRecordWindow::Initialize()
{
    ExamChecks.SpecimenCode = QStringLiteral("0");
    ExamChecks.TransplantID = QStringLiteral("0");
    ExamChecks.DialysisID = QStringLiteral("0");

    layoutOrdersGrid();
    layoutProfileList();

    for (QListWidget* list : {lstListLaboratory, lstListXray, lstListUltra, lstListOthers})
        list->clear();
    ExamChecks.PendingMsgHead = QStringLiteral("The same exam had been requested at...");
    ExamChecks.PendingMsgTail = QStringLiteral("   and it is Pending...");
    runHook(recordHooks().Fill_ExamLists);
}

void ClinicalRecordWindow::layoutOrdersGrid()
{
    const int cols = m_kind == Kind::Charge ? 17 : 15;
    MSHFlexGrid& g = *mshflexOrders;
    g.Clear();
    g.setRedraw(false);
    g.setRows(2);
    g.setFormatString(kOrdersFormat);
    // The header names fifteen columns; the charge window's last two carry no caption.
    g.setCols(cols);
    g.setColWidth(0, 1);
    g.setColWidth(3, g.ColWidth(0) + 4000);
    const double w = pixelsToTwips(g.width());
    const int narrow = qRound(w / 13 + 500);
    for (int c : {1, 2, 4, 5, 6, 7})
        g.setColWidth(c, narrow);
    g.setColWidth(8, qRound(w / 13 + 3000));
    for (int c = 9; c < cols; ++c)
        g.setColWidth(c, 0);
    g.setRedraw(true);
}

void ClinicalRecordWindow::Timer1_Timer()
{
    Timer1->stop();
    // A tick that comes while a load waits on its question runs once that load is over.
    if (m_loading) {
        m_loadAgain = true;
        return;
    }
    m_loading = true;
    if (m_patient.isEmpty()) {
        m_patient.HospNum = txtPno->text();
        m_patient.IDNum = txtId->text();
        m_patient.HemoNum = CurrentPatient.CurrentHemoNum;
        m_patient.PatientType = CurrentPatient.CurrentPatientType;
        m_patient.OPDStatus = CurrentPatient.CurrentOPDStatus;
        m_patient.AccountNum = CurrentPatient.CurrentAccountNum;
    }
    Load_PatientInfo();
    Get_Treatment_Info();
    m_loading = false;
    if (m_loadAgain) {
        m_loadAgain = false;
        Timer1->start();
    }
}

// --- the header load -------------------------------------------------------------------------------

void ClinicalRecordWindow::Load_PatientInfo()
{
    // The doctor code goes with every request line: it must never be an earlier patient's.
    HeaderInfo.AttendingDoctor1Code.clear();
    try {
        if (m_patient.PatientType == QLatin1String("I"))
            loadInPatient();
        else if (m_kind == Kind::Charge)
            loadChargeOutPatient();
        else
            loadCashPatient();

        pctMeter->show();
        lblMeter->setEnabled(true);
        lblMeter->show();
        if (auto& loadRequests = recordHooks().Load_RequestLists)
            loadRequests(*this);
        pctMeter->hide();

        offerFreeLab();
        Get_PatientOtherInfo(m_patient.IDNum, this);
    } catch (const DbError& e) {
        pctMeter->hide();
        ReportDbError(e);
    }
}

namespace {
clsPatientFinder& patientIndex()
{
    if (!PatientFinder)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *PatientFinder;
}
} // namespace

void ClinicalRecordWindow::loadInPatient()
{
    clsPatientFinder& index = patientIndex();
    // Without an admission number the index would offer its list of confined patients to pick
    // from; a header has nothing to pick, so it finds nothing.
    if (m_patient.IDNum.trimmed().isEmpty() || !index.ValidateAdmission(m_patient.IDNum))
        return;
    const clsAdmission& adm = index.Admission;
    txtPatient->setText(headerName(adm.Patient.LastName, adm.Patient.FirstName, adm.Patient.MiddleName));
    txtSex->setText(adm.Patient.sex);
    txtStatus->setText(adm.Patient.CivilStatus.Description);
    txtDob->setText(adm.Patient.BirthDate.isValid() ? DateText::shortDate(adm.Patient.BirthDate) : QString());
    txtDiagnosis->setText(adm.History.AdmittingDiagnosis);
    txtADMDiagnosis->setPlainText(adm.History.AdmittingDiagnosis);
    txtChiefComplaints->setPlainText(adm.History.ChiefComplaint);
    txtImpression->setPlainText(adm.History.AdmittingImpression);
    txtAge->setText(adm.age);
    txtRoom->setText(adm.Room.RoomID);
    CurrentPatient.CurrentRoomClass = adm.Room.RoomClassID;
    CurrentPatient.CurrentRoomRate = adm.Room.RoomRate;
    txtDateAdmitted->setText(withTime(adm.AdmissionDate));
    txtDateDischarged->setText(withTime(adm.DischargeDate));
    txtMannerOfAdmission->setPlainText(adm.HowAdmitted.Description);
    HeaderInfo.AttendingDoctor1Code = adm.AttendingDoctor1.code;
    txtDoctor2->setText(adm.AttendingDoctor1.CompleteName);
    txtDoctor3->setText(adm.AttendingDoctor2.CompleteName);
    txtDoctor1->setText(adm.AdmittingDoctor.CompleteName);

    if (index.PatientMaster.LoadPatient(m_patient.HospNum))
        txtBloodType->setText(index.PatientMaster.BloodType);
    loadDiet();
}

void ClinicalRecordWindow::loadChargeOutPatient()
{
    clsOutPatientRecord& visit = patientIndex().PatientClass.clsOutPatient;
    if (!visit.OpenOutPatient(m_patient.IDNum, m_patient.HospNum))
        return;
    CurrentPatient.CurrentRoomClass = QStringLiteral("A");
    CurrentPatient.CurrentRoomRate.reset();
    CurrentPatient.CurrentAdmissionDate = plainDateText(visit.AdmissionDate);
    CurrentPatient.CurrentDischargeDate = plainDateText(visit.DischargeDate);
    CurrentPatient.CurrentRoomID = QStringLiteral("OPD");

    if (visit.Patient.LoadPatient(m_patient.HospNum)) {
        const clsPatient& p = visit.Patient;
        txtPatient->setText(headerName(p.LastName, p.FirstName, p.MiddleName));
        txtSex->setText(p.sex);
        txtStatus->setText(p.CivilStatus.Description);
        txtDob->setText(p.BirthDate.isValid() ? DateText::shortDate(p.BirthDate) : QString());
        txtAge->setText(p.age);
        txtRoom->setText(QStringLiteral("HEMO/OPD"));
    }
    txtChiefComplaints->setPlainText(visit.OPDHistory.ChiefComplaint);
    txtMannerOfAdmission->setPlainText(visit.OPDHistory.HowAdmitted.Description);
    txtDateAdmitted->setText(dateOnly(visit.AdmissionDate));
    txtDateDischarged->setText(dateOnly(visit.DischargeDate));
}

void ClinicalRecordWindow::loadCashPatient()
{
    Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_CashInfo"), {m_patient.HospNum});
    if (rs.eof())
        return;
    const QDateTime admitted = storedDate(rs.text(QStringLiteral("AdmDate")));
    CurrentPatient.CurrentRoomClass = QStringLiteral("A");
    CurrentPatient.CurrentRoomRate.reset();
    CurrentPatient.CurrentAdmissionDate = plainDateText(admitted);
    CurrentPatient.CurrentDischargeDate.clear();
    txtDateAdmitted->setText(withTime(admitted));
    txtDateDischarged->setText(QString());
    CurrentPatient.CurrentRoomID = QStringLiteral("HEMO/OPD");

    txtPatient->setText(headerName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                                   rs.text(QStringLiteral("MiddleName"))));
    txtSex->setText(rs.text(QStringLiteral("sex")));
    txtStatus->setText(rs.text(QStringLiteral("CivilStatus")));
    txtDob->setText(plainDateText(storedDate(rs.text(QStringLiteral("BirthDate")))));
    txtAge->setText(rs.text(QStringLiteral("age")));
    txtRoom->setText(QStringLiteral("HEMO/OPD"));
}

void ClinicalRecordWindow::loadDiet()
{
    Recordset rs = Db().OpenRecordset(kDietLookup, {m_patient.IDNum});
    txtAdiet->setText(rs.eof() ? QString() : rs.text(QStringLiteral("Diet")));
}

void ClinicalRecordWindow::offerFreeLab()
{
    if (!Check_FreeLab(m_patient.HospNum, m_patient.IDNum))
        return;
    if (MsgBox(QStringLiteral("This Patient is now entitled for Free Laboratory Examination! Do you want to avail it "
                              "now?"),
               vbYesNo + vbInformation, QStringLiteral("Message")) != vbYes)
        return;
    QVariantList values{m_patient.HospNum.trimmed(), m_patient.IDNum.trimmed()};
    if (m_kind == Kind::Charge)
        values << m_patient.HemoNum.trimmed();
    Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_WithFreeLab"), values);
}

// --- tab dispatch and keys ----------------------------------------------------------------------

void ClinicalRecordWindow::tabSSTab1_Click(int /*previousTab*/)
{
    const RecordAreaHooks& h = recordHooks();
    switch (tabSSTab1->currentIndex()) {
    case 3: runHook(h.Load_Consultations); break;
    case 4: runHook(h.Load_NurseNotes); break;
    case 5: Get_Treatment_Info(); break;
    case 6: Get_Medications(); break;
    case 7: Get_VitalSigns(); break;
    case 8:
        if (CurrentPatient.ReloadResults[ResultTab::Xray]) {
            runHook(h.Get_XrayResults);
            CurrentPatient.ReloadResults[ResultTab::Xray] = false;
        }
        break;
    default: break;
    }
}

void ClinicalRecordWindow::Get_Treatment_Info() { runHook(recordHooks().Get_Treatment_Info); }
void ClinicalRecordWindow::Get_Medications() { runHook(recordHooks().Get_Medications); }
void ClinicalRecordWindow::Get_VitalSigns() { runHook(recordHooks().Get_VitalSigns); }

bool ClinicalRecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && (target == this || isAncestorOf(target))) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            switch (key) {
            case Qt::Key_F5:
            case Qt::Key_F6:
            case Qt::Key_F7:
            case Qt::Key_F10:
            case Qt::Key_F11:
                Function_Key(key);
                return true;
            default: break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClinicalRecordWindow::Function_Key(int key)
{
    const RecordAreaHooks& h = recordHooks();
    switch (key) {
    case Qt::Key_F5: Timer1->start(); break;
    case Qt::Key_F6: runHook(h.Request_Pharmacy); break;
    case Qt::Key_F7: runHook(h.Request_CentralSupply); break;
    case Qt::Key_F10: runHook(h.ValidateICDCode); break;
    case Qt::Key_F11: showStatementOfAccount(); break;
    default: break;
    }
}

void ClinicalRecordWindow::showStatementOfAccount()
{
    try {
        if (!AccountStatement || !SignedOn)
            throw DbError(QStringLiteral("The statement of account component is not available."));
        AccountStatement->AdmissionNumber = txtId->text();
        AccountStatement->HospitalNumber = txtPno->text();
        AccountStatement->UserID = SignedOn->EmployeeCode();
        AccountStatement->UserName = SignedOn->employeename();
        AccountStatement->ShowSOA(txtId->text());
    } catch (const DbError& e) {
        ReportDbError(e);
    }
}

void ClinicalRecordWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header and the tabs take the window's width (the charge window opens maximised).
    const int inner = std::max(0, width() - twips(120));
    fraHeader->resize(inner, fraHeader->height());
    tabSSTab1->resize(inner, std::max(0, height() - tabSSTab1->y() - twips(60)));
}

void ClinicalRecordWindow::closeEvent(QCloseEvent* event)
{
    // Only the window's exit closes it.
    event->ignore();
}

void ClinicalRecordWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !m_framed) {
        m_framed = true;
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        if (m_kind == Kind::Charge)
            frame->showMaximized();
    }
}

// --- the common exit -------------------------------------------------------------------------------

bool ClinicalRecordWindow::hasUnsentOrders() const
{
    const int rows = mshflexOrders->Rows();
    return rows > 2 || (rows == 2 && !mshflexOrders->TextMatrix(1, 1).isEmpty());
}

void ClinicalRecordWindow::offerToSendOrders()
{
    if (m_kind != Kind::Charge || !hasUnsentOrders())
        return;
    frmMessageAlert alert(this);
    ShowModal(&alert);
    if (DialogAnswers.SendRequestsNow) {
        tabSSTab1->setCurrentIndex(0);
        runHook(recordHooks().cmdSave_Click);
    }
}

void ClinicalRecordWindow::cmdExit_Click()
{
    offerToSendOrders();
    if (MsgBox(QStringLiteral("Do you want to Exit?"), vbYesNo + vbQuestion, QStringLiteral("Message")) != vbYes)
        return;
    closeExamPickers();
    unloadWindow();
    afterExit();
}

void ClinicalRecordWindow::exitIfPatientShown()
{
    if (!txtPatient->text().startsWith(QLatin1Char(' ')))
        cmdExit_Click();
}

// --- another patient written into an open window ------------------------------------------------------

void ClinicalRecordWindow::patientBoxChanged()
{
    if (m_patient.isEmpty() || m_reopenQueued)
        return;
    // The opener writes both numbers, then shows the window; act once it has finished.
    m_reopenQueued = true;
    QTimer::singleShot(0, this, &ClinicalRecordWindow::reopenForWrittenPatient);
}

void ClinicalRecordWindow::reopenForWrittenPatient()
{
    m_reopenQueued = false;
    const QString hospNum = txtPno->text();
    const QString idNum = txtId->text();
    if (hospNum == m_patient.HospNum && idNum == m_patient.IDNum)
        return;

    // The shown patient's unsent orders are offered under that patient's own numbers.
    txtPno->blockSignals(true);
    txtId->blockSignals(true);
    txtPno->setText(m_patient.HospNum);
    txtId->setText(m_patient.IDNum);
    txtPno->blockSignals(false);
    txtId->blockSignals(false);
    offerToSendOrders();

    // Then the window starts over, as a first opening does, for the new patient.
    const int tab = kTreatmentTab;
    unloadWindow();
    ClinicalRecordWindow& fresh = loadFreshWindow();
    fresh.txtPno->setText(hospNum);
    fresh.txtId->setText(idNum);
    fresh.tabSSTab1->setCurrentIndex(tab);
    Forms::showChild(&fresh);
}
