/*
 * Asks for one patient's admission number and a quarter of the current year, then opens the
 * quarterly report with them. Enter in the admission box looks the typed text up: for an inpatient
 * in the patient index or the admissions table, for an outpatient through a stored procedure and
 * the modal displayer, whose pick comes back through shared state. The event filter sees the keys
 * before the controls do, and drives both look-ups and the upper-casing. Viewing closes the dialog
 * and passes the report one ordered list of values.
 */
#include "reports/frmQuarterly.h"

#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsPatientFinder.h"
#include "base/Controls.h"
#include "base/Forms.h"
#include "shared/Database.h"
#include "base/DateText.h"
#include "shared/modGlobals.h"
#include "reports/frmDisplayOutPatient.h"
#include "shared/modReport.h"
#include "reports/modReportMenu.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr auto kSearchSubRegisteredOPD = "CARDIO..sp_Search_SubRegisteredOPD";
constexpr auto kFindAdmission = R"sql(SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?)sql";

// The patient index finds the admission; without one (it failed to start) the admissions table
// is read directly.
bool findAdmission(const QString& typed, QString& idNumber)
{
    // Stays false when the look-up raises an error, so the caller gets the same answer as for an
    // unknown number, and idNumber is left as it was.
    bool found = false;
    runGuarded({}, [&] {
        if (PatientFinder) {
            if (!PatientFinder->ValidateAdmission(typed))
                return;
            idNumber = PatientFinder->Admission.IDNumber;
            found = true;
            return;
        }
        Recordset rs = Db().OpenRecordset(QString::fromLatin1(kFindAdmission), {typed.trimmed()});
        if (rs.eof())
            return;
        idNumber = rs.text(QStringLiteral("IDNum"));
        found = true;
    });
    return found;
}

int allUppers(int keyAscii)
{
    static const clsKeyFilter fallback;
    return (KeyFilter ? KeyFilter : &fallback)->AllUppers(keyAscii);
}

} // namespace

frmQuarterly::frmQuarterly(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuarterly"));
    setWindowTitle(QStringLiteral("Patient's Quarterly"));
    Forms::setTitleBar(this, {.toolWindow = true});
    setFixedSize(twipsSize(5265, 2670));

    ControlBuilder b(this);
    b.label({}, QString(), 0, 60, 5175, 375)->setStyleSheet(QStringLiteral("background-color: #E0E0E0; border-radius: 8px;"));
    lblBanner = b.label(QStringLiteral("lblBanner"), QStringLiteral("Patient's Quarterly Report"), 2160, 120, 2300, 255);
    lblBanner->setFont(formFont(9, true));
    lblBanner->setStyleSheet(QStringLiteral("color: #0000C0; background-color: #E0E0E0;"));
    imgBanner = b.label({}, QString(), 4560, 0, 480, 480);
    imgBanner->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));

    ControlBuilder frame = b.on(b.groupBox({}, QString(), 60, 480, 5115, 1575));
    const QFont captionFont = formFont(9, true, QStringLiteral("Tahoma"));
    frame.label({}, QStringLiteral("Patient Type"), 60, 240, 1400, 255)->setFont(captionFont);
    cboPatientType = frame.comboBox(QStringLiteral("cboPatientType"), 1500, 180, 1815, 315);
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    frame.label({}, QStringLiteral("Admission #"), 60, 540, 1400, 255)->setFont(captionFont);
    txtRequestEntry = frame.textBox(QStringLiteral("txtRequestEntry"), 1500, 510, 3015, 285);
    txtRequestEntry->setEnabled(false);

    cboQuarter = b.comboBox(QStringLiteral("cboQuarter"), 120, 2280, 2415, 315);
    cboQuarter->addItems({QStringLiteral("1st Quarter"), QStringLiteral("2nd Quarter"), QStringLiteral("3rd Quarter"),
                          QStringLiteral("4th Quarter")});

    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {{QStringLiteral("&View Report"), 2640, 2280, 1455, 375},
                                                            {QStringLiteral("&CANCEL"), 4200, 2280, 975, 375}});
    // An auto-default button would take Enter while it has the focus; with this off the key
    // reaches keyPressEvent, which swallows it.
    for (QPushButton* button : cmdOption)
        button->setAutoDefault(false);
    onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); });

    // The activated signal comes from the user's choice, even of the entry already shown, and not
    // from setCurrentIndex; that is why Form_Load calls the handler itself.
    connect(cboPatientType, &QComboBox::activated, this, [this] { cboPatientType_Click(); });
    cboPatientType->installEventFilter(this);
    txtRequestEntry->installEventFilter(this);
    Form_Load();
}

void frmQuarterly::Form_Load()
{
    m_loading = true;
    cboPatientType->setCurrentIndex(0);
    cboPatientType_Click();
    // The handler has just shut the type box, so it is opened again here; the admission box stays
    // open beside it.
    cboPatientType->setEnabled(true);
    cboQuarter->setCurrentIndex(0);
    m_loading = false;
}

// Settles the patient type: the type box shuts and the admission box takes over. Within this class
// only Form_Load reopens the type box, so the user chooses once per dialog.
void frmQuarterly::cboPatientType_Click()
{
    cboPatientType->setEnabled(false);
    txtRequestEntry->setEnabled(true);
    if (!m_loading)
        txtRequestEntry->setFocus(Qt::OtherFocusReason);
}

bool frmQuarterly::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == cboPatientType && enter) {
            cboPatientType_Click();
            return true;
        }
        if (watched == txtRequestEntry) {
            if (enter) {
                txtRequestEntry_Enter();
                return true;
            }
            const QString typed = key->text();
            // Control characters, such as the one Ctrl+V carries, are not printable, so those
            // shortcuts pass through to the box.
            if (typed.size() == 1 && typed[0].isPrint()) {
                const int upper = allUppers(typed[0].unicode());
                if (upper != typed[0].unicode()) {
                    // A changed character is inserted by hand, replacing any selection as typing
                    // does, and the key is swallowed so that it is not typed twice: if 97 ('a')
                    // becomes 65, the box gets one 'A'.
                    txtRequestEntry->insert(QString(QChar(char16_t(upper))));
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmQuarterly::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the dialog from any control; Enter never presses a button by itself.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void frmQuarterly::txtRequestEntry_Enter()
{
    if (cboPatientType->currentIndex() == 0) {
        QString idNumber;
        if (findAdmission(txtRequestEntry->text(), idNumber))
            txtRequestEntry->setText(idNumber);
        return;
    }
    // Only a row picked in the displayer is an answer; an empty look-up always says so. A failing
    // look-up is reported once and abandoned.
    bool found = false;
    if (!runGuarded({}, [&] { found = Search_RegisteredOPD(); }))
        return;
    if (found) {
        // Search_RegisteredOPD is true as soon as there are matches, even if the displayer was
        // closed without a pick; the box then keeps what was typed.
        if (Displayer.DisplayerRowPicked)
            txtRequestEntry->setText(frmDisplayOutPatient::IDNum());
    } else {
        MsgBox(QStringLiteral("OPD Patient Not Found!"), vbOKOnly, AppTitle);
    }
}

// A failing database call raises DbError for the caller to report.
bool frmQuarterly::Search_RegisteredOPD()
{
    // The rows serve only to tell whether there is a match at all; the displayer runs its own
    // search from the text it is given.
    Recordset rs = Db().CallProcedure(QString::fromLatin1(kSearchSubRegisteredOPD), {txtRequestEntry->text()});
    if (rs.eof()) {
        rs.Close();
        return false;
    }
    Show_Displayer(4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
                   QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
                   QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
    rs.Close();
    // Mode and Proc are static and outlive the window, so they are set afresh before the text
    // below, which starts the search.
    frmDisplayOutPatient::setMode(1);
    frmDisplayOutPatient::setProc(true);
    frmDisplayOutPatient& displayer = frmDisplayOutPatient::Get();
    displayer.txtSearchStr->setText(txtRequestEntry->text());
    ShowModal(&displayer);
    // The picked IDNum is static too, so the caller can still read it once the window is gone.
    if (frmDisplayOutPatient::Loaded())
        frmDisplayOutPatient::Unload();
    return true;
}

QDate frmQuarterly::MonthLastDay(const QDate& date)
{
    if (!date.isValid()) {
        MsgBox(QStringLiteral("Invalid date: the last day of its month cannot be found."), vbExclamation, AppTitle);
        return {};
    }
    // Goes to the first of the next month and one day back, which handles leap years and the turn
    // of the year: 15 February 2024 leads to 1 March, then 29 February; 10 December 2024 leads to
    // 1 January 2025, then 31 December.
    return QDate(date.year(), date.month(), 1).addMonths(1).addDays(-1);
}

QStringList frmQuarterly::QuarterValues(int quarter, int year)
{
    const QString y = QString::number(year);
    // The places count: first and last day of each month in turn, then the name. Only February's
    // end varies with the year, so it alone is worked out.
    switch (quarter) {
    case 0:
        return {QStringLiteral("01/01/") + y, QStringLiteral("01/31/") + y, QStringLiteral("02/01/") + y,
                DateText::shortDate(MonthLastDay(QDate(year, 2, 1))), QStringLiteral("03/01/") + y,
                QStringLiteral("03/31/") + y, QStringLiteral("1st Quarter")};
    case 1:
        return {QStringLiteral("04/01/") + y, QStringLiteral("04/30/") + y, QStringLiteral("05/01/") + y,
                QStringLiteral("05/31/") + y, QStringLiteral("06/01/") + y, QStringLiteral("06/30/") + y,
                QStringLiteral("2nd Quarter")};
    case 2:
        return {QStringLiteral("07/01/") + y, QStringLiteral("07/31/") + y, QStringLiteral("08/01/") + y,
                QStringLiteral("08/31/") + y, QStringLiteral("09/01/") + y, QStringLiteral("09/30/") + y,
                QStringLiteral("3rd Quarter")};
    default:
        return {QStringLiteral("10/01/") + y, QStringLiteral("10/31/") + y, QStringLiteral("11/01/") + y,
                QStringLiteral("11/30/") + y, QStringLiteral("12/01/") + y, QStringLiteral("12/31/") + y,
                QStringLiteral("4th Quarter")};
    }
}

void frmQuarterly::cmdOption_Click(int index)
{
    if (index != 0) {
        reject();
        return;
    }
    const int year = WorkstationToday().year();
    ReportDates.ReportYear = QString::number(year);
    // A combo box without a selection has index -1, which QuarterValues would take for the 4th
    // quarter through its default case; max turns it into 0, the 1st.
    const QStringList quarter = QuarterValues(std::max(0, cboQuarter->currentIndex()), year);
    const QString admissionNum = txtRequestEntry->text();
    accept();
    // Eight values in fixed order: for the 2nd quarter of 2024 the admission is followed by
    // 04/01/2024, 04/30/2024 and so on up to 06/30/2024 and the name.
    QVariantList values{admissionNum};
    for (const QString& v : quarter)
        values << v;
    if (!Open_Report(App_Path() + QStringLiteral("\\HemoPrint_Quarterly.rpt"), values))
        return;
    Show_Report(false, QStringLiteral("Patient's Quarterly Report"), false);
}
