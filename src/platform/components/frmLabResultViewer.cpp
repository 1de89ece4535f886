/*
 * Shows a patient's laboratory results in a resizable window. The constructor lays out four
 * heading labels and a grid; Load_Results then fills the labels from the browser's members, calls
 * the stored procedure with its admission, charge slip and request numbers, and writes one grid
 * row per record. Errors are not caught here, so they reach the caller.
 */
#include "platform/components/frmLabResultViewer.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/NumberText.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"

#include <QLabel>

namespace {

const QString kResults = QStringLiteral("LABORATORY..Lab_ResultViewer_GetResults");

// Puts a stored date and time into the server's date form; text that cannot be parsed is shown
// just as it was stored, so no result loses its date.
QString resultMoment(const QString& stored)
{
    QDate day;
    QTime time;
    return DateText::parseParts(stored, day, time) ? DateText::serverDateText(day, time) : stored;
}

} // namespace

frmLabResultViewer::frmLabResultViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLabResultViewer"));
    setWindowTitle(QStringLiteral("Laboratory Results"));
    // Drawn at this size; a larger frame (maximised with the other windows) gives the rows the room.
    resize(twips(13020), twips(6000));
    // The drawn size is also the smallest, so the window can grow but never squeeze the columns.
    setMinimumSize(size());

    ControlBuilder b(this);
    lblPatient = b.label(QStringLiteral("lblPatient"), QString(), 120, 120, 12780, 300);
    lblPatient->setFont(formFont(9, true));
    lblNumbers = b.label(QStringLiteral("lblNumbers"), QString(), 120, 450, 12780, 300);
    lblParticulars = b.label(QStringLiteral("lblParticulars"), QString(), 120, 780, 12780, 300);
    lblShown = b.label(QStringLiteral("lblShown"), QString(), 120, 1110, 12780, 300);
    lblShown->setFont(formFont(9, true));
    mshflexResults = b.add<MSHFlexGrid>(QStringLiteral("mshflexResults"), 120, 1500, 12780, 4380);
    mshflexResults->setSelectionMode(MSHFlexGrid::SelectionByRow);

    // The labels stretch in width only, while the grid follows all four edges and takes up the
    // extra height.
    followEdges(lblPatient, Qt::LeftEdge | Qt::RightEdge);
    followEdges(lblNumbers, Qt::LeftEdge | Qt::RightEdge);
    followEdges(lblParticulars, Qt::LeftEdge | Qt::RightEdge);
    followEdges(lblShown, Qt::LeftEdge | Qt::RightEdge);
    followEdges(mshflexResults, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

int frmLabResultViewer::Load_Results(Connection& connection, const clsLabResultBrowser& browser)
{
    lblPatient->setText(browser.PatientName.trimmed());
    // The three values go into one arg call, which replaces the markers in a single pass: a value
    // that itself contains %2 is left as it is.
    lblNumbers->setText(QStringLiteral("Hospital No.: %1     Admission No.: %2     Room: %3")
                            .arg(browser.HospitalNumber, browser.IDNumber, browser.RoomNumber));
    lblParticulars->setText(QStringLiteral("Age: %1     Sex: %2").arg(browser.age.trimmed(), browser.sex.trimmed()));
    // An empty request number means the whole charge slip was asked for, so only the slip is
    // named.
    lblShown->setText(browser.RequestNum.isEmpty()
                          ? QStringLiteral("Charge Slip: %1").arg(browser.CSnumber)
                          : QStringLiteral("Request No.: %1     Charge Slip: %2").arg(browser.RequestNum, browser.CSnumber));

    // The arguments go by position: admission, charge slip, request. An empty request number is
    // still passed, to keep the order.
    Recordset rs = connection.CallProcedure(kResults, {browser.IDNumber, browser.CSnumber, browser.RequestNum});
    MSHFlexGrid& g = *mshflexResults;
    g.Clear();
    g.setFixedRows(1);
    g.setFixedCols(0);
    // The seven headings, the seven widths and the ResultCol values share one order, so a new
    // column must be added to all three. The > sets the Result figures to the right.
    g.setLayout(QStringLiteral("<Request No.|<Result Date/Time|<Section|<Examination|>Result|<Normal Values|<Med. Tech."),
                {1100, 2100, 2200, 2300, 1400, 1600, 1920});
    int count = 0;
    // count follows the records and not the grid's rows, so an empty answer returns 0 even though
    // the grid still has its heading.
    for (; !rs.eof(); rs.MoveNext(), ++count) {
        const int row = g.fillOrAppendRow(ResultCol::RequestNum);
        g.setTextMatrix(row, ResultCol::RequestNum, rs.text(QStringLiteral("RequestNum")));
        g.setTextMatrix(row, ResultCol::ResultDate, resultMoment(rs.text(QStringLiteral("Resultdate"))));
        g.setTextMatrix(row, ResultCol::Section, rs.text(QStringLiteral("SectionName")).trimmed());
        g.setTextMatrix(row, ResultCol::Exam, rs.text(QStringLiteral("LabExam")));
        g.setTextMatrix(row, ResultCol::Result, resultFigureText(rs.Fields(QStringLiteral("Result"))));
        g.setTextMatrix(row, ResultCol::NormalValue, rs.text(QStringLiteral("NormalValue")));
        g.setTextMatrix(row, ResultCol::MedTech, rs.text(QStringLiteral("MedTech")));
    }
    rs.Close();
    return count;
}
