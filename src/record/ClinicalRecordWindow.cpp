#include "record/ClinicalRecordWindow.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/Forms.h"
#include "common/frmMessageAlert.h"
#include "platform/components/clsDiagnosisCodeFinder.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsStatement.h"
#include "platform/controls/SSTab.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "shared/modRequestChecks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

namespace {

const QString kCaption = QStringLiteral("Clinical Procedures");
const QString kBlank = QStringLiteral(" ");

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

QString withTime(const QDateTime& at) { return DateText::isSet(at) ? DateText::serverDateText(at) : QString(); }
QString dateOnly(const QDateTime& at) { return DateText::isSet(at) ? DateText::shortDate(at.date()) : QString(); }

// A date turned into text without a format: the date alone at midnight, else date and time.
QString plainDateText(const QDateTime& at)
{
    if (!DateText::isSet(at))
        return {};
    return at.time() == QTime(0, 0) ? dateOnly(at) : withTime(at);
}

QDateTime storedDate(const QString& text) { return text.isEmpty() ? QDateTime() : DateText::parse(text); }

constexpr int kTreatmentTab = 5;

} // namespace

ClinicalRecordWindow::ClinicalRecordWindow(Kind kind, const Areas& areas, QWidget* parent)
    : RecordWindow(kind, parent)
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The cash window opens at this size: its tabs' pages hold their controls whole at it.
    resize(twipsSize(15360, 9120));

    buildHeader();
    buildTabs(areas);
    buildMeter(areas.meterOnTreatmentTab);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &ClinicalRecordWindow::Timer1_Timer);

    // The window sees the function keys before any of its controls.
    qApp->installEventFilter(this);
}

// The exam pickers the window filled are its orders area's, and go with it: never those of the
// window that takes its place for the next patient, whichever of the two goes first.
ClinicalRecordWindow::~ClinicalRecordWindow() = default;

void ClinicalRecordWindow::buildHeader()
{
    ControlBuilder b(this);
    fraHeader = b.frame(QStringLiteral("fraHeader"), 60, 0, 15240, 1500);
    // The header and the tabs take the window's width (the charge window opens maximised).
    followEdges(fraHeader, Qt::LeftEdge | Qt::RightEdge);

    // Five columns, up to four rows; every box but the civil status shows what the load read, and
    // Tab passes it by.
    struct Box
    {
        QLineEdit** box;
        const char* name;
        const char* label;
        bool blank;      // initial text: one blank, else empty
        int column;
        int row;
    };
    const Box boxes[] = {
        {&txtPatient, "txtPatient", "Patient Name", true, 0, 0},
        {&txtDoctor1, "txtDoctor1", "Admitting Dr.:", true, 0, 1},
        {&txtDoctor2, "txtDoctor2", "Attending Dr.:", true, 0, 2},
        {&txtDoctor3, "txtDoctor3", "Attending Dr.:", true, 0, 3},
        {&txtId, "txtId", "Admission#", true, 1, 0},
        {&txtPno, "txtPno", "Hospital#", true, 1, 1},
        {&txtDateAdmitted, "txtDateAdmitted", "ADM. Date", true, 1, 2},
        {&txtDob, "txtDob", "Birthdate", false, 2, 0},
        {&txtRoom, "txtRoom", "Room #", true, 2, 1},
        {&txtDateDischarged, "txtDateDischarged", "DCR. Date", true, 2, 2},
        {&txtAge, "txtAge", "Age", false, 3, 0},
        {&txtSex, "txtSex", "Sex", true, 3, 1},
        {&txtBloodType, "txtBloodType", "B.T.", false, 3, 2},
        {&txtStatus, "txtStatus", "Status", true, 4, 0},
        {&txtAdiet, "txtAdiet", "Diet", false, 4, 1},
        {&txtDiagnosis, "txtDiagnosis", "ADM Diag.", true, 4, 2},
    };
    struct Column
    {
        int left;
        int labelWidth;
        int boxWidth;
    };
    const Column columns[] = {{60, 1150, 3100}, {4400, 1000, 2250}, {7750, 900, 2250}, {11000, 450, 800},
                              {12350, 850, 2000}};
    const int rows[] = {60, 400, 740, 1080};
    ControlBuilder header = b.on(fraHeader);
    for (const Box& entry : boxes) {
        const Column& c = columns[entry.column];
        const int top = rows[entry.row];
        QLabel* label = header.label(QString(), QString::fromLatin1(entry.label), c.left, top + 30, c.labelWidth, 255);
        QLineEdit* box = header.textBox(QString::fromLatin1(entry.name), c.left + c.labelWidth, top, c.boxWidth, 315);
        box->setText(entry.blank ? kBlank : QString());
        setShowOnly(box);
        label->setBuddy(box);
        // A long name or diagnosis shows its beginning.
        connect(box, &QLineEdit::textChanged, box, [box] {
            if (box->isReadOnly())
                box->setCursorPosition(0);
        });
        *entry.box = box;
    }
    // The civil status is the one box a nurse may correct.
    setShowOnly(txtStatus, false);
    QFont small = txtDiagnosis->font();
    small.setPointSizeF(6.75);
    txtDiagnosis->setFont(small);

    connect(txtPno, &QLineEdit::textChanged, this, &ClinicalRecordWindow::patientBoxChanged);
    connect(txtId, &QLineEdit::textChanged, this, &ClinicalRecordWindow::patientBoxChanged);
}

void ClinicalRecordWindow::buildTabs(const Areas& areas)
{
    tabSSTab1 = ControlBuilder(this).add<SSTab>(QStringLiteral("tabSSTab1"), 60, 1560, 15240, 7500);
    followEdges(tabSSTab1, Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge);
    // Nine tabs in two rows of five and four, every caption whole.
    tabSSTab1->setTabsPerRow(5);

    m_areas = {sendRequests = new SendRequestsArea(*this, areas.sendRequests),
               nurseActivity = new NurseActivityArea(*this),
               patientProfile = new PatientProfileArea(*this),
               treatmentSummary = new TreatmentSummaryArea(*this),
               progressNotes = new ProgressNotesArea(*this),
               treatmentSheet = new TreatmentSheetArea(*this),
               medications = new MedicationsArea(*this),
               vitalSigns = new VitalSignsArea(*this),
               results = new ResultTabsArea(*this, areas.results)};
    // A tab's controls are placed when it is first selected (most stay unseen in a visit).
    connect(tabSSTab1, &SSTab::pageAboutToShow, this, [this](int tab) {
        if (tab >= 0 && size_t(tab) < m_areas.size())
            m_areas[size_t(tab)]->ensureBuilt();
    });
    for (RecordArea* area : m_areas)
        tabSSTab1->addTab(area, area->caption());

    // The charge window comes up on the treatment tab, the cash window on the first.
    tabSSTab1->setCurrentIndex(kind() == Kind::Charge ? kTreatmentTab : 0);
    m_currentTab = tabSSTab1->currentIndex();
    connect(tabSSTab1, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = m_currentTab;
        m_currentTab = tabSSTab1->currentIndex();
        tabSSTab1_Click(previous);
    });
}

void ClinicalRecordWindow::buildMeter(bool onTreatmentTab)
{
    // Over the tabs, or on the treatment tab only.
    ControlBuilder b(onTreatmentTab ? static_cast<QWidget*>(treatmentSheet) : this);
    pctMeter = onTreatmentTab ? b.frame(QStringLiteral("pctMeter"), 5220, 2640, 4800, 900)
                              : b.frame(QStringLiteral("pctMeter"), 5280, 4200, 4800, 900);
    pctMeter->setAutoFillBackground(true);
    QPalette white = pctMeter->palette();
    white.setColor(QPalette::Window, Qt::white);
    pctMeter->setPalette(white);
    ControlBuilder meter = b.on(pctMeter);
    lblMeter = meter.label(QStringLiteral("lblMeter"), QStringLiteral("Loading Patient Records"), 120, 60, 4560, 255);
    ProgressBarMeter = meter.add<QProgressBar>(QStringLiteral("ProgressBarMeter"), 120, 420, 4560, 315);
    ProgressBarMeter->setRange(0, 100);
    pctMeter->hide();
    pctMeter->raise();
}

Forms::ChildFrame ClinicalRecordWindow::frameFor(Kind kind)
{
    return {.maximised = kind == Kind::Charge, .maximisedWithFront = true, .fixed = true, .closeBox = false};
}

RecordArea* ClinicalRecordWindow::page(int tab) const { return m_areas.at(size_t(tab)); }

RecordWindow::OrderControls ClinicalRecordWindow::orderControls() const
{
    return {sendRequests->mshflexOrders, sendRequests->mshflexProfileList, sendRequests->lstListLaboratory};
}

// --- Load, Initialize, the timer ------------------------------------------------------------------

void ClinicalRecordWindow::Form_Load()
{
    sendRequests->Initialize();
    tabSSTab1->setCurrentIndex(kTreatmentTab);
    Timer1->start();
}

void ClinicalRecordWindow::Timer1_Timer()
{
    Action action(*this);
    Timer1->stop();
    // A tick that comes while the connection waits, drawn, on another call is taken a moment later.
    if (Db().busy()) {
        QTimer::singleShot(100, this, [this] { Timer1->start(); });
        return;
    }
    // A tick that comes while a load waits on its question runs once that load is over.
    if (m_loading) {
        m_loadAgain = true;
        return;
    }
    m_loading = true;
    // The list that opened the patient has just written the current patient: taken now, once,
    // since a later click in a list or the other record's opening writes it over.
    if (m_patient.isEmpty()) {
        m_patient.HospNum = txtPno->text();
        m_patient.IDNum = txtId->text();
        m_patient.HemoNum = CurrentPatient.CurrentHemoNum;
        m_patient.PatientType = CurrentPatient.CurrentPatientType;
        m_patient.OPDStatus = CurrentPatient.CurrentOPDStatus;
        m_patient.AccountNum = CurrentPatient.CurrentAccountNum;
        m_patient.AccountName = CurrentPatient.CurrentAccountName;
        m_patient.ClassText = CurrentPatient.CurrentClassText;
        m_patient.Age = CurrentPatient.CurrentAge;
        m_patient.Sex = CurrentPatient.CurrentSex;
        m_patient.RoomClass = CurrentPatient.CurrentRoomClass;
        RecordPatients::announcer().announce(*this);
    } else {
        m_openingReadings = {};
    }
    Load_PatientInfo();
    treatmentSheet->runLoad();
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
    m_patient.AttendingDoctorCode.clear();
    try {
        {
            // The header's reads of the patient are one moment's: the master record the admission
            // or the visit read is not read again for the blood type or the name.
            std::optional<clsPatientFinder::SameMoment> moment;
            if (PatientFinder)
                moment.emplace(*PatientFinder, std::exchange(m_openingReadings, {}));
            if (m_patient.PatientType == QLatin1String("I"))
                loadInPatient();
            else if (kind() == Kind::Charge)
                loadChargeOutPatient();
            else
                loadCashPatient();
        }

        pctMeter->show();
        lblMeter->setEnabled(true);
        lblMeter->show();
        nurseActivity->load();
        pctMeter->hide();

        offerFreeLab();
        Get_PatientOtherInfo(m_patient.IDNum, this);
        showTextStarts();
    } catch (...) {
        pctMeter->hide();
        showFailure({}, failureDescription());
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
    using Admission = PatientProfileArea::AdmissionText;
    clsPatientFinder& index = patientIndex();
    // Without an admission number the index would offer its list of confined patients to pick
    // from; a header has nothing to pick, so it finds nothing.
    if (m_patient.IDNum.trimmed().isEmpty() || !index.ValidateAdmission(m_patient.IDNum))
        return;
    const clsAdmission& adm = index.Admission;
    txtPatient->setText(headerName(adm.Patient.LastName, adm.Patient.FirstName, adm.Patient.MiddleName));
    txtSex->setText(adm.Patient.sex);
    txtStatus->setText(adm.Patient.CivilStatus.Description);
    txtDob->setText(DateText::isSet(adm.Patient.BirthDate) ? DateText::shortDate(adm.Patient.BirthDate) : QString());
    txtDiagnosis->setText(adm.History.AdmittingDiagnosis);
    patientProfile->setAdmissionText(Admission::Diagnosis, adm.History.AdmittingDiagnosis);
    patientProfile->setAdmissionText(Admission::ChiefComplaints, adm.History.ChiefComplaint);
    patientProfile->setAdmissionText(Admission::Impression, adm.History.AdmittingImpression);
    txtAge->setText(adm.age);
    txtRoom->setText(adm.Room.RoomID);
    CurrentPatient.CurrentRoomClass = adm.Room.RoomClassID;
    CurrentPatient.CurrentRoomRate = adm.Room.RoomRate;
    m_patient.RoomClass = adm.Room.RoomClassID;
    txtDateAdmitted->setText(withTime(adm.AdmissionDate));
    txtDateDischarged->setText(withTime(adm.DischargeDate));
    patientProfile->setAdmissionText(Admission::MannerOfAdmission, adm.HowAdmitted.Description);
    HeaderInfo.AttendingDoctor1Code = adm.AttendingDoctor1.code;
    m_patient.AttendingDoctorCode = adm.AttendingDoctor1.code;
    txtDoctor2->setText(adm.AttendingDoctor1.CompleteName);
    txtDoctor3->setText(adm.AttendingDoctor2.CompleteName);
    txtDoctor1->setText(adm.AdmittingDoctor.CompleteName);

    if (index.PatientMaster.LoadPatient(m_patient.HospNum))
        txtBloodType->setText(index.PatientMaster.BloodType);
    loadDiet();
}

void ClinicalRecordWindow::loadChargeOutPatient()
{
    using Admission = PatientProfileArea::AdmissionText;
    clsOutPatientRecord& visit = patientIndex().PatientClass.clsOutPatient;
    if (!visit.OpenOutPatient(m_patient.IDNum, m_patient.HospNum)) {
        // A number neither the hospital nor the unit's registrations know as a visit: the header
        // still says whose record this is, from the master file, and nothing more.
        clsPatient& p = patientIndex().PatientMaster;
        if (!m_patient.HospNum.trimmed().isEmpty() && p.LoadPatient(m_patient.HospNum)) {
            txtPatient->setText(headerName(p.LastName, p.FirstName, p.MiddleName));
            txtSex->setText(p.sex);
            txtDob->setText(DateText::isSet(p.BirthDate) ? DateText::shortDate(p.BirthDate) : QString());
            txtAge->setText(p.age);
        }
        return;
    }
    CurrentPatient.CurrentRoomClass = QStringLiteral("A");
    CurrentPatient.CurrentRoomRate.reset();
    m_patient.RoomClass = QStringLiteral("A");
    CurrentPatient.CurrentAdmissionDate = plainDateText(visit.AdmissionDate);
    CurrentPatient.CurrentDischargeDate = plainDateText(visit.DischargeDate);
    CurrentPatient.CurrentRoomID = QStringLiteral("OPD");

    if (visit.Patient.LoadPatient(m_patient.HospNum)) {
        const clsPatient& p = visit.Patient;
        txtPatient->setText(headerName(p.LastName, p.FirstName, p.MiddleName));
        txtSex->setText(p.sex);
        txtStatus->setText(p.CivilStatus.Description);
        txtDob->setText(DateText::isSet(p.BirthDate) ? DateText::shortDate(p.BirthDate) : QString());
        txtAge->setText(p.age);
        txtRoom->setText(QStringLiteral("HEMO/OPD"));
    }
    patientProfile->setAdmissionText(Admission::ChiefComplaints, visit.OPDHistory.ChiefComplaint);
    patientProfile->setAdmissionText(Admission::MannerOfAdmission, visit.OPDHistory.HowAdmitted.Description);
    txtDateAdmitted->setText(dateOnly(visit.AdmissionDate));
    txtDateDischarged->setText(dateOnly(visit.DischargeDate));
}

void ClinicalRecordWindow::loadCashPatient()
{
    Recordset rs =
        Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_CashInfo"), {m_patient.HospNum, m_patient.IDNum});
    if (rs.eof())
        return;
    const QDateTime admitted = storedDate(rs.text(QStringLiteral("AdmDate")));
    CurrentPatient.CurrentRoomClass = QStringLiteral("A");
    m_patient.RoomClass = QStringLiteral("A");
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
    Recordset rs = Db().OpenRecordset(kDietLookup, {txtId->text()});
    txtAdiet->setText(rs.eof() ? QString() : rs.text(QStringLiteral("Diet")));
    showTextStarts();
}

void ClinicalRecordWindow::showTextStarts()
{
    // Writing the text a box already holds (a load again, the diet read again after a new diet)
    // puts its cursor at the end without a change of text: every box shows its beginning again.
    for (QLineEdit* box : fraHeader->findChildren<QLineEdit*>())
        if (box->isReadOnly())
            box->setCursorPosition(0);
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
    if (kind() == Kind::Charge)
        values << m_patient.HemoNum.trimmed();
    Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_WithFreeLab"), values);
}

// --- tab dispatch and keys ----------------------------------------------------------------------

void ClinicalRecordWindow::tabSSTab1_Click(int /*previousTab*/)
{
    // A look at another tab in the middle of an entry costs the nurse nothing she typed.
    RecordArea* area = page(tabSSTab1->currentIndex());
    if (area->loadsOnSelection() && !area->entryOpen())
        area->runLoad();
}

void ClinicalRecordWindow::openOnTab(int tab)
{
    if (tabSSTab1->currentIndex() != tab) {
        tabSSTab1->setCurrentIndex(tab);
        return;
    }
    if (m_patient.isEmpty() || m_reopenQueued || txtPno->text() != m_patient.HospNum || txtId->text() != m_patient.IDNum)
        return;
    tabSSTab1_Click(tab);
}

bool ClinicalRecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && (target == this || isAncestorOf(target))) {
            auto* press = static_cast<QKeyEvent*>(event);
            const int key = press->key();
            if ((key == Qt::Key_PageDown || key == Qt::Key_PageUp)
                && (press->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
                return tabKey(target, press);
            if (type == QEvent::ShortcutOverride)
                return QWidget::eventFilter(watched, event);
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

bool ClinicalRecordWindow::tabKey(QWidget* target, QKeyEvent* key)
{
    // Ctrl+PageDown and Ctrl+PageUp go through the record's tabs from any box of it, a grid or the
    // result tabs included. The box with the keys is asked first: one that claims the key (a date
    // box refusing what was typed into it) keeps it, and the tab stays.
    // The key as the box with the keys gets it, not again as it goes up to the boxes around it.
    if (target != QApplication::focusWidget())
        return false;
    if (key->type() == QEvent::ShortcutOverride) {
        if (m_tabKeyClaim.ask(target, *key) == KeyClaim::Asking)
            return false;
        key->accept();
        return true;
    }
    if (m_tabKeyClaim.pressIsClaimedBy(target))
        return false;
    tabSSTab1->selectNextTab(key->key() == Qt::Key_PageDown ? 1 : -1);
    // The keyboard goes with the tab into its page, from a header box too, so that what the nurse
    // types next lands on the tab she went to.
    QWidget* page = tabSSTab1->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    if (page && !(focus && page->isAncestorOf(focus)))
        if (QWidget* first = Forms::firstTabStop(page))
            first->setFocus(Qt::TabFocusReason);
    return true;
}

void ClinicalRecordWindow::Function_Key(int key)
{
    Action action(*this);
    switch (key) {
    case Qt::Key_F5: Timer1->start(); break;
    case Qt::Key_F6: sendRequests->Request_Pharmacy(); break;
    case Qt::Key_F7: sendRequests->Request_CentralSupply(); break;
    case Qt::Key_F10: ValidateICDCode(); break;
    case Qt::Key_F11: showStatementOfAccount(); break;
    default: return;
    }
    emit functionKeyAnswered(key);
}

void ClinicalRecordWindow::ValidateICDCode()
{
    // The look-up shows its own search; the window relies on nothing it returns.
    if (DiagnosisCodeFinder)
        DiagnosisCodeFinder->ValidateICDCode(this);
}

void ClinicalRecordWindow::showStatementOfAccount()
{
    runGuarded({}, [&] {
        if (!AccountStatement || !SignedOn)
            throw DbError(QStringLiteral("The statement of account component is not available."));
        AccountStatement->AdmissionNumber = txtId->text();
        AccountStatement->HospitalNumber = txtPno->text();
        AccountStatement->UserID = SignedOn->EmployeeCode();
        AccountStatement->UserName = SignedOn->employeename();
        AccountStatement->ShowSOA(txtId->text());
    });
}

void ClinicalRecordWindow::closeEvent(QCloseEvent* event)
{
    // No close box: only the window's exit closes it, or the program's shutdown, which unloads it.
    event->ignore();
}

void ClinicalRecordWindow::showEvent(QShowEvent* event)
{
    // The frame is the caller's to choose, through Forms::showChild.
    QWidget::showEvent(event);
}

// --- the common exit -------------------------------------------------------------------------------

void ClinicalRecordWindow::offerToSendOrders()
{
    if (kind() != Kind::Charge || !sendRequests->hasUnsentOrders())
        return;
    frmMessageAlert alert(this);
    ShowModal(&alert);
    if (DialogAnswers.SendRequestsNow) {
        tabSSTab1->setCurrentIndex(0);
        sendRequests->cmdSave_Click();
    }
}

void ClinicalRecordWindow::cmdExit_Click()
{
    Action action(*this);
    offerToSendOrders();
    if (MsgBox(QStringLiteral("Do you want to Exit?"), vbYesNo + vbQuestion, QStringLiteral("Message")) != vbYes)
        return;
    sendRequests->Close_ExamPickers(true);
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
    m_reopenLoopLevel = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, this, &ClinicalRecordWindow::reopenForWrittenPatient);
}

void ClinicalRecordWindow::actionsEnded()
{
    if (!m_reopenWhenIdle)
        return;
    m_reopenWhenIdle = false;
    QTimer::singleShot(0, this, &ClinicalRecordWindow::reopenForWrittenPatient);
}

void ClinicalRecordWindow::reopenForWrittenPatient()
{
    m_reopenQueued = false;
    // A window already unloaded (its exit ran meanwhile) starts nothing over.
    if (!Forms::loaded().contains(this))
        return;
    // Never under one of the window's own actions, nor inside a box's loop opened after the
    // numbers were written: the window would go while that action still works on it.
    if (actionsRunning() > 0) {
        m_reopenWhenIdle = true;
        return;
    }
    if (QThread::currentThread()->loopLevel() > m_reopenLoopLevel) {
        m_reopenQueued = true;
        QTimer::singleShot(100, this, &ClinicalRecordWindow::reopenForWrittenPatient);
        return;
    }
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

    // Then the window starts over, as a first opening does, for the new patient, and stands as
    // the window it replaces stood.
    const int tab = kTreatmentTab;
    Forms::ChildFrame frame = frameFor(kind());
    if (auto* shown = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame.maximised = frame.maximised || shown->isMaximized();
        frame.maximisedWithFront = false;
    }
    unloadWindow();
    ClinicalRecordWindow& fresh = loadFreshWindow();
    fresh.txtPno->setText(hospNum);
    fresh.txtId->setText(idNum);
    fresh.tabSSTab1->setCurrentIndex(tab);
    Forms::showChild(&fresh, frame);
}
