#include "treatment/TreatmentSheetArea.h"

#include "base/DateText.h"
#include "base/NumberText.h"
#include "common/DataList.h"
#include "common/EntryKeys.h"
#include "common/RecordWindow.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "treatment/TreatmentProcedures.h"

#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>

namespace {

// A picker's blue ground round its grid, drawn by the panel itself: a style sheet on the panel put
// the grid and its headers under the style sheet engine, a cost every record's opening paid for two
// pickers it does not show.
class PickerPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x00, 0x00, 0xFF)); }
};

const QString kOtherInfo = QStringLiteral("HEMODIALYSIS..sp_Hemo_Other_Info");
const QString kSaveTreatment = QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_Treatment");
const QString kSaveOtherData = QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_OtherData");

const QString kDialyzerList = QStringLiteral(
    R"sql(Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer Order by Description)sql");
const QString kNurseList = QStringLiteral(
    R"sql(Select EmployeeID AS Code, isnull(Lastname,'') || ' ,' || isnull(Firstname,'') || ' ' || isnull(Middlename,'') AS Name
          from Password..tbPasswordMain Where OriginalDepartment = '16' Order by Name COLLATE NOCASE)sql");

// The treatment procedure's columns, read by position: Pre1..Pre13, then Post1..Post13.
constexpr int kTreatmentColumns = 26;
constexpr int kRows = 13;        // per side: seven assessments, six weight-table values
constexpr int kAssessments = 7;

// The box a treatment column fills (and the save sends in the same order): the assessments row by
// row, then the "This Treatment" boxes row by row; `post` picks the side.
struct SheetBox
{
    bool assessment;
    int index;
};
SheetBox boxOfColumn(int column)
{
    const bool post = column >= kRows;
    const int row = column % kRows;
    if (row < kAssessments)
        return {true, row * 2 + (post ? 1 : 0)};
    return {false, 12 + (row - kAssessments) * 2 + (post ? 1 : 0)};
}

// The weight-table values the save sends as numbers: pre and post weight, gain and removed, UF.
bool isNumberValue(int column) { return column % kRows >= kAssessments && column % kRows < kAssessments + 3; }

// What a refusal calls each "This Treatment" box stored as a number (boxes 12 to 17).
const char* const kNumberBoxNames[6] = {"the pre-dialysis weight", "the post-dialysis weight", "the weight gain",
                                        "the weight removed",      "the UF goal",              "the UF achieved"};

// The last treatment's figures, from the consultations' first row: pre then post of each row.
const char* const kLastTreatmentFields[12] = {"PreWeight", "PostWeight", "PreWtGain", "PostWtGain",
                                              "PreUF",     "PostUF",     "PreBP1",    "PostBP1",
                                              "PreBP2",    "PostBP2",    "PreTerm",   "PostTerm"};

// What a box asking about a field of the treatment row calls it (pre, then post).
const char* const kTreatmentFieldNames[kTreatmentColumns] = {
    "pre-dialysis complaints",  "pre-dialysis mental status", "pre-dialysis heart",  "pre-dialysis lungs",
    "pre-dialysis edema",       "pre-dialysis access",        "pre-dialysis others", "pre-dialysis weight",
    "weight gain",              "UF goal",                    "pre-dialysis BP sitting",
    "pre-dialysis BP standing", "pre-dialysis term",
    "post-dialysis complaints", "post-dialysis mental status", "post-dialysis heart", "post-dialysis lungs",
    "post-dialysis edema",      "post-dialysis access",        "post-dialysis others", "post-dialysis weight",
    "weight removed",           "UF achieved",                 "post-dialysis BP sitting",
    "post-dialysis BP standing", "post-dialysis term"};
// The other data's columns in the order its save sends them (after the hemo and admission numbers)
// and the load reads them back, and what a box asking about a field calls it.
const std::pair<const char*, const char*> kOtherColumns[] = {
    {"AccessID", "access side"},     {"AccessType", "access type"},    {"DialyzerId", "dialyzer"},
    {"DialyzerStatus", "dialyzer status"}, {"DialyzerCount", "re-use number"}, {"RT", "Residual Test"},
    // Box order, as the load shows them: DI in "Negative", Negative in "Dialyzer ID".
    {"DI", "Negative"},              {"Negative", "Dialyzer ID"},      {"Correct", "Correct"},
    {"Heparin1", "heparin initial"}, {"Heparin2", "heparin hourly"},   {"LMWH", "LMWH"},
    {"NSS", "NSS flushing"},         {"NurseID", "nurse"},             {"DoctorID", "doctor"},
    {"Bath", "bath"},                {"DialysateID", "dialysate"},     {"BF", "blood flow"},
    {"Duration", "duration"},        {"SC", "safety check"},           {"MW", "mid-week VDP"},
    {"Hct", "Hct"},                  {"HctDate", "Hct date"},          {"KTV", "KT/V"},
    {"KTVDate", "KT/V date"},        {"HepaB", "Hepa B"},              {"HepaC", "Hepa C"}};
constexpr int kOtherColumnCount = int(std::size(kOtherColumns));

// A weight-table figure as the three sides of a save compare it: "65.50" typed is the 65.5 stored.
QString figureText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty() ? QString::number(value, 'g', 15) : text;
}

// The first row of the treatment procedure as texts, column by column; none without a row.
std::optional<QStringList> treatmentTexts(Recordset& rs)
{
    if (rs.eof())
        return std::nullopt;
    QStringList row;
    for (int column = 0; column < kTreatmentColumns; ++column)
        row << rs.text(column);
    return row;
}

// A stored field sent back in the form its side sent it: a figure or a flag as a number (an empty
// one as none), a text as its text.
QVariant asSentLike(const QVariant& mine, const QString& stored)
{
    switch (mine.typeId()) {
    case QMetaType::Int:
        return stored.trimmed().isEmpty() ? QVariant() : QVariant(stored.trimmed().toInt());
    case QMetaType::Double:
        return stored.trimmed().isEmpty() ? QVariant() : QVariant(stored.trimmed().toDouble());
    default:
        return stored;
    }
}

// Selects the button of a two-button group: the first for 0, the second for any other value. A
// NULL column counts as 0, so a stored row without the value still shows a defined choice.
void selectTwoWay(const std::vector<QRadioButton*>& group, const QVariant& value)
{
    const bool first = value.isNull() || value.toString().trimmed() == QStringLiteral("0");
    group[first ? 0 : 1]->setChecked(true);
}

// Selects the button of a code "0".."n-1"; another code keeps the group as it is.
void selectCoded(const std::vector<QRadioButton*>& group, const QVariant& value)
{
    bool ok = false;
    const int index = value.toString().trimmed().toInt(&ok);
    if (ok && !value.toString().trimmed().isEmpty() && index >= 0 && index < int(group.size())
        && value.toString().trimmed() == QString::number(index))
        group[size_t(index)]->setChecked(true);
}

int selectedIndex(const std::vector<QRadioButton*>& group)
{
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return int(i);
    return -1;
}

// A laboratory date as stored: a null shows as an empty box, and an empty box is sent as no date.
void setPickerDate(DatePicker* picker, const QString& mdy)
{
    picker->setShownDate(QDate::fromString(mdy, DateText::kShortDateFormat));
}

QString pickerText(const DatePicker* picker)
{
    return picker->isBlank() ? QString() : DateText::shortDate(picker->date());
}

}  // namespace

TreatmentSheetArea::TreatmentSheetArea(RecordWindow& window)
    : RecordArea(window, QStringLiteral("Treatment Procedure"), Selection::Loads)
{
    ControlBuilder b = controls();
    buildAssessments(b);
    buildOtherData(b);
    buildPickers(b);

    cmdAssess = controls().buttonArray(QStringLiteral("cmdAssess"),
                                       std::vector<ControlBuilder::Placed>{{QStringLiteral("Edit "), 11835, 6000, 975, 375},
                                                                           {QStringLiteral("Save"), 12870, 6000, 975, 375},
                                                                           {QStringLiteral("Exit"), 13905, 6000, 975, 375},
                                                                           {QStringLiteral("Refresh"), 10800, 6000, 975, 375}});
    cmdAssess[1]->setEnabled(false);
    exitThroughWindow(cmdAssess[2]);
    onArrayClicked(cmdAssess, this, [this](int index) { cmdAssess_Click(index); });
    onArrayClicked(optDialyzer, this, [this](int index) { optDialyzer_Click(index); });
    connect(cmdDialyzer, &QPushButton::clicked, this, [this] { Picture6->setVisible(true); Picture6->raise(); });
    connect(cmdNurse, &QPushButton::clicked, this, [this] { Picture7->setVisible(true); Picture7->raise(); });
    // A click in a picker takes its row and closes it: the arrows only move through it.
    mshflexDialyzer->setKeyClicks(MSHFlexGrid::ClickOnEnterOnly);
    mshflexNurse->setKeyClicks(MSHFlexGrid::ClickOnEnterOnly);
    connect(mshflexDialyzer, &MSHFlexGrid::Click, this, [this] { mshflexDialyzer_Click(); });
    connect(mshflexNurse, &MSHFlexGrid::Click, this, [this] { mshflexNurse_Click(); });
    connect(cmdDoctor, &QPushButton::clicked, this, guarded(QString(), [this] { cmdDoctor_Click(); }));

    // The number boxes take digits, ".", "/" and Backspace only.
    std::vector<QWidget*> numberBoxes = {txtBF, txtDuration, txtHct, txtKTV, txtHeparin[0], txtHeparin[1], txtDialyzer[2]};
    for (int i = 12; i <= 17; ++i)
        numberBoxes.push_back(txtTreatment[size_t(i)]);
    new EntryKeys(numberBoxes, [](int, int& keyAscii) {
        if (!EntryKeys::isNumberKey(keyAscii))
            keyAscii = 0;
    }, this);

    enableOtherData(false);
    setTabOrder();
}

// Tab walks the sheet as it is drawn: the left half (the assessments row by row, the dry weight
// above the table, the table row by row), then the right half row by row, left to right, each
// laboratory value followed by its date, a picker's list after its button; then the buttons.
void TreatmentSheetArea::setTabOrder()
{
    std::vector<QWidget*> order(txtAssessent.begin(), txtAssessent.end());
    order.push_back(txtTreatment[24]);
    for (int r = 0; r < 6; ++r)
        for (int index : {r * 2, r * 2 + 1, 12 + r * 2, 13 + r * 2})
            order.push_back(txtTreatment[size_t(index)]);
    auto add = [&order](const auto& controls) { order.insert(order.end(), controls.begin(), controls.end()); };
    add(optAccess);
    add(optHepaB);
    add(optAccessType);
    add(optHepaC);
    order.insert(order.end(), {txtDialyzer[0], cmdDialyzer, mshflexDialyzer});
    add(optDialyzer);
    order.push_back(txtDialyzer[2]);
    add(chkAccess);
    order.insert(order.end(), {txtHeparin[0], txtHeparin[1], txtLMWH, txtNSS, txtNurse[0], cmdNurse, mshflexNurse,
                               txtDoctor[0], cmdDoctor});
    add(optBath);
    add(optDialysate);
    order.insert(order.end(), {txtBF, txtDuration, txtSafety, txtMid, txtHct, dtpBath[0], txtKTV, dtpBath[1],
                               cmdAssess[3], cmdAssess[0], cmdAssess[1], cmdAssess[2]});
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool TreatmentSheetArea::entryOpen() const { return cmdAssess[1]->isEnabled(); }

void TreatmentSheetArea::buildAssessments(ControlBuilder& b)
{
    b.label(QString(), QStringLiteral("ASSESSMENTS"), 120, 60, 2000, 240)->setFont(formFont(9, true));
    b.label(QString(), QStringLiteral("PREDIALYSIS"), 1500, 300, 2900, 240)->setAlignment(Qt::AlignCenter);
    b.label(QString(), QStringLiteral("POSTDIALYSIS"), 4440, 300, 2900, 240)->setAlignment(Qt::AlignCenter);
    const QStringList rows = {QStringLiteral("Complaint/s :"), QStringLiteral("Mental Status :"), QStringLiteral("Heart :"),
                              QStringLiteral("Lungs :"),       QStringLiteral("Edema :"),         QStringLiteral("Access :"),
                              QStringLiteral("Others :")};
    for (int r = 0; r < kAssessments; ++r) {
        const int top = 540 + r * 450;
        b.label(QString(), rows[r], 120, top, 1380, 420);
        for (int side = 0; side < 2; ++side) {
            QPlainTextEdit* box = b.memo(ControlBuilder::arrayName(QStringLiteral("txtAssessent"), r * 2 + side),
                                         1500 + side * 2940, top, 2900, 420);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            setLocked(box, true);
            txtAssessent.push_back(box);
        }
    }

    b.label(QString(), QStringLiteral("Dry Weight (kg.)"), 120, 3780, 1380, 300);
    b.label(QString(), QStringLiteral("Last Treatment"), 2500, 3780, 2350, 240)->setAlignment(Qt::AlignCenter);
    b.label(QString(), QStringLiteral("This Treatment"), 5000, 3780, 2350, 240)->setAlignment(Qt::AlignCenter);
    b.label(QString(), QStringLiteral("    Pre                Post"), 2500, 4020, 2350, 240);
    b.label(QString(), QStringLiteral("    Pre                Post"), 5000, 4020, 2350, 240);
    const QStringList captions = {QStringLiteral(" Weight"),  QStringLiteral(" Wt. gain/removed"),
                                  QStringLiteral("UF goal/achieved"), QStringLiteral("BP: sitting"),
                                  QStringLiteral("      standing"),   QStringLiteral("Term")};
    txtTreatment.resize(25, nullptr);
    for (int r = 0; r < 6; ++r) {
        const int top = 4290 + r * 330;
        // The captions reach to the table's first column.
        b.label(QString(), captions[r], 120, top, 2300, 300);
        for (int col = 0; col < 4; ++col) {
            // Columns: last pre, last post, this pre, this post.
            const int index = (col < 2 ? 0 : 12) + r * 2 + (col % 2);
            txtTreatment[size_t(index)] = b.textBox(ControlBuilder::arrayName(QStringLiteral("txtTreatment"), index),
                                                    (col < 2 ? 2500 : 5000) + (col % 2) * 1200, top, 1150, 300);
            // The last treatment's figures are read here, never typed; this treatment's open with Edit.
            if (col < 2)
                setShowOnly(txtTreatment[size_t(index)]);
            else
                txtTreatment[size_t(index)]->setReadOnly(true);
        }
    }
    txtTreatment[24] = b.textBox(QStringLiteral("txtTreatment(24)"), 1500, 4020, 900, 300);
}

void TreatmentSheetArea::buildOtherData(ControlBuilder& b)
{
    const int left = 7500;
    auto panel = [&](const QString& name, int x, int top, int width, int height) {
        QFrame* frame = b.frame(name, x, top, width, height);
        frame->setFrameShape(QFrame::NoFrame);
        return frame;
    };

    b.label(QString(), QStringLiteral("Access :"), left, 90, 900, 270);
    Picture1 = panel(QStringLiteral("Picture1"), left + 900, 60, 1800, 300);
    optAccess = b.on(Picture1).optionArray(QStringLiteral("optAccess"), {QStringLiteral("Right"), QStringLiteral("Left")},
                                           0, 0, 850, 270, 900);
    Picture2 = panel(QStringLiteral("Picture2"), left, 390, 5000, 300);
    // "GRAFT" takes the room its caption needs; JC and SC close up behind it.
    optAccessType = b.on(Picture2).optionArray(QStringLiteral("optAccessType"),
                                               {QStringLiteral("AVF"), QStringLiteral("AVS"), QStringLiteral("FC"),
                                                QStringLiteral("GRAFT"), QStringLiteral("JC"), QStringLiteral("SC")},
                                               0, 0, 780, 270, 820);
    optAccessType[3]->resize(twips(960), optAccessType[3]->height());
    optAccessType[4]->move(twips(3440), optAccessType[4]->y());
    optAccessType[5]->move(twips(4220), optAccessType[5]->y());
    Picture8 = panel(QStringLiteral("Picture8"), 12700, 60, 2200, 300);
    b.on(Picture8).label(QString(), QStringLiteral("Hepa B"), 0, 15, 700, 270);
    optHepaB = b.on(Picture8).optionArray(QStringLiteral("optHepaB"), {QStringLiteral("-"), QStringLiteral("+")}, 750, 0,
                                          600, 270, 650);
    Picture9 = panel(QStringLiteral("Picture9"), 12700, 390, 2200, 300);
    b.on(Picture9).label(QString(), QStringLiteral("Hepa C"), 0, 15, 700, 270);
    optHepaC = b.on(Picture9).optionArray(QStringLiteral("optHepaC"), {QStringLiteral("-"), QStringLiteral("+")}, 750, 0,
                                          600, 270, 650);

    b.label(QString(), QStringLiteral("Dialyzer Type :"), left, 750, 1300, 270);
    txtDialyzer = {b.textBox(QStringLiteral("txtDialyzer(0)"), left + 1300, 720, 2400, 300),
                   b.textBox(QStringLiteral("txtDialyzer(1)"), left + 3700, 720, 600, 300), nullptr};
    txtDialyzer[1]->setVisible(false);
    cmdDialyzer = b.button(QStringLiteral("cmdDialyzer"), QStringLiteral("..."), left + 3720, 720, 330, 300);
    Picture3 = panel(QStringLiteral("Picture3"), left + 4200, 720, 3200, 300);
    optDialyzer = {b.on(Picture3).option(QStringLiteral("optDialyzer(0)"), QStringLiteral("New"), 0, 0, 700, 270),
                   b.on(Picture3).option(QStringLiteral("optDialyzer(1)"), QStringLiteral("Re-use   No."), 750, 0, 1300, 270)};
    txtDialyzer[2] = b.on(Picture3).textBox(QStringLiteral("txtDialyzer(2)"), 2050, 0, 700, 300);
    txtDialyzer[2]->setEnabled(false);

    chkAccess = {b.checkBox(QStringLiteral("chkAccess(0)"), QStringLiteral("Residual Test"), left, 1080, 1800, 270),
                 b.checkBox(QStringLiteral("chkAccess(1)"), QStringLiteral("Negative"), left + 1900, 1080, 1800, 270),
                 b.checkBox(QStringLiteral("chkAccess(2)"), QStringLiteral("Dialyzer ID"), left, 1380, 1800, 270),
                 b.checkBox(QStringLiteral("chkAccess(3)"), QStringLiteral("Correct"), left + 1900, 1380, 1800, 270)};

    QLabel* heparinInitial =
        b.label(QString(), QStringLiteral("Heparin:  Initial                       units"), left, 1710, 3700, 270);
    QLabel* heparinHourly = b.label(QString(), QStringLiteral("Hourly                     units"), left + 3800, 1710, 2600, 270);
    txtHeparin = {b.textBox(QStringLiteral("txtHeparin(0)"), left + 1500, 1680, 1000, 300),
                  b.textBox(QStringLiteral("txtHeparin(1)"), left + 4500, 1680, 1000, 300)};
    b.label(QString(), QStringLiteral("LMWH"), left, 2040, 700, 270);
    txtLMWH = b.textBox(QStringLiteral("txtLMWH"), left + 800, 2010, 1800, 300);
    b.label(QString(), QStringLiteral("NSS flushing"), left + 2800, 2040, 1100, 270);
    txtNSS = b.textBox(QStringLiteral("txtNSS"), left + 3900, 2010, 1800, 300);

    b.label(QString(), QStringLiteral("Nurse"), left, 2370, 700, 270);
    txtNurse = {b.textBox(QStringLiteral("txtNurse(0)"), left + 800, 2340, 3200, 300),
                b.textBox(QStringLiteral("txtNurse(1)"), left + 4000, 2340, 600, 300)};
    txtNurse[1]->setVisible(false);
    cmdNurse = b.button(QStringLiteral("cmdNurse"), QStringLiteral("..."), left + 4020, 2340, 330, 300);
    b.label(QString(), QStringLiteral("Doctor"), left, 2700, 700, 270);
    txtDoctor = {b.textBox(QStringLiteral("txtDoctor(0)"), left + 800, 2670, 3200, 300),
                 b.textBox(QStringLiteral("txtDoctor(1)"), left + 4000, 2670, 600, 300)};
    txtDoctor[1]->setVisible(false);
    cmdDoctor = b.button(QStringLiteral("cmdDoctor"), QStringLiteral("..."), left + 4020, 2670, 330, 300);

    b.label(QString(), QStringLiteral("Bath :"), left, 3030, 900, 270);
    Picture4 = panel(QStringLiteral("Picture4"), left + 900, 3000, 2400, 300);
    optBath = b.on(Picture4).optionArray(QStringLiteral("optBath"), {QStringLiteral("Acetate"), QStringLiteral("Bicarb")},
                                         0, 0, 1100, 270, 1150);
    b.label(QString(), QStringLiteral("Dialysate :"), left, 3360, 900, 270);
    Picture5 = panel(QStringLiteral("Picture5"), left + 900, 3330, 5400, 300);
    optDialysate = b.on(Picture5).optionArray(QStringLiteral("optDialysate"),
                                              {QStringLiteral("Na"), QStringLiteral("K"), QStringLiteral("Glucose"),
                                               QStringLiteral("Ca"), QStringLiteral("KCL")},
                                              0, 0, 1000, 270, 1050);

    QLabel* bloodFlow = b.label(QString(), QStringLiteral("Blood Flow                     ml/mns."), left, 3720, 3400, 270);
    txtBF = b.textBox(QStringLiteral("txtBF"), left + 1000, 3690, 1100, 300);
    QLabel* duration = b.label(QString(), QStringLiteral("Duration                  hours"), left + 3600, 3720, 2800, 270);
    txtDuration = b.textBox(QStringLiteral("txtDuration"), left + 4400, 3690, 900, 300);
    b.label(QString(), QStringLiteral("Safety Check"), left, 4050, 1200, 270);
    txtSafety = b.textBox(QStringLiteral("txtSafety"), left + 1300, 4020, 2000, 300);
    b.label(QString(), QStringLiteral("Mid-Week VDP"), left + 3600, 4050, 1300, 270);
    txtMid = b.textBox(QStringLiteral("txtMid"), left + 4900, 4020, 1400, 300);
    QLabel* hct = b.label(QString(), QStringLiteral("Hct.                                         Date :"), left, 4380, 4400, 270);
    txtHct = b.textBox(QStringLiteral("txtHct"), left + 1300, 4350, 1500, 300);
    b.label(QString(), QStringLiteral("Actual KT/V :                                         Date :"), left, 4710, 4400,
            270);
    txtKTV = b.textBox(QStringLiteral("txtKTV"), left + 1300, 4680, 1500, 300);
    // The units and the Hct's date stand clear of the boxes laid in their captions' gaps.
    spaceCaptionAround(heparinInitial, {txtHeparin[0]});
    spaceCaptionAround(heparinHourly, {txtHeparin[1]});
    spaceCaptionAround(bloodFlow, {txtBF});
    spaceCaptionAround(duration, {txtDuration});
    spaceCaptionAround(hct, {txtHct});
    for (int i = 0; i < 2; ++i) {
        DatePicker* picker = dateBox(b, ControlBuilder::arrayName(QStringLiteral("dtpBath"), i),
                                     DateText::kShortDateFormat,
                                     i == 0 ? QStringLiteral("the Hct date") : QStringLiteral("the KT/V date"),
                                     left + 4500, 4350 + i * 330, 1600, 300);
        picker->allowBlank();
        picker->setCalendarPopup(true);
        dtpBath.push_back(picker);
    }

    // A newly opened sheet, before any stored data is read.
    optAccess[0]->setChecked(true);
    optAccessType[0]->setChecked(true);
    optHepaB[0]->setChecked(true);
    optHepaC[0]->setChecked(true);
    optBath[0]->setChecked(true);
    optDialysate[0]->setChecked(true);
    const QDate serverDay = DateText::parse(Session.ServerDate).date();
    for (DatePicker* picker : dtpBath)
        picker->setDate(serverDay.isValid() ? serverDay : QDate::currentDate());
}

void TreatmentSheetArea::buildPickers(ControlBuilder& b)
{
    auto picker = [&](const QString& panelName, const QString& gridName, int left, int top, int width) {
        QFrame* panel = b.add<PickerPanel>(panelName, left, top, width, 2715);
        auto* grid = b.on(panel).add<MSHFlexGrid>(gridName, 30, 30, width - 60, 2655);
        panel->setVisible(false);
        return std::pair{panel, grid};
    };
    std::tie(Picture6, mshflexDialyzer) = picker(QStringLiteral("Picture6"), QStringLiteral("mshflexDialyzer"), 8800, 1020, 2775);
    std::tie(Picture7, mshflexNurse) = picker(QStringLiteral("Picture7"), QStringLiteral("mshflexNurse"), 8300, 2640, 3555);
}

std::vector<QWidget*> TreatmentSheetArea::otherDataControls() const
{
    std::vector<QWidget*> controls = {Picture1, Picture2, Picture3, Picture4, Picture5, Picture8, Picture9,
                                      txtDialyzer[0], txtDialyzer[1], cmdDialyzer,
                                      txtHeparin[0], txtHeparin[1], txtLMWH, txtNSS,
                                      txtNurse[0], txtNurse[1], cmdNurse, txtDoctor[0], txtDoctor[1], cmdDoctor,
                                      txtBF, txtDuration, txtSafety, txtMid, txtHct, txtKTV, dtpBath[0], dtpBath[1]};
    controls.insert(controls.end(), chkAccess.begin(), chkAccess.end());
    return controls;
}

void TreatmentSheetArea::enableOtherData(bool enabled)
{
    for (QWidget* control : otherDataControls())
        control->setEnabled(enabled);
}

void TreatmentSheetArea::Get_Treatment_Info()
{
    // After a save the keyboard stays on Edit: an Enter pressed again never reaches Exit.
    disableHandingKeyboardTo(cmdAssess[1], cmdAssess[0]);
    for (QPlainTextEdit* box : txtAssessent) {
        box->clear();
        setLocked(box, true);
    }
    for (int i = 0; i < 24; ++i)
        txtTreatment[size_t(i)]->clear();
    for (int i = 12; i < 24; ++i)
        txtTreatment[size_t(i)]->setReadOnly(true);
    enableOtherData(false);

    ShownRecord::Fields loaded = treatmentFields(readTreatment());
    readLastTreatment();
    const std::optional<ShownRecord::Fields> other = readOtherData();
    m_otherLoaded = other ? *other : otherFieldsShown();
    loaded.insert(loaded.end(), m_otherLoaded.begin(), m_otherLoaded.end());
    m_shown.shown(std::move(loaded));
    // The pickers read their code and name by position.
    static const DataList dialyzers{{{"<Code  ", 600, 0}, {"<Description", 2500, 1}}};
    static const DataList nurses{{{"<Code  ", 600, 0}, {"<Name", 3500, 1}}};
    fillPicker(mshflexDialyzer, dialyzers, kDialyzerList);
    fillPicker(mshflexNurse, nurses, kNurseList);
}

std::optional<QStringList> TreatmentSheetArea::readTreatment()
{
    Recordset rs = Db().CallProcedure(TreatmentProcedures::TreatmentInfo, {patient().HemoNum});
    // The columns are read by position; a procedure that lost one would fill the wrong boxes.
    if (rs.FieldCount() < kTreatmentColumns)
        throw DbError(QStringLiteral("%1 returned %2 columns; the treatment sheet needs %3.")
                          .arg(TreatmentProcedures::TreatmentInfo)
                          .arg(rs.FieldCount())
                          .arg(kTreatmentColumns));
    const std::optional<QStringList> stored = treatmentTexts(rs);
    rs.Close();
    if (!stored)
        return stored;
    for (int column = 0; column < kTreatmentColumns; ++column) {
        const SheetBox box = boxOfColumn(column);
        if (box.assessment)
            txtAssessent[size_t(box.index)]->setPlainText(stored->at(column));
        else
            txtTreatment[size_t(box.index)]->setText(stored->at(column));
    }
    return stored;
}

void TreatmentSheetArea::readLastTreatment()
{
    // The server's day as its clock reads it now, not as it was read at the record's opening.
    Get_ServerDate();
    const QString day = DateText::shortDate(DateText::parse(Session.ServerDate).date());
    Recordset rs = Db().CallProcedure(TreatmentProcedures::Consultations, {patient().HospNum, day});
    if (!rs.eof())
        for (int i = 0; i < 12; ++i)
            txtTreatment[size_t(i)]->setText(rs.text(kLastTreatmentFields[i]));
    rs.Close();
}

std::optional<ShownRecord::Fields> TreatmentSheetArea::readOtherData()
{
    Recordset rs = Db().CallProcedure(kOtherInfo, {patient().HemoNum, patient().IDNum});
    const std::optional<ShownRecord::Fields> stored = otherFields(rs);
    if (rs.eof()) {
        rs.Close();
        // Nothing stored: the laboratory dates offer the server's day as the load read it (the
        // sheet may have been built before midnight, or on the start-up's reading of the clock).
        const QDate serverDay = DateText::parse(Session.ServerDate).date();
        if (serverDay.isValid())
            for (DatePicker* picker : dtpBath)
                picker->setDate(serverDay);
        return stored;
    }
    selectTwoWay(optAccess, rs.Fields("AccessID"));
    selectCoded(optAccessType, rs.Fields("AccessType"));
    selectTwoWay(optHepaB, rs.Fields("HepaB"));
    selectTwoWay(optHepaC, rs.Fields("HepaC"));
    txtDialyzer[0]->setText(rs.text("DialyzerDescription"));
    txtDialyzer[1]->setText(rs.text("DialyzerId"));
    selectTwoWay(optDialyzer, rs.Fields("DialyzerStatus"));
    txtDialyzer[2]->setEnabled(optDialyzer[1]->isChecked());
    txtDialyzer[2]->setText(rs.text("DialyzerCount"));
    // Box order, not captions: "Negative" shows DI and "Dialyzer ID" shows Negative, as stored rows expect.
    static const char* const flags[4] = {"RT", "DI", "Negative", "Correct"};
    for (int i = 0; i < 4; ++i)
        chkAccess[size_t(i)]->setChecked(rs.text(flags[i]).trimmed() == QStringLiteral("1"));
    txtHeparin[0]->setText(rs.text("Heparin1"));
    txtHeparin[1]->setText(rs.text("Heparin2"));
    txtLMWH->setText(rs.text("LMWH"));
    txtNSS->setText(rs.text("NSS"));
    txtNurse[0]->setText(rs.text("NURSE"));
    txtNurse[1]->setText(rs.text("NurseID"));
    txtDoctor[0]->setText(rs.text("Doctor"));
    txtDoctor[1]->setText(rs.text("DoctorID"));
    selectTwoWay(optBath, rs.Fields("Bath"));
    selectCoded(optDialysate, rs.Fields("DialysateID"));
    txtBF->setText(rs.text("BF"));
    txtDuration->setText(rs.text("Duration"));
    txtSafety->setText(rs.text("SC"));
    txtMid->setText(rs.text("MW"));
    txtHct->setText(rs.text("Hct"));
    txtKTV->setText(rs.text("KTV"));
    setPickerDate(dtpBath[0], rs.text("HctDate"));
    setPickerDate(dtpBath[1], rs.text("KTVDate"));
    rs.Close();
    return stored;
}

void TreatmentSheetArea::fillPicker(MSHFlexGrid* grid, const DataList& list, const QString& sql)
{
    layoutDataList(*grid, list);
    Recordset rs = Db().OpenRecordset(sql);
    fillDataList(*grid, rs, list);
}

void TreatmentSheetArea::cmdAssess_Click(int index)
{
    switch (index) {
    case 0:
        txtAssessent[0]->setFocus();
        cmdAssess[1]->setEnabled(true);
        for (QPlainTextEdit* box : txtAssessent)
            setLocked(box, false);
        for (int i = 12; i <= 23; ++i)
            txtTreatment[size_t(i)]->setReadOnly(false);
        enableOtherData(true);
        break;
    case 1:
        runSave();
        break;
    case 3:
        runLoad();
        break;
    default:
        break;   // Exit runs the window's common exit, wired where the buttons are made
    }
}

QVariantList TreatmentSheetArea::treatmentValues() const
{
    QVariantList values = {patient().HemoNum, patient().IDNum};
    for (int column = 0; column < kTreatmentColumns; ++column) {
        const SheetBox box = boxOfColumn(column);
        if (box.assessment)
            values << txtAssessent[size_t(box.index)]->toPlainText();
        else if (isNumberValue(column))
            values << storedNumber(txtTreatment[size_t(box.index)],
                                   QString::fromLatin1(kNumberBoxNames[box.index - 12]));
        else
            values << txtTreatment[size_t(box.index)]->text();
    }
    return values;
}

QVariantList TreatmentSheetArea::otherDataValues() const
{
    const bool isNew = optDialyzer[0]->isChecked();
    QVariantList values = {patient().HemoNum, patient().IDNum,
                           optAccess[0]->isChecked() ? 0 : 1,
                           QString::number(selectedIndex(optAccessType)),
                           txtDialyzer[1]->text(),
                           isNew ? 0 : 1,
                           isNew ? QString() : txtDialyzer[2]->text()};
    for (QCheckBox* flag : chkAccess)
        values << (flag->isChecked() ? 1 : 0);
    values << txtHeparin[0]->text() << txtHeparin[1]->text() << txtLMWH->text() << txtNSS->text()
           << txtNurse[1]->text() << txtDoctor[1]->text() << (optBath[0]->isChecked() ? 0 : 1)
           << QString::number(selectedIndex(optDialysate)) << txtBF->text() << txtDuration->text()
           << txtSafety->text() << txtMid->text() << txtHct->text() << pickerText(dtpBath[0]) << txtKTV->text()
           << pickerText(dtpBath[1]) << (optHepaB[0]->isChecked() ? 0 : 1) << (optHepaC[0]->isChecked() ? 0 : 1);
    return values;
}

QString TreatmentSheetArea::saidOfOther(int column, const QString& text, const QString& name) const
{
    // Where a code stands for a button, the button's caption; where for a dialyzer, a nurse or a
    // doctor, the name the sheet shows beside it.
    const auto caption = [&text](const std::vector<QRadioButton*>& group, bool twoWay) {
        bool ok = false;
        const int index = twoWay ? (text.trimmed() == QStringLiteral("0") ? 0 : 1) : text.trimmed().toInt(&ok);
        if (text.trimmed().isEmpty() || (!twoWay && (!ok || index < 0 || index >= int(group.size()))))
            return text;
        return group[size_t(index)]->text().simplified();
    };
    const struct
    {
        const char* field;
        const std::vector<QRadioButton*>* group;
        bool twoWay;   // the first button for 0, the second for any other value
    } coded[] = {{"AccessID", &optAccess, true},      {"AccessType", &optAccessType, false},
                 {"DialyzerStatus", &optDialyzer, true}, {"Bath", &optBath, true},
                 {"DialysateID", &optDialysate, false}, {"HepaB", &optHepaB, true},
                 {"HepaC", &optHepaC, true}};
    const QString field = QString::fromLatin1(kOtherColumns[column].first);
    for (const auto& c : coded)
        if (field == QLatin1String(c.field))
            return caption(*c.group, c.twoWay);
    if (field == QLatin1String("RT") || field == QLatin1String("DI") || field == QLatin1String("Negative")
        || field == QLatin1String("Correct"))
        return text.trimmed() == QStringLiteral("1") ? QStringLiteral("ticked") : QStringLiteral("not ticked");
    if (!name.isEmpty())
        return name;
    return text;
}

ShownRecord::Fields TreatmentSheetArea::treatmentFields(const std::optional<QStringList>& row) const
{
    ShownRecord::Fields fields;
    // An unstored treatment row shows empty boxes.
    for (int column = 0; column < kTreatmentColumns; ++column) {
        const QString text = row ? row->value(column) : QString();
        fields.push_back({QString::fromLatin1(kTreatmentFieldNames[column]), isNumberValue(column) ? figureText(text) : text});
    }
    return fields;
}

std::optional<ShownRecord::Fields> TreatmentSheetArea::otherFields(Recordset& rs) const
{
    if (rs.eof())
        return std::nullopt;
    static const QHash<QString, QString> nameColumns = {{QStringLiteral("DialyzerId"), QStringLiteral("DialyzerDescription")},
                                                        {QStringLiteral("NurseID"), QStringLiteral("NURSE")},
                                                        {QStringLiteral("DoctorID"), QStringLiteral("Doctor")}};
    ShownRecord::Fields fields;
    for (int column = 0; column < kOtherColumnCount; ++column) {
        const QString field = QString::fromLatin1(kOtherColumns[column].first);
        const QString text = rs.text(field);
        const QString nameColumn = nameColumns.value(field);
        fields.push_back({QString::fromLatin1(kOtherColumns[column].second), text,
                          saidOfOther(column, text, nameColumn.isEmpty() ? QString() : rs.text(nameColumn))});
    }
    return fields;
}

ShownRecord::Fields TreatmentSheetArea::otherFieldsShown() const
{
    // What the save sends, as the load reads it back once stored; the names are those the boxes show.
    const QVariantList values = otherDataValues();
    const QHash<QString, QString> names = {{QStringLiteral("DialyzerId"), txtDialyzer[0]->text()},
                                           {QStringLiteral("NurseID"), txtNurse[0]->text()},
                                           {QStringLiteral("DoctorID"), txtDoctor[0]->text()}};
    ShownRecord::Fields fields;
    for (int column = 0; column < kOtherColumnCount; ++column) {
        const QString text = values.value(column + 2).toString();
        fields.push_back({QString::fromLatin1(kOtherColumns[column].second), text,
                          saidOfOther(column, text, names.value(QString::fromLatin1(kOtherColumns[column].first)))});
    }
    return fields;
}

ShownRecord::Fields TreatmentSheetArea::readStoredSheet() const
{
    Recordset treatment = Db().CallProcedure(TreatmentProcedures::TreatmentInfo, {patient().HemoNum});
    ShownRecord::Fields fields = treatmentFields(treatmentTexts(treatment));
    treatment.Close();
    Recordset other = Db().CallProcedure(kOtherInfo, {patient().HemoNum, patient().IDNum});
    // A half the file holds no row of is what this window showed of it when it loaded, before
    // anything was stored: its defaults, which another workstation's first save stores too where
    // its nurse left them.
    const std::optional<ShownRecord::Fields> stored = otherFields(other);
    other.Close();
    const ShownRecord::Fields& otherNow = stored ? *stored : m_otherLoaded;
    fields.insert(fields.end(), otherNow.begin(), otherNow.end());
    return fields;
}

void TreatmentSheetArea::Save()
{
    // Both halves of the sheet are stored together or not at all; a box that must hold a number
    // is refused before either is sent.
    const QVariantList treatment = treatmentValues();
    const QVariantList other = otherDataValues();
    ShownRecord::Fields typed;
    for (int column = 0; column < kTreatmentColumns; ++column) {
        const SheetBox box = boxOfColumn(column);
        const QString text = box.assessment ? txtAssessent[size_t(box.index)]->toPlainText()
                                            : txtTreatment[size_t(box.index)]->text();
        typed.push_back({QString::fromLatin1(kTreatmentFieldNames[column]), isNumberValue(column) ? figureText(text) : text});
    }
    const ShownRecord::Fields otherTyped = otherFieldsShown();
    typed.insert(typed.end(), otherTyped.begin(), otherTyped.end());

    ShownRecordSave how;
    how.record = QStringLiteral("this treatment sheet after it was shown here");
    how.readNow = [this] { return readStoredSheet(); };
    how.store = [&](const ShownRecord::Merge& merge) {
        // Hers as she sent them; the other's as the file reads them, in the form of hers.
        const auto merged = [&merge](const QVariantList& mine, int first) {
            QVariantList values = mine;
            for (int i = 2; i < values.size(); ++i)
                if (merge.takes(size_t(first + i - 2), ShownRecord::Side::Theirs))
                    values[i] = asSentLike(mine[i], merge.fields[size_t(first + i - 2)].text);
            return values;
        };
        Db().ExecuteProcedure(kSaveTreatment, merged(treatment, 0));
        Db().ExecuteProcedure(kSaveOtherData, merged(other, kTreatmentColumns));
    };
    how.save = cmdAssess[1];
    how.safe = cmdAssess[0];
    if (!storeOverShown(m_shown, typed, how)) {
        // Her entries stay, in Edit.
        storedNothing();
        return;
    }
    MsgBox(QStringLiteral("Data Successfully Saved !"));
    // The sheet as the file now holds it: hers, and what the other workstation saved that she left.
    Get_Treatment_Info();
}

void TreatmentSheetArea::optDialyzer_Click(int index)
{
    txtDialyzer[2]->setEnabled(index == 1);
    if (index == 1)
        txtDialyzer[2]->clear();
}

void TreatmentSheetArea::mshflexDialyzer_Click()
{
    const int row = mshflexDialyzer->Row();
    txtDialyzer[0]->setText(mshflexDialyzer->TextMatrix(row, PickerCol::Name));
    txtDialyzer[1]->setText(mshflexDialyzer->TextMatrix(row, PickerCol::Code));
    Picture6->setVisible(false);
}

void TreatmentSheetArea::mshflexNurse_Click()
{
    const int row = mshflexNurse->Row();
    txtNurse[0]->setText(mshflexNurse->TextMatrix(row, PickerCol::Name));
    txtNurse[1]->setText(mshflexNurse->TextMatrix(row, PickerCol::Code));
    Picture7->setVisible(false);
}

void TreatmentSheetArea::cmdDoctor_Click()
{
    if (!CodeLookup->SearchListing(QString(), clsCodeLookup::Doctor))
        return;
    const clsDoctorLookupRecord& doctor = CodeLookup->DoctorRecord;
    txtDoctor[1]->setText(doctor.ResultCode);
    txtDoctor[0]->setText(doctor.LastName.trimmed() + QStringLiteral(" ,") + doctor.FirstName.trimmed());
}
