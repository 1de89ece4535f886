/*
 * Shows the charges posted under a patient's earlier registration and lets the user print a line's
 * slip again or cancel the line. A search runs the installed picker, which writes the header
 * labels; the list is then loaded for the numbers in them, or cleared when one is empty. Those
 * labels are the state later steps read, and m_shown keeps what they do not show: type, age, sex
 * and account name. Re-print and cancel both act on the list's current row. The picker must be
 * installed before the first search, which otherwise ends the program.
 */
#include "charging/frmInquireCharges.h"

#include "charging/ChargeCancel.h"
#include "charging/ChargeEntry.h"
#include "charging/PostedCharges.h"

#include "base/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/DateText.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "shared/modReport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Serves both as the grid's drawn width and as the width Load_PostedCharges is given, so the two
// cannot drift apart. It leaves 120 on each side of the list frame: 120 + 11085 + 120 = 11325.
constexpr int kGridWidth = 11085;
const QString kAssessmentSlip = QStringLiteral("/Assessment_Slip.RPT");
const QString kChargeSlip = QStringLiteral("/Charge_Slip_Discount.RPT");
} // namespace

frmInquireCharges::frmInquireCharges()
{
    setObjectName(QStringLiteral("frmInquireCharges"));
    setWindowTitle(QStringLiteral("Inquiry of Charges"));
    // Drawn at this size; a larger frame (maximised with the other windows) gives the list the room.
    resize(twips(11565), twips(5640));
    // The drawn size is also the smallest, so the window can grow but never cut off its controls.
    setMinimumSize(size());
    ControlBuilder b(this);

    fraName = b.groupBox(QStringLiteral("fraName"), QStringLiteral("Patient Name"), 120, 60, 6600, 1500);
    fraHospital = b.groupBox(QStringLiteral("fraHospital"), QStringLiteral("Hospital Information"), 6840, 60, 4605, 1500);

    // The fixed captions, then the values, each a sunken label; the registration's numbers stand
    // in the hospital frame.
    const QStringList captions{QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                               QStringLiteral("Room No."), QStringLiteral("Station"), QStringLiteral("Acct. No.")};
    // Six captions and nine values. The loop below indexes captionRects directly up to
    // NameLabel::LastName and valueRects from there on, so a label added to NameLabel needs its
    // rectangle at the matching place. LastName itself takes valueRects[0], at 1260, beside its
    // caption at 120.
    const QRect captionRects[6] = {{120, 300, 1100, 285}, {120, 660, 1100, 285}, {120, 1020, 1100, 285},
                                   {3840, 300, 900, 285}, {3840, 660, 900, 285}, {3840, 1020, 900, 285}};
    const QRect valueRects[9] = {{1260, 270, 2460, 315}, {1260, 630, 2460, 315}, {1260, 990, 2460, 315},
                                 {4800, 270, 1680, 315}, {4800, 630, 1680, 315}, {4800, 990, 1680, 315},
                                 {1500, 270, 2940, 315}, {1500, 630, 2940, 315}, {1500, 990, 2940, 315}};
    for (int i = 0; i < NameLabel::Count; ++i) {
        const bool value = i >= NameLabel::LastName;
        const QRect& at = value ? valueRects[i - NameLabel::LastName] : captionRects[i];
        // Labels from HospNum on go into the hospital frame, and their rectangles are measured
        // within it. Their captions are not part of the array; they are added after the loop.
        QLabel* l = b.on(i < NameLabel::HospNum ? fraName : fraHospital)
                        .label(ControlBuilder::arrayName(QStringLiteral("lblName"), i), value ? QString() : captions[i],
                               at.x(), at.y(), at.width(), at.height());
        if (value) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
        }
        // Pushed in index order, which is what lets the other methods use lblName[NameLabel::...].
        lblName.push_back(l);
    }
    ControlBuilder hospital = b.on(fraHospital);
    hospital.label({}, QStringLiteral("Hospital No."), 120, 300, 1320, 285);
    hospital.label({}, QStringLiteral("Admission No."), 120, 660, 1320, 285);
    hospital.label({}, QStringLiteral("Hemo Number"), 120, 1020, 1320, 285);

    b.label({}, QStringLiteral("Date Registered"), 240, 1680, 1320, 285);
    b.label({}, QStringLiteral("Registered Time"), 3360, 1680, 1320, 285);
    // Index 0 shows the date and index 1 the time; only the format, the description and the
    // position differ.
    for (int i = 0; i < 2; ++i) {
        DatePicker* d = dateBox(b, ControlBuilder::arrayName(QStringLiteral("dtpChargeDate"), i),
                                i == 0 ? DateText::kShortDateFormat : DateText::kTimeFormat,
                                i == 0 ? QStringLiteral("the date registered") : QStringLiteral("the time registered"),
                                i == 0 ? 1560 : 4680, 1650, 1560, 315);
        // Written by the previous patients list, never typed.
        setShowOnly(d);
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
        dtpChargeDate.push_back(d);
    }
    b.label({}, QStringLiteral("Patient Classification"), 6840, 1680, 1800, 285);
    // Shown but not open to the user. Reprint_Charges reads index 0 to choose the class printed on
    // the slip, so "Pay" has to stay first.
    optType = {b.option(ControlBuilder::arrayName(QStringLiteral("optType"), 0), QStringLiteral("Pay"), 8700, 1665, 1000, 285),
               b.option(ControlBuilder::arrayName(QStringLiteral("optType"), 1), QStringLiteral("Service"), 9780, 1665, 1200, 285)};
    for (QRadioButton* o : optType)
        o->setEnabled(false);

    fraList = b.groupBox(QStringLiteral("fraList"), QStringLiteral("List of Charges Entered"), 120, 2040, 11325, 2880);
    ControlBuilder list = b.on(fraList);
    mshflexList = list.add<MSHFlexGrid>(QStringLiteral("mshflexList"), 120, 240, kGridWidth, 2520);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    // Lies over the grid inside the list frame and stays hidden until Get_Charges finds no lines
    // and raises it above the grid.
    txtMessage = list.textBox(QStringLiteral("txtMessage"), 2400, 1200, 6600, 480);
    txtMessage->setText(QStringLiteral("No Charges Entered........"));
    setShowOnly(txtMessage);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(formFont(14.25, true));
    txtMessage->hide();

    // The positions are the indexes cmdOption_Click tests: 0 searches, 1 prints again, 2 closes
    // the window.
    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {{QStringLiteral("Search Hemo Patient"), 120, 5040, 2280, 450},
                                                            {QStringLiteral("Re-print Charges"), 4920, 5040, 2280, 450},
                                                            {QStringLiteral("Exit"), 9165, 5040, 2280, 450}});
    onArrayClicked(cmdOption, this, [this](int index) {
        runGuarded(QStringLiteral("frmInquireCharges_cmdOption"), [this, index] { cmdOption_Click(index); });
    });
    // Not part of the array, though drawn between its first two buttons: 120 + 2280 + 120 = 2520.
    cmdCancel = b.button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel/Revoke Charges"), 2520, 5040, 2280, 450);
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { runGuarded(QStringLiteral("frmInquireCharges_cmdCancel"), [this] { cmdCancel_Click(); }); });
    connect(mshflexList, &MSHFlexGrid::Click, this, [this] {
        cmdOption[1]->setEnabled(true);
        cmdCancel->setEnabled(true);
    });
    // Re-print and cancel act on a clicked line.
    cmdOption[1]->setEnabled(false);
    cmdCancel->setEnabled(false);

    // The frame and its grid follow all four edges and so take up any extra room, while the
    // buttons keep their distance from the bottom.
    followEdges(fraList, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    followEdges(mshflexList, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    for (QPushButton* button : {cmdOption[0], cmdOption[1], cmdOption[2], cmdCancel})
        followEdges(button, Qt::BottomEdge);
}

void frmInquireCharges::cmdOption_Click(int index)
{
    if (index == 0)
        Search_HemoPatient();
    else if (index == 1)
        Reprint_Charges();
    else if (index == 2)
        Unload();
}

// Trimmed, so a label holding only blanks counts as empty in the tests of Search_HemoPatient.
QString frmInquireCharges::header(int label) const { return lblName[size_t(label)]->text().trimmed(); }

namespace {

// A static inside the function is built on first use, so the picker can be installed at any point
// of the start-up. It is returned by reference because the setter assigns through it, and it is
// empty until then.
frmInquireCharges::PreviousPatientPicker& previousPatientPicker()
{
    static frmInquireCharges::PreviousPatientPicker pick;
    return pick;
}

} // namespace

// One picker serves every window of this class; a later call replaces the earlier one.
void frmInquireCharges::setPreviousPatientPicker(PreviousPatientPicker pick) { previousPatientPicker() = std::move(pick); }

void frmInquireCharges::Search_HemoPatient()
{
    // Only past registrations: up to the day before the server's date.
    const QDate dayBefore = ServerNow().date().addDays(-1);
    if (!previousPatientPicker())
        qFatal("The previous patients list was not installed (installPreviousPatientPicker)");
    // m_shown is taken over only after a completed pick, since CurrentPatient then describes the
    // patient in the header.
    if (previousPatientPicker()(this, dayBefore)) {
        m_shown = {CurrentPatient.CurrentPatientType, CurrentPatient.CurrentAge, CurrentPatient.CurrentSex,
                   CurrentPatient.CurrentAccountName};
    }
    // Tested whatever the picker returned, because it can change the labels even when it is left
    // without a choice. If they still hold both numbers, the same patient's list is simply loaded
    // again.
    if (!header(NameLabel::AdmissionNum).isEmpty() && !header(NameLabel::HospNum).isEmpty())
        Get_Charges();
    else
        Clear_Charges();
}

void frmInquireCharges::Clear_Charges()
{
    // A row clicked and left in the picker emptied the header: no line listed may be taken for
    // the patient whose names it shows.
    m_shown = {};
    mshflexList->Clear();
    // Leaves the heading and one blank line.
    mshflexList->setRows(2);
    // The disabled grid is what cmdCancel_Click and Reprint_Charges test first, so neither acts on
    // the blank line.
    mshflexList->setEnabled(false);
    cmdOption[1]->setEnabled(false);
    cmdCancel->setEnabled(false);
    emit chargesListed();
}

void frmInquireCharges::Get_Charges()
{
    MSHFlexGrid* g = mshflexList;
    // When the load fails neither branch below runs, so the message and the buttons stay as they
    // were; the signal is sent all the same.
    const bool loaded = runGuarded({}, [&] {
        Load_PostedCharges(*g, kGridWidth, lblName[NameLabel::HospNum]->text().trimmed(),
                           lblName[NameLabel::AdmissionNum]->text().trimmed());
    });
    // One row is only the heading. The blank second row gives the grid a body under the message,
    // and disabling it keeps that row from being taken for a charge.
    if (loaded && g->Rows() <= 1) {
        g->setRows(2);
        txtMessage->show();
        txtMessage->raise();
        g->setEnabled(false);
        // Nothing to print again; another patient can always be searched.
        cmdOption[1]->hide();
    } else if (loaded) {
        txtMessage->hide();
        g->setEnabled(true);
        // Puts the current row on the first charge without a click, so this alone does not enable
        // the re-print and cancel buttons.
        g->setRow(1);
        cmdOption[1]->show();
    }
    emit chargesListed();
}

// Takes one of two ways after the paid test: an assessment line is revoked, any other line is
// cancelled with its reversals after the user's Yes. Both end by loading the list again; a refusal
// or a database error leaves the list as it stands.
void frmInquireCharges::cmdCancel_Click()
{
    MSHFlexGrid& g = *mshflexList;
    if (!g.isEnabled() || g.Row() < 1 || g.TextMatrix(g.Row(), PostedChargeRow::SlipNum).isEmpty())
        return;
    const PostedLine line = PostedLine::at(g, g.Row());
    const QString hospNum = header(NameLabel::HospNum);
    const QString admissionNum = header(NameLabel::AdmissionNum);
    // Any text in the paid column refuses. The test stands before the kind is looked at, so it
    // covers assessment lines and posted charges alike.
    if (!line.paid.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Can't revoke/cancel charges that is already been PAID!"), vbInformation,
               QStringLiteral("MESSAGE"));
        cmdCancel->setEnabled(false);
        return;
    }
    if (line.kind.trimmed() == QLatin1String("A")) {
        // The same refusals as the cash assessment window's, read afresh from the database.
        std::optional<AssessmentState> refused;
        try {
            // Comes back empty when nothing stood against the revoke. Otherwise it holds the state
            // found, and Refuse_Revoke decides whether that state stops the user here, before the
            // success message.
            refused = Revoke_AssessmentLine(admissionNum, line.lineKey, RevokeCheck::Refusals);
        } catch (const DbError& e) {
            Report_NotCancelled(e);
            return;
        }
        if (refused && Refuse_Revoke(*refused))
            return;
        MsgBox(QStringLiteral("Charge(s) successfully revoked/cancelled!"), vbInformation, QStringLiteral("MESSAGE"));
        Get_Charges();
        cmdCancel->setEnabled(false);
        return;
    }
    if (Refuse_SpentLine(admissionNum, line) || !Confirm_Cancel())
        return;
    // The registered room is handed over twice, as the patient's room and as the place of the
    // cancellation; the Post Charges window tells these two apart.
    const QString room = header(NameLabel::RoomNo);
    bool cancelled = false;
    try {
        cancelled = Cancel_PostedLine(line, {hospNum, admissionNum, m_shown.type, room, room, true});
    } catch (const DbError& e) {
        Report_NotCancelled(e);
        return;
    }
    // A line another workstation took back in the meantime is refused, and the list shows what stands.
    if (!cancelled)
        Report_SpentLine();
    Get_Charges();
    // The reload has moved the current row to the first charge, so the button is disabled again: a
    // second press would otherwise act on a line the user never clicked.
    cmdCancel->setEnabled(false);
}

// The slip printed again says the age the patient was on the slip's own day, from his stored
// birth date; without one, the age registered.
QString frmInquireCharges::ageOnSlipDay(const QString& hospNum, const QDateTime& posted) const
{
    // The values are bound in the order of the question marks: the slip's day, the registered age
    // to fall back on, then the hospital number.
    static const QString kAgeOnSql = QStringLiteral(R"sql(
SELECT AGEON(BirthDate, ?, ?) AS Age FROM PATIENT_DATA..tbMaster WHERE HospNum = ?)sql");
    // Without a readable posting date there is no day to reckon from, so the database is not
    // asked. A patient missing from the master table gets the registered age too, by the test on
    // eof below.
    if (!posted.isValid())
        return m_shown.age;
    Recordset rs = Db().OpenRecordset(kAgeOnSql, {posted.toString(DateText::kStorageFormat), m_shown.age, hospNum});
    return rs.eof() ? m_shown.age : rs.text("Age");
}

void frmInquireCharges::Reprint_Charges()
{
    MSHFlexGrid& g = *mshflexList;
    if (!g.isEnabled() || g.Row() < 1 || g.TextMatrix(g.Row(), PostedChargeRow::SlipNum).trimmed().isEmpty())
        return;
    const PostedLine line = PostedLine::at(g, g.Row());
    const QString slip = line.slip.trimmed();
    // Parsed once from the list's text; both slips take their date from it, so they show when the
    // line was posted rather than today.
    const QDateTime posted = DateText::parse(g.TextMatrix(g.Row(), PostedChargeRow::PostedAt).trimmed());
    const QString hospNum = header(NameLabel::HospNum);
    const QString admissionNum = header(NameLabel::AdmissionNum);
    // This program's own assessments take their numbers from the charge slips' series, so the
    // line's kind tells them apart as well as the first letter of the older numbers does.
    if (line.kind.trimmed() == QLatin1String("A") || slip.startsWith(u'O') || slip.startsWith(u'A')) {
        // Prepares the slip's lines, so it has to run before the report is opened.
        Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_PrintAssessment"), {slip});
        const QString name = header(NameLabel::LastName) + QStringLiteral(", ") + header(NameLabel::FirstName) +
                             QStringLiteral(" ") + header(NameLabel::MiddleName);
        // Nine values in the report's own order, with the date and the time of the assessment
        // passed separately.
        if (Open_Report(App_Path() + kAssessmentSlip,
                        {slip, DateText::shortDate(posted.date()), name, admissionNum, hospNum, header(NameLabel::RoomNo),
                         posted.time().toString(DateText::kTimeFormat), header(NameLabel::AccountNo),
                         header(NameLabel::Station)}))
            Show_Report(false, QStringLiteral("RE-Print Assessment Slip"), false);
        return;
    }
    // The name and total of the discount come from the slip's saved lines, not from the row
    // clicked, so the slip reads the same whichever of its lines was chosen.
    const SlipDiscount discount = Read_SlipDiscount(hospNum, admissionNum, slip);
    const QString age = ageOnSlipDay(hospNum, posted);
    Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_ReprintChargeSlip"), {slip});
    const QString name = header(NameLabel::LastName) + QStringLiteral(" ,") + header(NameLabel::FirstName) +
                         QStringLiteral(" ") + header(NameLabel::MiddleName);
    // Anything not marked "Pay" prints as a service patient, including a registration with neither
    // option set.
    const QString classText = optType[0]->isChecked() ? QStringLiteral("PAY PATIENT") : QStringLiteral("SERVICE PATIENT");
    // The same report file as the discount slip of the Post Charges window, so these fifteen
    // values must keep the order used there.
    if (Open_Report(App_Path() + kChargeSlip,
                    {slip, DateText::serverDateText(posted), name, admissionNum, hospNum, header(NameLabel::RoomNo),
                     age, m_shown.sex, classText, discount.name, QVariant::fromValue(discount.total),
                     QStringLiteral("Doctor"), m_shown.accountName,
                     g.TextMatrix(g.Row(), PostedChargeRow::PostedBy).trimmed(),
                     Get_OldHospNum(hospNum)}))
        Show_Report(false, QStringLiteral("RE-Print ChargeSlip"), false);
}
