/*
 * Lists the patient's consultations in a grid and, on View, composes the clinical summary of the
 * grid's current row into a text box. Load_Consultations asks for the list by hospital number and
 * the server's day, then makes the first data row current so that View has a row to work on.
 * cmdClinical_Click reads its keys back from the grid's cells, so the columns laid out from kList
 * have to stay in step with ConsultationCol.
 */
#include "treatment/TreatmentSummaryArea.h"

#include "base/DateText.h"
#include "common/DataList.h"
#include "common/RecordWindow.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "treatment/ClinicalSummary.h"
#include "treatment/TreatmentProcedures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

// ConsultationCol counts a blank column as 0, so the first entry here is column 1 and the
// date/time column 3. Reordering one without the other would hand the wrong cell to the summary.
const DataList kList{{{"<Hemo Number  ", 1400, "HemoNum"},
                      {"<Admision No. ", 1200, "IDNum"},
                      {"<Consultation Date/Time     ", kDateTimeColumnWidth, "AdmDate"}}};

}  // namespace

TreatmentSummaryArea::TreatmentSummaryArea(RecordWindow& window)
    : RecordArea(window, QStringLiteral("Treatment Summary"), Selection::Loads, Building::OnFirstUse)
{
}

void TreatmentSummaryArea::build()
{
    ControlBuilder b = controls();
    // Personal information: captions with value fields that nothing in this system writes.
    QFrame* personal = b.frame(QStringLiteral("fraPersonal"), 120, 60, 8400, 2280);
    b.on(personal).label(QString(), QStringLiteral("PERSONAL INFORMATION"), 60, 30, 3000, 240)->setFont(formFont(9, true));
    const QStringList captions = {QStringLiteral("ADDRESS :"),     QStringLiteral("BIRTH PLACE :"),
                                  QStringLiteral("NATIONALITY :"), QStringLiteral("RELIGION :"),
                                  QStringLiteral("CIVIL STATUS :"), QStringLiteral("SPOUSE :"),
                                  QStringLiteral("FATHER :"),      QStringLiteral("MOTHER :")};
    for (int i = 0; i < captions.size(); ++i) {
        // Two captions share a row, even ones left and odd ones right: SPOUSE, i = 5, lands at
        // left 4230 and top 330 + 2 * 450 = 1230.
        const int left = 60 + (i % 2) * 4170;
        const int top = 330 + (i / 2) * 450;
        b.on(personal).label(QString(), captions[i], left, top, 1300, 270);
        QLabel* value = b.on(personal).label(QString(), QString(), left + 1350, top, 2700, 300);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
    }

    fraConsultations = b.frame(QStringLiteral("fraConsultations"), 8640, 60, 6360, 2280);
    mshflexClin = b.on(fraConsultations).add<MSHFlexGrid>(QStringLiteral("mshflexClin"), 60, 60, 6240, 2160);
    rtbClinical = b.richText(QStringLiteral("rtbClinical"), 120, 2400, 14880, 3480);
    cmdClinical = buttonRow(QStringLiteral("cmdClinical"), {QStringLiteral("&View"), QStringLiteral("Exit")}, 12900, 6000, 1);
    connect(cmdClinical[0], &QPushButton::clicked, this, guarded(QString(), [this] { cmdClinical_Click(0); }));
}

void TreatmentSummaryArea::cmdClinical_Click(int index)
{
    if (index != 0) {
        window().cmdExit_Click();
        return;
    }
    mshflexClin->setFocus();
    const int row = mshflexClin->Row();
    // The consultation's day picks the treatment before it as the last one.
    const QString day = mshflexClin->TextMatrix(row, ConsultationCol::AdmDate).left(10);
    composeClinicalSummary(rtbClinical, patient().HospNum, mshflexClin->TextMatrix(row, ConsultationCol::HemoNum), day);
}

void TreatmentSummaryArea::Load_Consultations()
{
    // The old summary goes first, so it can't stand beside a newly loaded list that it was not
    // composed from.
    rtbClinical->clear();
    layoutDataList(*mshflexClin, kList);

    // The server's date as its clock reads it now, so a list shown after midnight is the new
    // day's.
    Get_ServerDate();
    const QString day = DateText::shortDate(DateText::parse(Session.ServerDate).date());
    Recordset rs = Db().CallProcedure(TreatmentProcedures::Consultations, {patient().HospNum, day});
    // Taken before the fill, which reads through the recordset. With no consultations, View is
    // disabled and cannot be pressed without a row.
    const bool any = !rs.eof();
    mshflexClin->setEnabled(any);
    cmdClinical[0]->setEnabled(any);
    fillDataList(*mshflexClin, rs, kList);
    // Row 0 carries the headings, so row 1 is selected only when the grid has one.
    if (mshflexClin->Rows() > 1)
        mshflexClin->setRow(1);
}
