/*
 * Drives the result tabs of an opened patient record through real clicks, key presses and tab
 * changes, and checks what the grids, labels, buttons, message boxes and report viewers then hold.
 * Selecting a tab loads its list if the patient's reload flag for it is set; clicking a row fills
 * that tab's boxes; a button then prints or opens the row. The fixture counts procedure calls, can
 * inject a failure, queues message box answers and collects the viewers opened. Expected values
 * depend on the fixture's stored rows, so tests that need other data change the tables before the
 * load that should see the change.
 */
#include "results/ResultsFixture.h"

#include "platform/components/clsSignedOn.h"

#include <algorithm>

namespace {

// Collects column 1 from row 1 down, because row 0 is the heading. An empty result list still has
// one blank row (Rows() is 2), so it yields a list holding one empty string, not an empty list.
QStringList keys(const MSHFlexGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, 1);
    return out;
}

} // namespace

using ResultTabs = ResultsFixture;

// Each tab asks its source once per opened patient; Refresh asks again; a failed load is retried
// at the tab's next selection.
TEST_F(ResultTabs, EachTabLoadsOncePerPatientAndAgainOnRefreshOrAfterAFailure)
{
    // X-ray, ultrasound and laboratory load through this one procedure, so the counts below are a
    // running total over the three tabs: 1 after opening, 2 after ultrasound, 3 after laboratory,
    // 4 after the ultrasound Refresh.
    const QString ward = QStringLiteral("STATION..sp_Ward_GetResults");
    ResultTabsArea& area = openResults();
    frmFinal& w = frmFinal::Get();
    EXPECT_EQ(area.tabSSTab2->currentIndex(), ResultTab::Xray);
    EXPECT_EQ(callsOf(ward), 1);
    // A cleared flag means the tab is loaded for this patient; a set one makes the next selection
    // load it.
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Xray]);
    // The admission's own results only, the latest first.
    EXPECT_EQ(keys(*area.mshflexXray), (QStringList{"XR-2", "XR-1"}));

    // Index 8 is "View Results". Going to another page of the record and back must not count as a
    // new patient, so the total stays at 1.
    w.tabSSTab1->setCurrentIndex(0);
    w.tabSSTab1->setCurrentIndex(8);
    showTab(area, ResultTab::Xray);
    EXPECT_EQ(callsOf(ward), 1);

    showTab(area, ResultTab::Ultrasound);
    EXPECT_EQ(callsOf(ward), 2);
    showTab(area, ResultTab::Laboratory);
    EXPECT_EQ(callsOf(ward), 3);
    // Leaving "View Results" on the laboratory tab and coming back loads nothing.
    w.tabSSTab1->setCurrentIndex(0);
    w.tabSSTab1->setCurrentIndex(8);
    showTab(area, ResultTab::Ultrasound);
    EXPECT_EQ(callsOf(ward), 3);

    // The row goes straight into the table behind the window's back. The grid must keep showing
    // US-1 alone until Refresh, which proves that the list is what the last load read. Dated 12
    // December, US-2 then comes first.
    session->db().exec(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbRadioResult (TransNum, RevenueID, IDNum, ResultDate) VALUES ('US-2', 'US', '512001', "
        "'2026-12-12 08:00:00')"));
    EXPECT_EQ(keys(*area.mshflexUltra), QStringList{"US-1"});
    press(area.cmdResultU[0]);
    EXPECT_EQ(callsOf(ward), 4);
    EXPECT_EQ(keys(*area.mshflexUltra), (QStringList{"US-2", "US-1"}));
    // Refresh leaves the flag cleared as well, so selecting the tab again would not repeat the
    // load.
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Ultrasound]);

    // The failure has to be armed before the tab is selected, since the selection itself runs the
    // load. It is not disarmed here, yet the second selection is expected to succeed, so it must
    // strike one call only.
    failOn = QStringLiteral("STATION..Nurse_GetHrt");
    showTab(area, ResultTab::HeartStation);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_TRUE(session->boxes().last().text.contains(QStringLiteral("injected failure")));
    // The flag is cleared only by a load that succeeds; were it cleared before the call, the
    // failed tab would stay empty for this patient.
    EXPECT_TRUE(CurrentPatient.ReloadResults[ResultTab::HeartStation]);
    // Another tab is selected in between because a tab widget reports a change only when its
    // current page really changes.
    showTab(area, ResultTab::Xray);
    showTab(area, ResultTab::HeartStation);
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::HeartStation]);
    EXPECT_EQ(keys(*area.mshflexHeart), QStringList{"HS-1"});
    // The failed call counts too: one that failed and one that loaded.
    EXPECT_EQ(callsOf(QStringLiteral("STATION..Nurse_GetHrt")), 2);

    // The rehabilitation tab has no Refresh: once per patient.
    showTab(area, ResultTab::RehabMedicine);
    showTab(area, ResultTab::Xray);
    showTab(area, ResultTab::RehabMedicine);
    EXPECT_EQ(callsOf(QStringLiteral("STATION..Nurse_GetPT")), 1);
}

// Follows one x-ray from list to boxes to printed report, then prints again after a Refresh to
// show that the print takes its data from the grid's current row and not from the boxes on screen.
TEST_F(ResultTabs, XrayRowShowsItsDetailsAndPrintsItsOwnInterpretationEvenAfterARefresh)
{
    ResultTabsArea& area = openResults();
    MSHFlexGrid& g = *area.mshflexXray;
    EXPECT_EQ(g.FormatString().split(QLatin1Char('|')).size(), 9);
    EXPECT_EQ(g.ColWidth(0), 1);
    EXPECT_EQ(g.ColWidth(1), 1001);
    EXPECT_EQ(g.ColWidth(2), 3001);
    // The x-ray list reads no middle name.
    EXPECT_EQ(g.TextMatrix(2, 7), QString());
    EXPECT_EQ(g.TextMatrix(2, 5), QStringLiteral("REYES"));
    // Print is off until a row has been clicked.
    EXPECT_FALSE(area.cmdResultX[2]->isEnabled());

    // The latest result is listed first, so row 2 is XR-1 and row 1 is XR-2.
    click(&g, 2);
    EXPECT_EQ(texts(area.lblXrayInfo, 6, 9),
              (QStringList{"XR-1", "12/08/2026 09:00:00 AM", "12/09/2026 10:00:00 AM", "CHEST PA"}));
    // The name is joined as last name, " , ", first name, a blank, middle name. With no middle
    // name in this list, "REYES" and "ANA" give "REYES , ANA " with the blank left at the end.
    EXPECT_EQ(area.lblXrayInfo[11]->text(), QStringLiteral("REYES , ANA "));
    // The apostrophe is there on purpose: the same text must come through unbroken when printing
    // writes it to the staging table, which is checked further down.
    EXPECT_EQ(area.txtXrayInterp->toPlainText(), QStringLiteral("O'NEIL SIGN ABSENT; NO MASS."));

    press(area.cmdResultX[2]);
    ASSERT_EQ(reporttest::viewers().size(), 1);
    // Kept so that the second print's viewer can be told from this one without relying on the
    // order of the viewers.
    frmReportViewer* first = reporttest::viewers().first();
    EXPECT_EQ(first->windowTitle(), QString());
    const QString text = viewerText(first);
    for (const char* part : {"MAMMOGRAPHY SECTION", "MAMMOGRAPHY REPORT", "Transcribed by: TRX   Verified by: ",
                             "Printed by: E-0001", "O'NEIL SIGN ABSENT", "Examination: CHEST PA",
                             "Hospital #: 100101   Adm. #: 512001", "File No. F-77",
                             "Radiologist: REYES, ANA CRUZ   TAN, CARLO YU"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // The hospital's name heads the print once.
    EXPECT_EQ(text.count(QStringLiteral("GENERAL HOSPITAL")), 1) << text.toStdString();
    // Printing writes a row to this table for the report. Rows stay after the print, so the second
    // print adds to them, and the later check must read the highest PrintID.
    Recordset staged = session->db().query(QStringLiteral(
        "SELECT PatientName, HospNum, IDNum, Examination, RoomID, Interpretation, Radiologist, Radiologist2, FileNum, "
        "UserID, Remarks, Blank9 FROM RADIOLOGY..tbRadioResultPrint ORDER BY PrintID"));
    ASSERT_EQ(staged.RecordCount(), 1);
    // The staged name is the one shown in the record's patient box, whereas the radiologists are
    // staged with their middle names, which the x-ray list does not read.
    EXPECT_EQ(staged.text("PatientName"), frmFinal::Get().txtPatient->text());
    EXPECT_EQ(staged.text("IDNum"), QStringLiteral("512001"));
    EXPECT_EQ(staged.text("Examination"), QStringLiteral("CHEST PA"));
    EXPECT_EQ(staged.text("Interpretation"), QStringLiteral("O'NEIL SIGN ABSENT; NO MASS."));
    EXPECT_EQ(staged.text("Radiologist"), QStringLiteral("REYES, ANA CRUZ"));
    EXPECT_EQ(staged.text("Radiologist2"), QStringLiteral("TAN, CARLO YU"));
    EXPECT_EQ(staged.text("FileNum"), QStringLiteral("F-77"));
    EXPECT_EQ(staged.text("UserID"), QStringLiteral("E-0001"));
    EXPECT_EQ(staged.text("Blank9"), QString());

    // Refresh empties the boxes and leaves Print on; what prints is the current row, with its own
    // interpretation and its own section ("q" is not mammography).
    press(area.cmdResultX[0]);
    EXPECT_EQ(area.txtXrayInterp->toPlainText(), QString());
    EXPECT_EQ(area.lblXrayInfo[6]->text(), QString());
    press(area.cmdResultX[2]);
    ASSERT_EQ(reporttest::viewers().size(), 2);
    // This is not XR-1's text, although XR-1 was the last row clicked: the reload moved the
    // current row, and the print follows it.
    EXPECT_EQ(session->db().scalar(
                  QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbRadioResultPrint ORDER BY PrintID DESC LIMIT 1")),
              QStringLiteral("SKULL INTACT."));
    QString second;
    // With exactly two viewers asserted above, the one that is not the first belongs to the second
    // print.
    for (frmReportViewer* viewer : reporttest::viewers())
        if (viewer != first)
            second = viewerText(viewer);
    EXPECT_TRUE(second.contains(QStringLiteral("RADIOLOGY SECTION")));
    EXPECT_TRUE(second.contains(QStringLiteral("INTERPRETATION")));
    EXPECT_EQ(session->db().count(QStringLiteral("RADIOLOGY..tbRadioResultPrint")), 2);
}

// The radiology tabs share one label array, lblXrayInfo, with their own index ranges (x-ray from
// 6, ultrasound 12 and 17, CT 29), but have separate interpretation boxes. That split decides
// which texts a reload clears and which it leaves.
TEST_F(ResultTabs, UltrasoundAndCTKeepTheirOwnBoxesAndAnEmptyListDisablesPrint)
{
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::Ultrasound);
    EXPECT_EQ(area.mshflexUltra->TextMatrix(1, 7), QStringLiteral("YU"));
    // isVisible() is also false for a widget on an unselected page, so the ultrasound tab has to
    // be showing for this to say something about the button itself.
    EXPECT_FALSE(area.cmdResultU[2]->isVisible());
    click(area.mshflexUltra, 1);
    EXPECT_EQ(area.lblXrayInfo[17]->text(), QStringLiteral("US-1"));
    EXPECT_EQ(area.lblXrayInfo[12]->text(), QStringLiteral("TAN , CARLO YU"));
    // The ultrasound Refresh empties its interpretation but leaves its labels, so US-1 is still
    // named afterwards.
    press(area.cmdResultU[0]);
    EXPECT_EQ(area.txtUltraInterp->toPlainText(), QString());
    EXPECT_EQ(area.lblXrayInfo[17]->text(), QStringLiteral("US-1"));
    // Clicked again to put the interpretation back; otherwise the check after the x-ray reload
    // would compare against a box that was already empty.
    click(area.mshflexUltra, 1);
    // The x-ray load empties every radiology tab's boxes, but not the others' texts.
    showTab(area, ResultTab::Xray);
    press(area.cmdResultX[0]);
    EXPECT_EQ(area.lblXrayInfo[17]->text(), QString());
    EXPECT_EQ(area.txtUltraInterp->toPlainText(), QStringLiteral("BOTH KIDNEYS SMALL."));

    showTab(area, ResultTab::CTScan);
    // An empty list keeps the heading and one blank row. Clicking that blank row must neither fill
    // the labels nor turn Print on.
    EXPECT_EQ(area.mshflexCT->Rows(), 2);
    EXPECT_EQ(area.mshflexCT->TextMatrix(1, 1), QString());
    EXPECT_EQ(area.cmdCtexit[1]->text(), QStringLiteral("&Exit"));
    click(area.mshflexCT, 1);
    EXPECT_FALSE(area.cmdCtexit[2]->isEnabled());
    EXPECT_EQ(area.lblXrayInfo[29]->text(), QString());
    EXPECT_EQ(reporttest::viewers().size(), 0);
}

TEST_F(ResultTabs, LaboratoryListIsColouredBySectionAndOpensTheViewerForTheRowShown)
{
    QStringList tabularFor;
    // Stands in for the tabular layout and records the admission it is asked for. The size is set
    // before the cells are written. Row 1 is a section heading, row 2 an exam, and the last column
    // holds the exam code that the graph is later opened with.
    ResultViewers::setLabTabularLoader([&](const QString& id, MSHFlexGrid& grid) {
        tabularFor << id;
        grid.Clear();
        grid.setCols(4);
        grid.setRows(3);
        grid.setTextMatrix(1, 0, QStringLiteral("CLINICAL CHEMISTRY"));
        grid.setTextMatrix(2, 0, QStringLiteral(" CREATININE"));
        grid.setTextMatrix(2, 3, QStringLiteral("L001 "));
    });
    QStringList shown;
    // The hook sees other component calls too, so only Show_Results is recorded; two are expected,
    // one for each View button pressed.
    ComponentSeam::setHook([&](const QString& call) {
        if (call.startsWith(QStringLiteral("clsLabResultBrowser.Show_Results")))
            shown << call;
    });
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::Laboratory);
    MSHFlexGrid& g = *area.mshflexLab;
    EXPECT_EQ(keys(g), (QStringList{"RQ-1", "RQ-2", "RQ-3", "RQ-4"}));
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("CREATININE"));
    EXPECT_EQ(g.TextMatrix(1, 6), QStringLiteral(" CS-100 "));
    // Chemistry; hematology with trailing blanks; "MICROBIOLOGY" (not the lab's spelling); small letters.
    EXPECT_EQ(g.CellBackColor(1, 1), QColor(255, 192, 192));
    // A second column of the same row shows that the colour covers more than the key cell.
    EXPECT_EQ(g.CellBackColor(1, 6), QColor(255, 192, 192));
    EXPECT_EQ(g.CellBackColor(2, 3), QColor(255, 128, 128));
    // An invalid QColor means that no colour was set: a section name that does not match exactly,
    // in spelling or in case, leaves its row uncoloured.
    EXPECT_FALSE(g.CellBackColor(3, 1).isValid());
    EXPECT_FALSE(g.CellBackColor(4, 1).isValid());
    // The tabular grid is filled along with the list when the tab loads, not when its button is
    // pressed; having rows in it is what enables the button.
    EXPECT_EQ(tabularFor, QStringList{"512001"});
    EXPECT_TRUE(area.cmdTabular->isEnabled());
    EXPECT_FALSE(area.cmdLabView[0]->isEnabled());

    click(&g, 1);
    // The grid keeps the stored blanks (" CS-100 "), but the selected slip is trimmed before it
    // goes to the browser.
    EXPECT_EQ(area.SelectedChargeSlip, QStringLiteral("CS-100"));
    press(area.cmdLabView[1]);
    // A reference to the shared browser object, so the checks below see what the latest button
    // press has set. Button 1 asks for the whole slip with no request number and no printing;
    // button 0 asks for the row's request alone and prints it.
    const clsLabResultBrowser& b = *LabResultBrowser;
    EXPECT_EQ(b.CSnumber, QStringLiteral("CS-100"));
    EXPECT_EQ(b.RequestNum, QString());
    EXPECT_FALSE(b.AutoPrint);
    EXPECT_EQ(b.SQLConnection, &Db());
    EXPECT_EQ(b.IDNumber, QStringLiteral("512001"));
    EXPECT_EQ(b.HospitalNumber, QStringLiteral("100101"));
    EXPECT_EQ(b.UserID, QStringLiteral("E-0001"));
    EXPECT_EQ(b.StationID, QStringLiteral("ER"));
    press(area.cmdLabView[0]);
    EXPECT_EQ(b.RequestNum, QStringLiteral("RQ-1"));
    EXPECT_TRUE(b.AutoPrint);
    EXPECT_EQ(shown.size(), 2);
    // One exam's results print at once: here, with no printer, as a PDF that a box names.
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(labViewers().size(), 2u);
    // The PDF notice is still in the list of boxes; without clearing it, the count of one box
    // below would fail.
    session->boxes().clear();

    press(area.cmdTabular);
    EXPECT_TRUE(area.mshflexLabTabular->isVisible());
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(area.cmdTabular->text(), QStringLiteral("View Complete List"));
    EXPECT_FALSE(area.cmdLabView[1]->isEnabled());
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    session->boxes().answer(vbNo);
    click(area.mshflexLabTabular, 2);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("View Graph?"));
    EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
    EXPECT_EQ(session->boxes().last().style, vbYesNo);
    EXPECT_EQ(reporttest::viewers().size(), 0);
    session->boxes().answer(vbYes);
    click(area.mshflexLabTabular, 2);
    ASSERT_EQ(reporttest::viewers().size(), 1);
    EXPECT_TRUE(viewerText(reporttest::viewers().first()).contains(QStringLiteral("Admission #: 512001   Exam: L001")));

    // Back on the list, the row moved by key: the slip viewed is that row's, not the last one clicked.
    press(area.cmdTabular);
    EXPECT_TRUE(area.cmdLabView[1]->isEnabled());
    g.view()->setFocus();
    // Moving by key changes the grid's current row without a click, from row 1 to row 2, whose
    // slip is CS-101.
    QTest::keyClick(g.view(), Qt::Key_Down);
    settle();
    ASSERT_EQ(g.Row(), 2);
    press(area.cmdLabView[1]);
    EXPECT_EQ(b.CSnumber, QStringLiteral("CS-101"));
    // The view in force and the slip survive a reload.
    press(area.cmdExitResultL[1]);
    EXPECT_FALSE(area.cmdLabView[0]->isEnabled());
    EXPECT_EQ(area.SelectedChargeSlip, QStringLiteral("CS-101"));
    // One layout call for the first load and one for this reload; switching between the two views
    // made none.
    EXPECT_EQ(tabularFor.size(), 2);
    ComponentSeam::reset();
}

// By keyboard the laboratory's buttons come as they stand, left to right, after the list: a row
// picked by the arrows is viewed with two presses of Tab at most, never past Refresh List.
TEST_F(ResultTabs, TabGoesFromTheLaboratoryListAlongItsButtonsLeftToRight)
{
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::Laboratory);
    area.cmdTabular->setEnabled(true);
    area.cmdLabView[0]->setEnabled(true);
    area.cmdLabView[1]->setEnabled(true);
    QList<QWidget*> buttons{area.cmdTabular, area.cmdExitResultL[0], area.cmdExitResultL[1], area.cmdLabView[0],
                            area.cmdLabView[1]};
    QStringList walked;
    QWidget* at = area.mshflexLab;
    // The focus chain is circular, so the walk is capped at 200 steps. A button missing from the
    // chain then leaves the list short and the comparison fails instead of looping for ever. Names
    // are recorded once, so the buttons need distinct object names.
    for (int step = 0; step < 200 && walked.size() < buttons.size(); ++step) {
        at = at->nextInFocusChain();
        if (buttons.contains(at) && !walked.contains(at->objectName()))
            walked << at->objectName();
    }
    // Sorted only after the walk, which uses the list just for membership. x() is measured from
    // the parent, so the order means something only while the buttons share one parent.
    std::sort(buttons.begin(), buttons.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList leftToRight;
    for (QWidget* button : buttons)
        leftToRight << button->objectName();
    EXPECT_EQ(walked, leftToRight);
}

TEST_F(ResultTabs, LaboratoryWithoutResultsOrTabularLayoutOffersNothing)
{
    // Deleted before the record opens, so that the tab's first load already finds nothing. The
    // grid then keeps its blank row but is disabled, and no message appears.
    session->db().exec(QStringLiteral("DELETE FROM LABORATORY..tbLabResult WHERE IDNum = '512001'"));
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::Laboratory);
    EXPECT_EQ(area.mshflexLab->Rows(), 2);
    EXPECT_FALSE(area.mshflexLab->isEnabled());
    // With no layout installed the tabular grid stays empty.
    EXPECT_FALSE(area.cmdTabular->isEnabled());
    EXPECT_TRUE(session->boxes().boxes().empty());
}

TEST_F(ResultTabs, HeartRehabAndNuclearShowTheClickedResult)
{
    QStringList viewed;
    // Replaces the heart report viewer with a recorder, so View can be checked by the request
    // number it passes on.
    ResultViewers::setHeartResultViewer([&](const QString& request) { viewed << request; });
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::HeartStation);
    MSHFlexGrid& heart = *area.mshflexHeart;
    EXPECT_EQ(OrderingFixture::rowCells(heart, 1),
              (QStringList{"HS-1", "ECG 12 LEADS", "12/08/2026 09:00:00 AM", "12/08/2026 12:00:00 PM", "D",
                           "REYES, ANA CRUZ", "TAN, CARLO YU"}));
    EXPECT_FALSE(area.cmdExitResultE[2]->isEnabled());
    click(&heart, 1);
    // The range takes in both ends, labels 6 to 11, and the six values match the grid row in a
    // different order.
    EXPECT_EQ(texts(area.lblHEart, 6, 11), (QStringList{"HS-1", "12/08/2026 09:00:00 AM", "12/08/2026 12:00:00 PM",
                                                        "ECG 12 LEADS", "REYES, ANA CRUZ", "TAN, CARLO YU"}));
    press(area.cmdExitResultE[2]);
    EXPECT_EQ(viewed, QStringList{"HS-1"});
    // A reload that finds nothing leaves View on; it then names no request.
    session->db().exec(QStringLiteral("DELETE FROM CARDIO..tbHrtLogBook"));
    press(area.cmdExitResultE[1]);
    EXPECT_FALSE(heart.isEnabled());
    EXPECT_EQ(texts(area.lblHEart, 6, 11), QStringList(6, QString()));
    press(area.cmdExitResultE[2]);
    EXPECT_EQ(viewed, (QStringList{"HS-1", ""}));

    showTab(area, ResultTab::RehabMedicine);
    EXPECT_EQ(area.mshflexPT->TextMatrix(1, 1), QStringLiteral("REF-1"));
    click(area.mshflexPT, 1);
    EXPECT_EQ(area.txtPT[0]->toPlainText(), QStringLiteral("IMPROVED GAIT"));
    // A field without a stored text shows as empty and does not shift the one after it.
    EXPECT_EQ(area.txtPT[1]->toPlainText(), QString());
    EXPECT_EQ(area.txtPT[2]->toPlainText(), QStringLiteral("CONTINUE THERAPY"));
    EXPECT_TRUE(area.txtPT[0]->isReadOnly());

    showTab(area, ResultTab::Nuclear);
    click(area.mshflexNuclear, 1);
    EXPECT_EQ(texts(area.lblNuclearInfo, 5, 9),
              (QStringList{"NU-1", "12/08/2026 09:00:00 AM", "12/09/2026 09:00:00 AM", "RENAL SCAN", "LIM , BEN "}));
    EXPECT_EQ(area.txtNucInterp->toPlainText(), QStringLiteral("NORMAL RENAL PERFUSION."));
    press(area.cmdNuclear[0]);
    EXPECT_EQ(area.txtNucInterp->toPlainText(), QString());
    EXPECT_EQ(area.lblNuclearInfo[5]->text(), QString());
}

TEST_F(ResultTabs, PulmonaryAndNeurologyOpenTheirReports)
{
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::Pulmonary);
    MSHFlexGrid& pulmo = *area.mshflexPulmo;
    EXPECT_EQ(keys(pulmo), (QStringList{"PA-2", "PA-1"}));
    EXPECT_FALSE(area.cmdViewPulmo->isEnabled());
    click(&pulmo, 1);
    // PA-2 has no physician name. The same joining of parts then leaves just the separators: " , "
    // followed by the blank before the middle name.
    EXPECT_EQ(area.lblPulmoInfo[9]->text(), QStringLiteral(" ,  "));
    click(&pulmo, 2);
    EXPECT_EQ(texts(area.lblPulmoInfo, 5, 9), (QStringList{"PA-1", "12/08/2026 09:00:00 AM", "12/09/2026 09:00:00 AM",
                                                          "SPIROMETRY", "REYES , ANA CRUZ"}));
    EXPECT_FALSE(area.txtPulmoInterpretation->isReadOnly());
    area.txtPulmoInterpretation->setFocus();
    // The box accepts typing, but the report must be built from the stored result, so the typed
    // word may not appear in it.
    QTest::keyClicks(area.txtPulmoInterpretation, QStringLiteral(" TYPED"));
    press(area.cmdViewPulmo);
    ASSERT_EQ(reporttest::viewers().size(), 1);
    frmReportViewer* v = reporttest::viewers().first();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Pulmo Result"));
    const QString text = viewerText(v);
    EXPECT_TRUE(text.contains(QStringLiteral("Trans. #: PA-1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 RIZAL AVENUE")));
    EXPECT_TRUE(text.contains(QStringLiteral("Printed by: ") + SignedOn->employeename()));
    EXPECT_FALSE(text.contains(QStringLiteral("TYPED")));
    press(area.cmdPulmo[0]);
    // Here Refresh turns View off until a row is clicked again, unlike the x-ray tab, which leaves
    // Print on.
    EXPECT_FALSE(area.cmdViewPulmo->isEnabled());
    EXPECT_EQ(area.txtPulmoInterpretation->toPlainText(), QString());

    showTab(area, ResultTab::Neurology);
    MSHFlexGrid& neuro = *area.mshflexNeuro;
    EXPECT_EQ(OrderingFixture::rowCells(neuro, 1),
              (QStringList{"E001", "ELECTROENCEPHALOGRAM", "12/09/2026 09:00:00 AM", "CS-300", "NE-1", " A ", "EEG-5"}));
    EXPECT_FALSE(area.cmdNeuro[1]->isEnabled());
    click(&neuro, 1);
    press(area.cmdNeuro[1]);
    click(&neuro, 2);
    press(area.cmdNeuro[1]);
    // The pulmonary report is still open, so the two neurology reports make three.
    ASSERT_EQ(reporttest::viewers().size(), 3);
    QString eeg, emg;
    // Reports are recognised by their headings, not by position, and the pulmonary one is skipped.
    // If a report is absent, its text stays empty and the checks after the loop fail.
    for (frmReportViewer* viewer : reporttest::viewers()) {
        const QString text = viewerText(viewer);
        if (text.contains(QStringLiteral("ELECTROENCEPHALOGRAM REPORT")))
            eeg = text;
        else if (text.contains(QStringLiteral("EMG-NCV REPORT")))
            emg = text;
        else
            continue;
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Neurology Results Viewing"));
    }
    EXPECT_TRUE(eeg.contains(QStringLiteral("File #: EEG-5"))) << eeg.toStdString();
    EXPECT_TRUE(emg.contains(QStringLiteral("File #: EMG-6"))) << emg.toStdString();
    EXPECT_TRUE(emg.contains(QStringLiteral("Nerve Conduction Velocity: file EMG-6, hospital # 100101")));
    EXPECT_TRUE(emg.contains(QStringLiteral("Electromyography: file EMG-6, hospital # 100101")));

    // Neurology keeps View on after a reload that finds rows and turns it off only when the list
    // comes back empty, so the same button is pressed before and after the delete.
    press(area.cmdNeuro[0]);
    EXPECT_TRUE(area.cmdNeuro[1]->isEnabled());
    session->db().exec(QStringLiteral("DELETE FROM CLINICAL_AREA..tbNeuroRequest"));
    press(area.cmdNeuro[0]);
    EXPECT_FALSE(area.cmdNeuro[1]->isEnabled());
    EXPECT_FALSE(neuro.isEnabled());
    EXPECT_TRUE(session->boxes().boxes().empty());
}

TEST_F(ResultTabs, ExitOfAResultTabIsTheRecordsCommonExit)
{
    ResultTabsArea& area = openResults();
    // Answering No must leave the record open, which also keeps the window valid for the final
    // check.
    session->boxes().answer(vbNo);
    press(area.cmdResultX[1]);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Do you want to Exit?"));
    EXPECT_TRUE(frmFinal::Loaded());
}

// As the program starts: the tabs reach the laboratory's day-by-day table and the heart station's
// reports through the shared instances.
TEST_F(ResultTabs, TheSharedResultClassesServeTheTabularViewAndTheHeartStationView)
{
    // Must come before the laboratory tab is selected, because the tabular grid is filled during
    // that load.
    ResultViewers::installSharedClasses();
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::Laboratory);
    MSHFlexGrid& tabular = *area.mshflexLabTabular;
    EXPECT_TRUE(area.cmdTabular->isEnabled());
    // Zero is the heading row and so serves as "not found". The exam code is looked up in the last
    // column, as the layout does not promise a fixed row for it.
    int creatinine = 0;
    for (int r = 2; r < tabular.Rows(); ++r)
        if (tabular.TextMatrix(r, tabular.Cols() - 1) == QLatin1String("L001"))
            creatinine = r;
    ASSERT_GT(creatinine, 0);
    press(area.cmdTabular);
    session->boxes().answer(vbYes);
    click(&tabular, creatinine);
    ASSERT_EQ(reporttest::viewers().size(), 1);
    EXPECT_TRUE(viewerText(reporttest::viewers().first()).contains(QStringLiteral("Exam: L001")));

    showTab(area, ResultTab::HeartStation);
    click(area.mshflexHeart, 1);
    press(area.cmdExitResultE[2]);
    // The laboratory graph is still open, so the heart report is the second viewer.
    ASSERT_EQ(reporttest::viewers().size(), 2);
    QStringList titles;
    for (frmReportViewer* v : reporttest::viewers())
        titles << v->windowTitle();
    EXPECT_TRUE(titles.contains(QStringLiteral("ELECTROCARDIOGRAM"))) << titles.join(QLatin1Char('|')).toStdString();
    reporttest::closeAllViewers();
    // These instances are not locals of the test, so each pointer is set to null after the delete;
    // a later test would otherwise find it pointing at freed memory.
    delete LabTabFormat;
    LabTabFormat = nullptr;
    delete HeartViewer;
    HeartViewer = nullptr;
}

// A record the source gives without its key keeps its row: the next record is listed below it,
// not written over it.
TEST_F(ResultTabs, ARecordWithoutAKeyKeepsItsRow)
{
    // RefNum, the value listed in column 1, is NULL here. With the later result date this record
    // comes first, so REF-1 would overwrite it if the next free row were judged by an empty key.
    session->db().exec(QStringLiteral(
        "INSERT INTO CLINICAL_AREA..tbDeptResult (TransNum, RevenueID, RefNum, RequestNum, IDNum, ExamID, TransDate, "
        "ResultDate, Result) VALUES ('PT-2', 'PT', NULL, 'RQ-PT2', '512001', 'T001', '2026-12-10 09:00:00', "
        "'2026-12-11 09:00:00', 'WALKS UNAIDED')"));
    ResultTabsArea& area = openResults();
    showTab(area, ResultTab::RehabMedicine);
    MSHFlexGrid& rehab = *area.mshflexPT;
    EXPECT_EQ(keys(rehab), (QStringList{"", "REF-1"}));
    EXPECT_EQ(rehab.TextMatrix(1, 2), QStringLiteral("RQ-PT2"));
    // Clicking both rows shows that the texts stay matched to their rows even when the key is
    // blank.
    click(&rehab, 1);
    EXPECT_EQ(area.txtPT[0]->toPlainText(), QStringLiteral("WALKS UNAIDED"));
    click(&rehab, 2);
    EXPECT_EQ(area.txtPT[0]->toPlainText(), QStringLiteral("IMPROVED GAIT"));
}
