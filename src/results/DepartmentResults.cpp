// The result tabs of the reading departments that the stations' own procedures list: heart
// station, rehabilitation medicine, nuclear medicine, pulmonary and neurology.
#include "results/ResultTabsArea.h"

#include "common/RecordWindow.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/MSHFlexGrid.h"
#include "results/ResultPage.h"
#include "results/ResultViewers.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order of these entries must match HeartCol: the first entry is column 1 and the seventh is
// column 7. An entry added or moved here without the enum makes the click handler copy the wrong
// cell into a detail box.
const DataList kHeartList = resultList({{"<Trans. No ", 1000, "Request No."},
                                        {"<Exam. Name               ", 3000, "EXAMINATION NAME", DataList::Kind::FreeText},
                                        {"<Trans. Date        ", kDateTimeColumnWidth, "TRANS. DATE"},
                                        {"<Result Date       ", kDateTimeColumnWidth, "RESULT DATE"},
                                        {"<FORM ", 1000, "Form"},
                                        {"<ATTN. DOCTOR             ", 4000, "ATTN. DOCTOR", DataList::Kind::FreeText},
                                        {"<CARDIOLOGIST             ", 4000, "CARDIOLOGIST", DataList::Kind::FreeText}});
// Counts from 1 because the first listed field stands in grid column 1, not 0. Form, column 5, is
// shown in the grid alone; the click handler has no detail box for it.
struct HeartCol
{
    enum : int { RequestNo = 1, ExamName, TransDate, ResultDate, Form, AttnDoctor, Cardiologist };
};

// The last three columns also serve as the store for the page's three text boxes: a row click
// copies their cells and asks the database for nothing. Keep the entries in the order of RehabCol.
const DataList kRehabList = resultList({{"<REF. NO ", 1000, "REF. NO"},
                                        {"<REQ. NO ", 1000, "REQ. NO"},
                                        {"<EXAM. NAME ", 2500, "EXAM. NAME", DataList::Kind::FreeText},
                                        {"<RESULT DATE ", kDateTimeColumnWidth, "RESULT DATE"},
                                        {"<RESULT ", 2000, "result", DataList::Kind::FreeText},
                                        {"<INITIALEVALUATION ", 2000, "INITIALEVALUATION", DataList::Kind::FreeText},
                                        {"<ENDORSEMENT ", 2000, "Endorsement", DataList::Kind::FreeText}});
// Result, InitialEvaluation and Endorsement (5, 6 and 7) go to txtPT 0, 1 and 2 in that order.
struct RehabCol
{
    enum : int { RefNo = 1, ReqNo, ExamName, ResultDate, Result, InitialEvaluation, Endorsement };
};

// Nuclear medicine and pulmonary list their results alike, and show a clicked one in the detail
// boxes 5 to 9 (transaction number, transaction date, result date, exam, doctor) and a text.
const DataList kReadingList = readingResultList("TRANS. NO.");

// Clears from index 5 because both pages that use it have five captions at 0 to 4 in the same
// vector; starting lower would wipe the captions.
void clearReading(const std::vector<QLabel*>& boxes, QPlainTextEdit* text)
{
    ResultPage::clearBoxes(boxes, 5, 9);
    text->clear();
}

// Takes the grid's current row, so the caller decides whether there is one worth showing. The box
// numbers carry the meaning and not the place on screen, which is why the two pages can arrange
// their boxes differently and still share this function.
void showReading(const MSHFlexGrid& g, const std::vector<QLabel*>& boxes, QPlainTextEdit* text)
{
    const int row = g.Row();
    boxes[5]->setText(g.TextMatrix(row, ReadingCol::TransNo));
    boxes[6]->setText(g.TextMatrix(row, ReadingCol::TransDate));
    boxes[7]->setText(g.TextMatrix(row, ReadingCol::ResultDate));
    boxes[8]->setText(g.TextMatrix(row, ReadingCol::ExamName));
    boxes[9]->setText(resultDoctorText(g, row, ReadingCol::LastName));
    // The whole interpretation is already in the row's cell, so showing it needs no further query.
    text->setPlainText(g.TextMatrix(row, ReadingCol::Interpretation));
}

// Section and FileNumber are more than display columns: the View button reads them to choose the
// report and to fill its parameters. Keep the entries in the order of NeuroCol.
const DataList kNeuroList = resultList({{"<Exam. No  ", 1000, "code"},
                                        {"<Exam. Name               ", 3000, "Description", DataList::Kind::FreeText},
                                        {"<Trans. Date        ", kDateTimeColumnWidth, "Request Date/Time"},
                                        {"<Charge Slip", 1000, "Charge Slip"},
                                        {"<Request No.", 1000, "Request No."},
                                        {"<Section", 1000, "Section"},
                                        {"<File Number", 1000, "File Number"}});
struct NeuroCol
{
    enum : int { Code = 1, Description, RequestDate, ChargeSlip, RequestNo, Section, FileNumber };
};

// The procedures used here take one parameter, the patient's IDNum, passed as a value and not
// written into the statement. An error in the call is left to the caller; the Refresh buttons wrap
// theirs in runGuarded.
Recordset stationResults(const char* procedure, const QString& idNum)
{
    return Db().CallProcedure(QString::fromLatin1(procedure), {idNum});
}

// Caption and box pairs in a grid of columns and rows; the captions take indices 0.., the boxes
// the indices after them.
std::vector<QLabel*> detailLabels(ControlBuilder b, const QString& name, const QStringList& captions,
                                  const std::vector<int>& boxOf, const std::vector<QPoint>& places, int captionWidth,
                                  int boxWidth)
{
    // With n captions the vector has 2n slots, captions at 0 to n-1 and boxes at n to 2n-1. Five
    // captions give ten slots with boxes 5 to 9; the heart page's six give boxes 6 to 11. The
    // values of boxOf must name each box slot exactly once, since a slot left out stays a null
    // pointer that the clear and show code would then use.
    const int n = int(captions.size());
    std::vector<QLabel*> labels(size_t(2 * n));
    for (int i = 0; i < n; ++i) {
        // The place is the caption's top left corner; the box follows on the same line, 60 units
        // after the caption's width. On the heart page a caption at 120 with width 1500 puts its
        // box at 1680, and with width 3600 the box ends at 5280, short of the second column at
        // 6000.
        const QPoint at = places[size_t(i)];
        labels[size_t(i)] = ResultPage::caption(b, ControlBuilder::arrayName(name, i), captions[i], at.x(), at.y(),
                                                captionWidth);
        // Lets the order on screen differ from the box numbers. The nuclear page places "Exam.
        // Name" second but gives it box 8, the one showReading fills with the exam name.
        const int box = boxOf[size_t(i)];
        labels[size_t(box)] =
            ResultPage::detailBox(b, ControlBuilder::arrayName(name, box), at.x() + captionWidth + 60, at.y(), boxWidth);
    }
    // The vector holds plain pointers for later lookup by index; the labels themselves are made by
    // the builder on its parent.
    return labels;
}

// Puts a result text in a group box and returns the text, since the callers fill and clear the
// text and have no further use for the frame.
QPlainTextEdit* framedText(ControlBuilder b, const QString& frameName, const QString& caption, const QString& name,
                           int left, int top, int width, int height)
{
    QGroupBox* frame = b.groupBox(frameName, caption, left, top, width, height);
    QPlainTextEdit* text = ResultPage::resultText(b.on(frame), name, 0, 0, width, height);
    // The layout belongs to the frame and takes over the text's geometry, so the position and size
    // given above are just a start and the text then follows the frame's inner area.
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(text);
    return text;
}

} // namespace

// --- heart station --------------------------------------------------------------------------------

void ResultTabsArea::buildHeartTab()
{
    // Two builders are in play: b places the list and the buttons on the page, f places the
    // details inside the frame, so the detail coordinates count from the frame's corner.
    ControlBuilder b = controls().on(page(ResultTab::HeartStation));
    QFrame* frame = b.frame(QStringLiteral("fraHeart"), 120, 60, 14700, 1260);
    ControlBuilder f = b.on(frame);
    // Request No., Exam. Date, Result Date on the left; Exam. Name, Attending Doctor, Cardiologist
    // on the right.
    lblHEart = detailLabels(f, QStringLiteral("lblHEart"),
                            {QStringLiteral("Request No."), QStringLiteral("Exam. Date"), QStringLiteral("Result Date"),
                             QStringLiteral("Exam. Name"), QStringLiteral("Attending Doctor"),
                             QStringLiteral("Cardiologist")},
                            {6, 7, 8, 9, 10, 11},
                            {{120, 60}, {120, 420}, {120, 780}, {6000, 60}, {6000, 420}, {6000, 780}}, 1500, 3600);
    ResultPage::heading(b, ControlBuilder::arrayName(QStringLiteral("lblHead"), 8), QStringLiteral("List of Examinations"),
                        120, 1380, 4800);
    mshflexHeart = b.add<MSHFlexGrid>(QStringLiteral("mshflexHeart"), 120, 1680, 11295, 3675);
    mshflexHeart->setSelectionMode(MSHFlexGrid::SelectionByRow);
    // Lays out the headings at once, so the grid has its columns before the first load.
    layoutDataList(*mshflexHeart, kHeartList);
    // View, Refresh, Exit from left to right.
    cmdExitResultE = b.buttonArray(QStringLiteral("cmdExitResultE"), {{QStringLiteral("Exit"), 13740, 5520, 975, 375},
                                                                      {QStringLiteral("Refresh"), 12705, 5520, 975, 375},
                                                                      {QStringLiteral("View"), 11670, 5520, 975, 375}});
    // Index 2 is View, though it stands leftmost. It waits for a row click because the viewer is
    // opened with the request number of the grid's current row.
    cmdExitResultE[2]->setEnabled(false);
    connect(mshflexHeart, &MSHFlexGrid::Click, this, &ResultTabsArea::mshflexHeart_Click);
    onArrayClicked(cmdExitResultE, this, [this](int index) { cmdExitResultE_Click(index); });
}

// The boxes are emptied before the query runs, so details of an earlier row do not stay beside a
// new list, nor after a load that fails.
void ResultTabsArea::Get_HeartResults()
{
    ResultPage::clearBoxes(lblHEart, 6, 11);
    loadDataList(*mshflexHeart, stationResults("STATION..Nurse_GetHrt", patient().IDNum), kHeartList);
}

// Fills boxes 6 to 11 from the current row. The box captioned "Exam. Date" is number 7 and takes
// the TransDate column, so captions and column names do not match word for word.
void ResultTabsArea::mshflexHeart_Click()
{
    ResultPage::clearBoxes(lblHEart, 6, 11);
    const MSHFlexGrid& g = *mshflexHeart;
    const int row = g.Row();
    lblHEart[6]->setText(g.TextMatrix(row, HeartCol::RequestNo));
    lblHEart[7]->setText(g.TextMatrix(row, HeartCol::TransDate));
    lblHEart[8]->setText(g.TextMatrix(row, HeartCol::ResultDate));
    lblHEart[9]->setText(g.TextMatrix(row, HeartCol::ExamName));
    lblHEart[10]->setText(g.TextMatrix(row, HeartCol::AttnDoctor));
    lblHEart[11]->setText(g.TextMatrix(row, HeartCol::Cardiologist));
    cmdExitResultE[2]->setEnabled(true);
}

void ResultTabsArea::cmdExitResultE_Click(int index)
{
    // Lives until the handler returns, so it spans whichever branch runs, the reload and the
    // viewer included. It has to stay the first statement for that.
    RecordWindow::Action action(window());
    switch (index) {
    case 0: window().cmdExit_Click(); break;
    case 1: runGuarded(QString(), [this] { Get_HeartResults(); }); break;
    // With three buttons in the array this is index 2, View.
    default:
        runGuarded(QString(), [this] {
            // The number is trimmed because the cell text is handed on as a lookup value, where
            // padding could matter.
            ResultViewers::viewHeartResult(mshflexHeart->TextMatrix(mshflexHeart->Row(), HeartCol::RequestNo).trimmed());
        });
        break;
    }
}

// --- rehabilitation medicine -------------------------------------------------------------------------

void ResultTabsArea::buildRehabTab()
{
    ControlBuilder b = controls().on(page(ResultTab::RehabMedicine));
    ResultPage::heading(b, QStringLiteral("lblPT"), QStringLiteral("List of Examinations"), 120, 60, 4800);
    mshflexPT = b.add<MSHFlexGrid>(QStringLiteral("mshflexPT"), 120, 360, 6015, 2715);
    mshflexPT->setSelectionMode(MSHFlexGrid::SelectionByRow);
    layoutDataList(*mshflexPT, kRehabList);
    // The position in this table is the index of the text in txtPT, which the click handler relies
    // on: 0 Result, 1 Initial Evaluation, 2 Endorsement. Reordering the entries would put the
    // texts under the wrong captions.
    const struct
    {
        const char* caption;
        int left, top;
    } frames[] = {{"Result", 6300, 60}, {"Initial Evaluation", 6300, 3180}, {"Endorsement", 120, 3180}};
    // Appends to txtPT, so the tab may be built just once; a second pass would add three more
    // texts that the click handler never fills. The sizes align with the list: the first frame
    // ends at 60 + 3015 = 3075, as the list does at 360 + 2715, and the third is 6015 wide like
    // the list above it.
    for (int i = 0; i < 3; ++i)
        txtPT.push_back(framedText(b, ControlBuilder::arrayName(QStringLiteral("fraPT"), i),
                                   QString::fromLatin1(frames[i].caption),
                                   ControlBuilder::arrayName(QStringLiteral("txtPT"), i), frames[i].left, frames[i].top,
                                   i == 2 ? 6015 : 8500, i == 0 ? 3015 : 2700));
    connect(mshflexPT, &MSHFlexGrid::Click, this, &ResultTabsArea::mshflexPT_Click);
}

// Empties all three texts before the query, so nothing of the earlier row is left if the new list
// is shorter or the load fails.
void ResultTabsArea::Get_PTResults()
{
    for (QPlainTextEdit* text : txtPT)
        text->clear();
    loadDataList(*mshflexPT, stationResults("STATION..Nurse_GetPT", patient().IDNum), kRehabList);
}

// Copies the row's three long fields out of the grid, which holds them in full.
void ResultTabsArea::mshflexPT_Click()
{
    for (QPlainTextEdit* text : txtPT)
        text->clear();
    const int row = mshflexPT->Row();
    txtPT[0]->setPlainText(mshflexPT->TextMatrix(row, RehabCol::Result));
    txtPT[1]->setPlainText(mshflexPT->TextMatrix(row, RehabCol::InitialEvaluation));
    txtPT[2]->setPlainText(mshflexPT->TextMatrix(row, RehabCol::Endorsement));
}

// --- nuclear medicine -----------------------------------------------------------------------------------

void ResultTabsArea::buildNuclearTab()
{
    // The frameless page: details, interpretation and list all stand directly on the tab, so their
    // coordinates share one origin.
    ControlBuilder b = controls().on(page(ResultTab::Nuclear));
    // Along the top: Trans. No., Exam. Name, Trans. Date, Attending Dr., Result Date.
    lblNuclearInfo = detailLabels(b, QStringLiteral("lblNuclearInfo"),
                                  {QStringLiteral("Trans. No."), QStringLiteral("Exam. Name"), QStringLiteral("Trans. Date"),
                                   QStringLiteral("Attending Dr."), QStringLiteral("Result Date")},
                                  {5, 8, 6, 9, 7}, {{120, 60}, {120, 420}, {5160, 60}, {5160, 420}, {10200, 60}}, 1200,
                                  3400);
    ResultPage::heading(b, ControlBuilder::arrayName(QStringLiteral("lblHead"), 6), QStringLiteral("Interpretation"), 120,
                        900, 4800);
    // As the pulmonary page: the list as wide as its number and two whole times need beside the
    // interpretation.
    txtNucInterp = framedText(b, QStringLiteral("fraInterpretation"), QString(), QStringLiteral("txtNucInterp"), 120,
                              1200, 4800, 3795);
    ResultPage::heading(b, ControlBuilder::arrayName(QStringLiteral("lblHead"), 7), QStringLiteral("List of Examinations"),
                        5040, 900, 4800);
    // The list begins 120 units after the interpretation ends (120 + 4800 = 4920) and has the same
    // top and height, so a change to one frame's size needs the other's as well.
    mshflexNuclear = b.add<MSHFlexGrid>(QStringLiteral("mshflexNuclear"), 5040, 1200, 9795, 3795);
    mshflexNuclear->setSelectionMode(MSHFlexGrid::SelectionByRow);
    layoutDataList(*mshflexNuclear, kReadingList);
    // The last number is the step from one button to the next: 975 of width and a gap of 60.
    // Refresh stands at 12705 and Exit at 13740, the same place as Exit on the heart page.
    cmdNuclear = b.buttonArray(QStringLiteral("cmdNuclear"), {QStringLiteral("Refresh"), QStringLiteral("&Exit")}, 12705,
                               5520, 975, 375, 1035);
    connect(mshflexNuclear, &MSHFlexGrid::Click, this, &ResultTabsArea::mshflexNuclear_Click);
    onArrayClicked(cmdNuclear, this, [this](int index) { cmdNuclear_Click(index); });
}

// Details and text go first, then the list is replaced; until a row is clicked the boxes stay
// empty.
void ResultTabsArea::Get_NuclearResults()
{
    clearReading(lblNuclearInfo, txtNucInterp);
    loadDataList(*mshflexNuclear, stationResults("STATION..Nurse_GetNuclear", patient().IDNum), kReadingList);
}

void ResultTabsArea::mshflexNuclear_Click()
{
    clearReading(lblNuclearInfo, txtNucInterp);
    // Row 0 holds the headings, so a row count of 1 means an empty list. The boxes then stay
    // cleared and do not receive heading texts.
    if (mshflexNuclear->Rows() > 1)
        showReading(*mshflexNuclear, lblNuclearInfo, txtNucInterp);
}

// Index 0 is Refresh; with two buttons in the array the other index is Exit.
void ResultTabsArea::cmdNuclear_Click(int index)
{
    RecordWindow::Action action(window());
    if (index == 0)
        runGuarded(QString(), [this] { Get_NuclearResults(); });
    else
        window().cmdExit_Click();
}

// --- pulmonary ---------------------------------------------------------------------------------------------

void ResultTabsArea::buildPulmonaryTab()
{
    ControlBuilder b = controls().on(page(ResultTab::Pulmonary));
    // Here the boxes run 5 to 9 in the order of their captions. The left column's boxes start at
    // 120 + 1300 + 60 = 1480 and end at 4180, before the right column at 4320.
    lblPulmoInfo = detailLabels(b, QStringLiteral("lblPulmoInfo"),
                                {QStringLiteral("Trans. No."), QStringLiteral("Trans. Date"), QStringLiteral("Result Date"),
                                 QStringLiteral("Exam. Name"), QStringLiteral("Doctor")},
                                {5, 6, 7, 8, 9}, {{120, 60}, {120, 420}, {120, 780}, {4320, 60}, {4320, 420}}, 1300,
                                2700);
    ResultPage::heading(b, ControlBuilder::arrayName(QStringLiteral("lblHead"), 11), QStringLiteral("Interpretation"), 120,
                        1260, 4800);
    txtPulmoInterpretation = framedText(b, QStringLiteral("fraPulmo"), QString(), QStringLiteral("txtPulmoInterpretation"),
                                        120, 1560, 4800, 3840);
    // Lets the user type in this text, which the nuclear page does not do. Nothing here stores
    // what is typed: the next row click or Refresh clears it, and the report is given the
    // transaction number and not this text.
    txtPulmoInterpretation->setReadOnly(false);
    ResultPage::heading(b, ControlBuilder::arrayName(QStringLiteral("lblHead"), 10), QStringLiteral("List of Examinations"),
                        5040, 1260, 4800);
    mshflexPulmo = b.add<MSHFlexGrid>(QStringLiteral("mshflexPulmo"), 5040, 1560, 9780, 3840);
    mshflexPulmo->setSelectionMode(MSHFlexGrid::SelectionByRow);
    layoutDataList(*mshflexPulmo, kReadingList);
    // A button of its own and not part of cmdPulmo, so that array keeps 0 for Refresh and 1 for
    // Exit as on the nuclear page. At 11670 it stands one step of 1035 to the left of Refresh.
    cmdViewPulmo = b.button(QStringLiteral("cmdViewPulmo"), QStringLiteral("View"), 11670, 5520, 975, 375);
    // Off until a row click, since the report needs the transaction number of a chosen row.
    cmdViewPulmo->setEnabled(false);
    cmdPulmo = b.buttonArray(QStringLiteral("cmdPulmo"), {QStringLiteral("Refresh"), QStringLiteral("Exit")}, 12705, 5520,
                             975, 375, 1035);
    connect(mshflexPulmo, &MSHFlexGrid::Click, this, &ResultTabsArea::mshflexPulmo_Click);
    connect(cmdViewPulmo, &QPushButton::clicked, this, &ResultTabsArea::cmdViewPulmo_Click);
    onArrayClicked(cmdPulmo, this, [this](int index) { cmdPulmo_Click(index); });
}

// Leaves View alone; the Refresh button has already turned it off before calling this.
void ResultTabsArea::Get_PulmoResults()
{
    clearReading(lblPulmoInfo, txtPulmoInterpretation);
    loadDataList(*mshflexPulmo, stationResults("STATION..Nurse_GetPulmo", patient().IDNum), kReadingList);
}

void ResultTabsArea::mshflexPulmo_Click()
{
    clearReading(lblPulmoInfo, txtPulmoInterpretation);
    // View is off while the details change and comes back on as the last step, after the boxes
    // hold the new row.
    cmdViewPulmo->setEnabled(false);
    showReading(*mshflexPulmo, lblPulmoInfo, txtPulmoInterpretation);
    cmdViewPulmo->setEnabled(true);
}

void ResultTabsArea::cmdPulmo_Click(int index)
{
    RecordWindow::Action action(window());
    // Done for both buttons. After a Refresh the grid's current row is not one the user chose, so
    // a row must be clicked again before View can be used.
    cmdViewPulmo->setEnabled(false);
    if (index == 0)
        runGuarded(QString(), [this] { Get_PulmoResults(); });
    else
        window().cmdExit_Click();
}

// Prints the result of the grid's current row; the patient's details come from the record window's
// own text boxes and not from the list.
void ResultTabsArea::cmdViewPulmo_Click()
{
    const RecordWindow& w = window();
    // Eleven values matched to the report's parameters by position. The two blanks hold their
    // places, so removing one would shift the values after it. With nobody signed on the last
    // value is an empty name.
    const QVariantList values{QString(),
                              HospitalInfo.HospitalAddress,
                              QString(),
                              w.txtPatient->text(),
                              w.txtAge->text(),
                              w.txtSex->text(),
                              w.txtPno->text(),
                              w.txtRoom->text(),
                              w.txtDoctor2->text(),
                              mshflexPulmo->TextMatrix(mshflexPulmo->Row(), ReadingCol::TransNo).trimmed(),
                              SignedOn ? SignedOn->employeename() : QString()};
    // The preview is opened only if the report itself could be opened with these values.
    if (Open_Report(App_Path() + QStringLiteral("\\PulmoResult_ABG_WithNValues.rpt"), values))
        Show_Report(false, QStringLiteral("Pulmo Result"), false);
}

// --- neurology ------------------------------------------------------------------------------------------------

void ResultTabsArea::buildNeurologyTab()
{
    ControlBuilder b = controls().on(page(ResultTab::Neurology));
    QLabel* title = b.label(QStringLiteral("picNeuroTitle"), QStringLiteral("NEUROLOGY"), 120, 60, 6000, 600);
    title->setFont(formFont(18, true));
    mshflexNeuro = b.add<MSHFlexGrid>(QStringLiteral("mshflexNeuro"), 120, 780, 14700, 4620);
    mshflexNeuro->setSelectionMode(MSHFlexGrid::SelectionByRow);
    layoutDataList(*mshflexNeuro, kNeuroList);
    cmdNeuro = b.buttonArray(QStringLiteral("cmdNeuro"),
                             {QStringLiteral("Refresh"), QStringLiteral("View"), QStringLiteral("Exit")}, 11670, 5520,
                             975, 375, 1035);
    // Where the variant asks for it, View is usable from the start; otherwise it waits for a click
    // in the list.
    cmdNeuro[1]->setEnabled(m_variant.neurologyViewAlways);
    connect(mshflexNeuro, &MSHFlexGrid::Click, this, &ResultTabsArea::mshflexNeuro_Click);
    onArrayClicked(cmdNeuro, this, [this](int index) { cmdNeuro_Click(index); });
}

// An empty list turns View off, unless the variant keeps it on. A list with rows leaves the button
// as it was.
void ResultTabsArea::Get_NeuroResults()
{
    if (loadDataList(*mshflexNeuro, stationResults("STATION..Nurse_GetNeuro", patient().IDNum), kNeuroList) == 0
        && !m_variant.neurologyViewAlways)
        cmdNeuro[1]->setEnabled(false);
}

// Needs no look at the variant: where View is on from the start this changes nothing.
void ResultTabsArea::mshflexNeuro_Click() { cmdNeuro[1]->setEnabled(true); }

// Index 0 is Refresh, 2 is Exit, and the remaining 1 is View, handled last because it chooses
// between two reports.
void ResultTabsArea::cmdNeuro_Click(int index)
{
    RecordWindow::Action action(window());
    switch (index) {
    case 0: runGuarded(QString(), [this] { Get_NeuroResults(); }); break;
    case 2: window().cmdExit_Click(); break;
    default: {
        const int row = mshflexNeuro->Row();
        // Trimmed before it is compared below, so a cell reading "A " still counts as section A.
        const QString section = mshflexNeuro->TextMatrix(row, NeuroCol::Section).trimmed();
        const QString fileNumber = mshflexNeuro->TextMatrix(row, NeuroCol::FileNumber).trimmed();
        const QString viewerTitle = QStringLiteral("Neurology Results Viewing");
        // Exact, case-sensitive match. Section "A" opens the EEG report; any other value, a blank
        // one included, falls through to the EMG-NCV report.
        if (section == QLatin1String("A")) {
            if (Open_Report(App_Path() + QStringLiteral("\\EEGReport.Rpt"), {fileNumber}))
                Show_Report(false, viewerTitle, false);
            break;
        }
        // The main report is given the file number alone, while each of its two subreports also
        // takes the patient number from the record window.
        const QVariantList both{fileNumber, window().txtPno->text().trimmed()};
        // The main report has to be open before its subreports can be. The chain stops at the
        // first part that fails, so the report is shown only when all three have opened.
        if (Open_Report(App_Path() + QStringLiteral("\\EMG-NCVReport.Rpt"), {fileNumber})
            && Open_Subreport(QStringLiteral("NCVDataReport"), both) && Open_Subreport(QStringLiteral("EMGDataReport"), both))
            Show_Report(false, viewerTitle, false);
        break;
    }
    }
}
