// The x-ray, ultrasound and CT-scan result tabs: one list, one row click, one button row and one
// print path, differing by the values of their RadiologyTab.
#include "results/ResultTabsArea.h"

#include "common/RecordWindow.h"
#include "platform/components/clsWardActivity.h"
#include "platform/controls/MSHFlexGrid.h"
#include "results/ResultPage.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using RadioCol = ReadingCol;


} // namespace

// The charge record's x-ray list reads no middle name: its column stays empty there.
DataList ResultTabsArea::radiologyList(int tab) const
{
    // True for ultrasound and CT-scan; for x-ray it follows the variant. Both the first layout and
    // each load call this, so headings and data agree on the columns.
    return readingResultList("TRANS. NO", tab != ResultTab_Xray || m_variant.xrayMiddleName);
}

// Builds one of the three tabs and records its controls in m_radiology. The tab number indexes the
// tables below, so it must be x-ray 0, ultrasound 1 or CT-scan 2. The captions take six indices in
// a row from firstCaption in an array shared by all three tabs, so that run must stay clear of the
// box indices 6 to 17 and 24 to 29.
void ResultTabsArea::buildRadiologyTab(int tab, const char* doctorCaption, int firstCaption, const QString& exitCaption)
{
    ControlBuilder b = controls().on(page(tab));
    RadiologyTab& r = m_radiology[size_t(tab)];
    // One row for each tab, and within a row one label index for each RadiologyBox value. The rest
    // of the code asks for a box by its meaning and never by its number, as the numbers run in a
    // different order on each tab.
    static const std::array<std::array<int, BoxCount>, 3> kBoxes{{
        {6, 7, 8, 9, 11, 10},
        {17, 16, 15, 14, 12, 13},
        {29, 28, 27, 26, 24, 25},
    }};
    static const char* const kKinds[] = {clsWardResults::Xray, clsWardResults::Ultrasound, clsWardResults::CTScan};
    r.kind = kKinds[tab];
    r.boxes = kBoxes[size_t(tab)];
    // Passed to the inquiry procedure when printing. Ultrasound gets no code because its Print
    // button is hidden.
    r.sectionCode = tab == ResultTab_Xray ? QStringLiteral("2") : tab == ResultTab_CTScan ? QStringLiteral("1") : QString();

    // Trans. No., Trans.Date and Result Date on the left; Exam. Name, No. of Films and the doctor
    // on the right.
    const struct
    {
        const char* caption;
        RadiologyBox box;
        int column, row;
    } details[] = {{"Trans. No.", TransNo, 0, 0},   {"Trans.Date", TransDate, 0, 1}, {"Result Date", ResultDate, 0, 2},
                   {"Exam. Name", ExamName, 1, 0},  {"No. of Films", Films, 1, 1},   {doctorCaption, Doctor, 1, 2}};
    int captionIndex = firstCaption;
    for (const auto& d : details) {
        // Two columns of three lines, 360 apart: the third line is at 120 + 720 = 840. A left-hand
        // box starts at 120 + 1380 = 1500 and ends at 4200, just short of the right column at
        // 4320.
        const int left = d.column == 0 ? 120 : 4320;
        const int top = 120 + 360 * d.row;
        lblXrayInfo[size_t(captionIndex)] =
            ResultPage::caption(b, ControlBuilder::arrayName(QStringLiteral("lblXrayInfo"), captionIndex),
                                QString::fromLatin1(d.caption), left, top, 1300);
        ++captionIndex;
        const int index = r.boxes[size_t(d.box)];
        lblXrayInfo[size_t(index)] = ResultPage::detailBox(
            b, ControlBuilder::arrayName(QStringLiteral("lblXrayInfo"), index), left + 1380, top, d.column == 0 ? 2700 : 4200);
    }

    static const char* const kInterp[] = {"txtXrayInterp", "txtUltraInterp", "txtCTInterp"};
    static const char* const kGrids[] = {"mshflexXray", "mshflexUltra", "mshflexCT"};
    // Not static like the two tables above, since one name comes from the variant; a static table
    // would keep the first window's name for all later ones.
    const char* const kButtons[] = {"cmdResultX", "cmdResultU", m_variant.ctButtons};
    ResultPage::heading(b, QString(), QStringLiteral("Interpretation"), 120, 1260, 4800);
    r.interpretation = ResultPage::resultText(b, QString::fromLatin1(kInterp[tab]), 120, 1560, 4800, 3840);
    ResultPage::heading(b, QString(), QStringLiteral("List of Examinations"), 5040, 1260, 4800);
    r.grid = b.add<MSHFlexGrid>(QString::fromLatin1(kGrids[tab]), 5040, 1560, 9780, 3840);
    r.grid->setSelectionMode(MSHFlexGrid::SelectionByRow);
    layoutDataList(*r.grid, radiologyList(tab));

    std::vector<QPushButton*> buttons =
        b.buttonArray(QString::fromLatin1(kButtons[tab]), {QStringLiteral("Refresh"), exitCaption, QStringLiteral("Print")},
                      11760, 5520, 975, 375, 1035);
    // Index 2 is Print. It stays off until a row with a result is clicked.
    buttons[2]->setEnabled(false);
    if (tab == ResultTab_Ultrasound)
        buttons[2]->hide();   // the ultrasound results are not printed here
    else
        r.print = buttons[2];
    // The tab number is captured by value, so one handler serves all three button rows.
    onArrayClicked(buttons, this, [this, tab](int index) { radiologyButton_Click(tab, index); });
    connect(r.grid, &MSHFlexGrid::Click, this, [this, tab] { radiologyRowClick(tab); });

    // The named members point to the same widgets as the RadiologyTab entry. They are second names
    // for them and not copies, so either way of reaching a control sees the same state.
    switch (tab) {
    case ResultTab_Xray:
        mshflexXray = r.grid, txtXrayInterp = r.interpretation, cmdResultX = buttons;
        break;
    case ResultTab_Ultrasound:
        mshflexUltra = r.grid, txtUltraInterp = r.interpretation, cmdResultU = buttons;
        break;
    default: mshflexCT = r.grid, txtCTInterp = r.interpretation, cmdCtexit = buttons; break;
    }
}

// Empties the text, lays the grid out again and then fills it from the tab's kind of result.
void ResultTabsArea::loadRadiology(int tab)
{
    const RadiologyTab& r = m_radiology[size_t(tab)];
    if (tab == ResultTab_Xray) {
        // The x-ray load empties the detail boxes of all three tabs, and its own text.
        ResultPage::clearBoxes(lblXrayInfo, 6, 17);
        ResultPage::clearBoxes(lblXrayInfo, 24, 29);
        txtXrayInterp->clear();
    }
    const DataList list = radiologyList(tab);
    layoutDataList(*r.grid, list);
    // The x-ray text was already emptied above.
    if (tab != ResultTab_Xray)
        r.interpretation->clear();
    Recordset results = ResultPage::wardResults().GetResults(Db(), patient().IDNum, QString::fromLatin1(r.kind));
    fillDataList(*r.grid, results, list);
}

// Clears the old details first, so that an empty grid ends with blank boxes and not with those of
// the row shown before.
void ResultTabsArea::radiologyRowClick(int tab)
{
    const RadiologyTab& r = m_radiology[size_t(tab)];
    for (RadiologyBox box : {TransNo, TransDate, ResultDate, ExamName, Doctor})
        lblXrayInfo[size_t(r.boxes[size_t(box)])]->clear();
    r.interpretation->clear();
    // Leaves before any cell is read, with Print off, because there is no row to print. The
    // pointer is tested since the ultrasound tab has no print button recorded.
    if (resultGridEmpty(*r.grid)) {
        if (r.print)
            r.print->setEnabled(false);
        return;
    }
    const MSHFlexGrid& g = *r.grid;
    const int row = g.Row();
    const auto show = [&](RadiologyBox box, const QString& text) { lblXrayInfo[size_t(r.boxes[size_t(box)])]->setText(text); };
    show(TransNo, g.TextMatrix(row, RadioCol::TransNo));
    show(TransDate, g.TextMatrix(row, RadioCol::TransDate));
    show(ResultDate, g.TextMatrix(row, RadioCol::ResultDate));
    show(ExamName, g.TextMatrix(row, RadioCol::ExamName));
    show(Doctor, resultDoctorText(g, row, RadioCol::LastName));
    r.interpretation->setPlainText(g.TextMatrix(row, RadioCol::Interpretation));
    // Turned on last, once a row with a result is on show.
    if (r.print)
        r.print->setEnabled(true);
}

// Index 0 is Refresh, 1 is Exit and 2, the default, is Print.
void ResultTabsArea::radiologyButton_Click(int tab, int index)
{
    RecordWindow::Action action(window());
    switch (index) {
    case 0: runGuarded(QString(), [this, tab] { loadRadiology(tab); }); break;
    case 1: window().cmdExit_Click(); break;
    default: runGuarded(QString(), [this, tab] { printRadiologyResult(tab); }); break;
    }
}

// Looks the result up by section code and transaction number, passes it to the print procedure and
// then opens the report. The inquiry's fields are read until the report's values are built, so it
// has to stay open that long.
void ResultTabsArea::printRadiologyResult(int tab)
{
    const RadiologyTab& r = m_radiology[size_t(tab)];
    const MSHFlexGrid& g = *r.grid;
    const QString transNo = g.TextMatrix(g.Row(), RadioCol::TransNo);
    Recordset inquiry = Db().CallProcedure(QStringLiteral("STATION..spNurse_Get_RadioResultInquiry"), {r.sectionCode, transNo});
    // No matching record means nothing is printed; the handler ends quietly after closing the
    // inquiry.
    if (inquiry.eof()) {
        inquiry.Close();
        return;
    }
    const auto field = [&](const char* name) { return inquiry.text(QLatin1String(name)); };
    // Print stays enabled across a Refresh, which empties the interpretation box while the grid's
    // current row still names a result: the text printed is always that row's own.
    const QString interpretation = g.TextMatrix(g.Row(), RadioCol::Interpretation);
    const RecordWindow& w = window();
    // Twenty values matched by position, blanks included. The patient's details and the
    // interpretation are passed here and are not among the report's own values, so this call comes
    // before the report is opened.
    Db().ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_ResultPrint"),
                          {w.txtPatient->text(), w.txtPno->text(), w.txtDoctor2->text(), field("Examination"),
                           w.txtStatus->text(), w.txtAge->text(), w.txtSex->text(), w.txtId->text(), QString(),
                           field("RoomID"), field("Transdate"), interpretation, field("Radiologist"), QString(),
                           QString(), field("FileNum"), QString(), SignedOnEmployeeCode(), field("Radiologist2"),
                           field("Remarks")});

    // Section "Q" counts on the x-ray tab alone: a CT-scan with that value still gets the "CT-SCAN
    // SECTION" heading and the title "INTERPRETATION".
    const bool mammography = tab == ResultTab_Xray && field("XraySectionID") == QLatin1String("Q");
    const QString section = tab == ResultTab_CTScan ? QStringLiteral("CT-SCAN SECTION")
                            : mammography           ? QStringLiteral("MAMMOGRAPHY SECTION")
                                                    : QStringLiteral("RADIOLOGY SECTION");
    const QString title = mammography ? QStringLiteral("MAMMOGRAPHY REPORT") : QStringLiteral("INTERPRETATION");
    // Ten values in the order of the report's parameters; the title chosen above is the last.
    const QVariantList values{section,
                              HospitalInfo.HospitalName,
                              HospitalInfo.HospitalAddress,
                              SignedOnEmployeeCode(),
                              QStringLiteral("File No."),
                              field("TranscribedBy"),
                              field("VerifiedBy"),
                              QStringLiteral("Radiologist"),
                              QString(),
                              title};
    // If the report does not open, the preview is skipped and the inquiry is still closed below.
    if (Open_Report(App_Path() + QStringLiteral("\\RadioResult.RPT"), values))
        Show_Report(false, QString(), false);
    inquiry.Close();
}
