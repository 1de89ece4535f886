// The laboratory result tab: the complete list coloured by section, the day-by-day table, the
// laboratory's result viewer per exam or per charge slip, and one exam's graph.
#include "results/ResultTabsArea.h"

#include "base/DbError.h"
#include "common/RecordWindow.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsWardActivity.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/VbColor.h"
#include "results/ResultPage.h"
#include "results/ResultViewers.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Keep the entries in the order of LabCol: the first is column 1, the sixth column 6. Reference is
// the column from which the charge slip number is read.
const DataList kLabList = resultList({{"<Request No.", 1000, "RequestNum"},
                                      {"<Result Date/Time  ", kDateTimeColumnWidth, "Resultdate"},
                                      {"<Exam. Code  ", 1000, "LabExamID"},
                                      {"<Exam. Name               ", 4000, "LabExam", DataList::Kind::FreeText},
                                      {"<Section Name             ", 2000, "SectionName", DataList::Kind::FreeText},
                                      {"<Reference", 1000, "Reference"}});

// RequestNum and Reference are also the bounds of the colouring loop, so a column added after
// Reference would stay uncoloured until that loop is changed.
struct LabCol
{
    enum : int { RequestNum = 1, ResultDate, ExamCode, ExamName, SectionName, Reference };
};

// The sections' colours, compared in this order as the laboratory spells its sections (case
// counts; "MICBIOLOGY" is the microbiology section's own spelling).
const struct
{
    // Must equal the trimmed section name letter for letter; a section that matches no entry keeps
    // the grid's normal background.
    const char* section;
    // A raw value meant for vbColor, which turns it into the colour the grid takes.
    quint32 colour;
} kSectionColours[] = {
    {"CLINICAL CHEMISTRY", 0xC0C0FF}, {"HEMATOLOGY", 0x8080FF}, {"SEROLOGY", 0x0080FF},
    {"HISTOPATHOLOGY", 0x80FFFF},     {"MICBIOLOGY", 0x80FF80}, {"BLOOD BANK", 0xFFFF80},
    {"VIROLOGY", 0xFF8080},           {"CLINICAL MICROSCOPY", 0xFF80FF},
};

const QString kViewGraph = QStringLiteral("View Graph?");
// Both captions name the view the button leads to, not the one on screen.
const QString kTabularCaption = QStringLiteral("View Tabular Format");
const QString kCompleteListCaption = QStringLiteral("View Complete List");

// Turns a missing browser object into an error with number 91 where a null pointer would otherwise
// be followed. The error reaches the runGuarded call in cmdLabView_Click.
clsLabResultBrowser& labResultBrowser()
{
    if (!LabResultBrowser)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *LabResultBrowser;
}

// Resumes a grid's drawing however its load ends.
struct DrawingSuspended
{
    // Keeps a reference to the grid, so the grid must outlive this object; use it as a local in
    // the block that does the loading.
    explicit DrawingSuspended(MSHFlexGrid& grid) : grid(grid) { grid.setRedraw(false); }
    ~DrawingSuspended() { grid.setRedraw(true); }
    MSHFlexGrid& grid;
};

} // namespace

void ResultTabsArea::buildLaboratoryTab()
{
    ControlBuilder b = controls().on(page(ResultTab::Laboratory));
    ResultPage::heading(b, ControlBuilder::arrayName(QStringLiteral("lblHead"), 9), QStringLiteral("List of Examinations"),
                        120, 60, 4800);
    mshflexLab = b.add<MSHFlexGrid>(QStringLiteral("mshflexLab"), 120, 420, 11295, 4740);
    mshflexLab->setSelectionMode(MSHFlexGrid::SelectionByRow);
    layoutDataList(*mshflexLab, kLabList);
    // Takes exactly the place of the complete list; one of the two is hidden at any time.
    mshflexLabTabular = b.add<MSHFlexGrid>(QStringLiteral("mshflexLabTabular"), 120, 420, 11295, 4740);
    mshflexLabTabular->setSelectionMode(MSHFlexGrid::SelectionByRow);
    // Sets the starting view. cmdTabular_Click reads this hidden state to decide which way to
    // switch, and there is no separate flag to keep in step.
    mshflexLabTabular->hide();

    // Along the bottom, left to right: the view switch, Refresh List, per slip, per exam, Exit.
    const int top = 5400;
    cmdTabular = b.button(QStringLiteral("cmdTabular"), kTabularCaption, 120, top, 2000, 375);
    // Off until a load has found something in the table to switch to.
    cmdTabular->setEnabled(false);
    cmdExitResultL = b.buttonArray(QStringLiteral("cmdExitResultL"),
                                   {{QStringLiteral("Exit"), 10320, top, 1095, 375},
                                    {QStringLiteral("Refresh List"), 2220, top, 1500, 375}});
    // Index 0 is per exam and 1 per slip, the reverse of their order on screen; the click handler
    // depends on these indices.
    cmdLabView = b.buttonArray(QStringLiteral("cmdLabView"),
                               {{QStringLiteral("View Result Per Exam"), 7620, top, 2600, 375},
                                {QStringLiteral("View Result Per ChageSlip"), 3820, top, 3700, 375}});
    // Tab walks the buttons as they stand, left to right, not in the order the arrays were made.
    QWidget::setTabOrder(mshflexLabTabular, cmdTabular);
    QWidget::setTabOrder(cmdTabular, cmdExitResultL[1]);
    QWidget::setTabOrder(cmdExitResultL[1], cmdLabView[1]);
    QWidget::setTabOrder(cmdLabView[1], cmdLabView[0]);
    QWidget::setTabOrder(cmdLabView[0], cmdExitResultL[0]);

    connect(mshflexLab, &MSHFlexGrid::Click, this, &ResultTabsArea::mshflexLab_Click);
    // A click in the table asks for a graph: the arrows only move through it.
    mshflexLabTabular->setKeyClicks(MSHFlexGrid::ClickOnEnterOnly);
    // Wrapped at the connection because the handler opens a report without a guard of its own.
    connect(mshflexLabTabular, &MSHFlexGrid::Click, this, guarded(QString(), [this] { mshflexLabTabular_Click(); }));
    connect(cmdTabular, &QPushButton::clicked, this, &ResultTabsArea::cmdTabular_Click);
    onArrayClicked(cmdExitResultL, this, [this](int index) { cmdExitResultL_Click(index); });
    onArrayClicked(cmdLabView, this, [this](int index) { cmdLabView_Click(index); });
}

void ResultTabsArea::Get_LabResults()
{
    // Both view buttons go off before the load and come back with a row click, also when the load
    // fails halfway.
    cmdLabView[0]->setEnabled(false);
    cmdLabView[1]->setEnabled(false);
    {
        // The inner block limits the suspension to this grid's fill and colouring, so drawing is
        // on again before the table is loaded.
        DrawingSuspended suspended(*mshflexLab);
        layoutDataList(*mshflexLab, kLabList);
        Recordset results = ResultPage::wardResults().GetResults(Db(), patient().IDNum,
                                                                 QString::fromLatin1(clsWardResults::Laboratory));
        const int count = fillDataList(*mshflexLab, results, kLabList);
        // An empty list is disabled, so the user cannot click in it and thereby turn the view
        // buttons on.
        mshflexLab->setEnabled(count > 0);
        // Starts at 1 because row 0 holds the headings.
        for (int row = 1; row < mshflexLab->Rows(); ++row) {
            const QString section = mshflexLab->TextMatrix(row, LabCol::SectionName).trimmed();
            for (const auto& s : kSectionColours) {
                if (section != QLatin1String(s.section))
                    continue;
                // Colours the whole row, columns 1 to 6, cell by cell; the break after it ends the
                // search at the first matching section.
                for (int col = LabCol::RequestNum; col <= LabCol::Reference; ++col)
                    mshflexLab->setCellBackColor(row, col, vbColor(s.colour));
                break;
            }
        }
    }
    ResultViewers::loadLabTabular(patient().IDNum, *mshflexLabTabular);
    // A blank cell at row 2, column 0 is taken to mean that the table has no results, and the
    // switch stays off.
    cmdTabular->setEnabled(!mshflexLabTabular->TextMatrix(2, 0).isEmpty());
}

// SelectedChargeSlip is shared beyond this class, so it is set as soon as a row is chosen;
// viewLabResult sets it again from the current row.
void ResultTabsArea::mshflexLab_Click()
{
    SelectedChargeSlip = mshflexLab->TextMatrix(mshflexLab->Row(), LabCol::Reference).trimmed();
    cmdLabView[0]->setEnabled(true);
    cmdLabView[1]->setEnabled(true);
}

void ResultTabsArea::cmdExitResultL_Click(int index)
{
    RecordWindow::Action action(window());
    if (index == 1)
        runGuarded(QString(), [this] { Get_LabResults(); });
    else
        window().cmdExit_Click();
}

void ResultTabsArea::cmdLabView_Click(int index)
{
    runGuarded(QString(), [this, index] { viewLabResult(index == 0); });
}

// Hands the browser the current row's slip and the patient's details, then shows it. The browser
// is fetched first, so when it is missing the call ends before anything is changed.
void ResultTabsArea::viewLabResult(bool perExam)
{
    clsLabResultBrowser& browser = labResultBrowser();
    const int row = mshflexLab->Row();
    // The slip goes with the row whose exam is shown: after a reload or a switch of views the
    // current row need not be the row last clicked.
    SelectedChargeSlip = mshflexLab->TextMatrix(row, LabCol::Reference).trimmed();
    const RecordWindow& w = window();
    browser.CSnumber = SelectedChargeSlip;
    // For a whole slip the request number is blank and the slip number alone says what to show;
    // the field is set either way, so no number from an earlier call remains.
    browser.RequestNum = perExam ? mshflexLab->TextMatrix(row, LabCol::RequestNum).trimmed() : QString();
    browser.AutoPrint = perExam;
    // The browser borrows the application's open connection; it is given an address, not a
    // connection of its own.
    browser.SQLConnection = &Db();
    browser.HospitalNumber = w.txtPno->text().trimmed();
    browser.IDNumber = w.txtId->text().trimmed();
    browser.RoomNumber = w.txtRoom->text().trimmed();
    browser.PatientName = w.txtPatient->text();
    browser.age = w.txtAge->text();
    browser.sex = w.txtSex->text();
    browser.Status = QString();
    browser.UserID = SignedOn ? SignedOn->EmployeeCode() : QString();
    browser.StationID = QStringLiteral("ER");
    // Must come last, after all the fields above are set.
    browser.Show_Results();
}

void ResultTabsArea::cmdTabular_Click()
{
    // Read before either grid is changed. isHidden tells whether the grid itself was hidden;
    // isVisible would also be false whenever its tab page is not showing.
    const bool toTabular = mshflexLabTabular->isHidden();
    mshflexLabTabular->setVisible(toTabular);
    mshflexLab->setVisible(!toTabular);
    cmdTabular->setText(toTabular ? kCompleteListCaption : kTabularCaption);
    // The view buttons work on the complete list's current row, so they are off while the table is
    // shown and return with the list, without a new click.
    cmdLabView[0]->setEnabled(!toTabular);
    cmdLabView[1]->setEnabled(!toTabular);
}

void ResultTabsArea::mshflexLabTabular_Click()
{
    // Any answer but Yes, closing the box included, leaves without opening the report.
    if (MsgBox(kViewGraph, vbYesNo, QStringLiteral("Message")) != vbYes)
        return;
    const MSHFlexGrid& g = *mshflexLabTabular;
    // The second value is the last cell of the current row, reached through Cols() so that it is
    // found however many columns the table has.
    const QVariantList values{window().txtId->text().trimmed(), g.TextMatrix(g.Row(), g.Cols() - 1).trimmed()};
    if (Open_Report(App_Path() + QStringLiteral("/LaboratoryResult_InTabularFormat_Graph.rpt"), values))
        Show_Report(false, QString(), false);
}
