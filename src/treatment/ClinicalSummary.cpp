/*
 * Fills a text box with the summary of one dialysis, writing from top to bottom as the database
 * reads come in, so the order of the statements is the layout. Columns are made only of blanks and
 * padded cells, which line up because the rows use a fixed-width font. Most text goes through one
 * styled writer, while section headings are inserted at the box's own cursor. The previous
 * treatment is looked up by patient and day, the other three reads by dialysis number, and each
 * recordset is closed before the next is opened.
 */
#include "treatment/ClinicalSummary.h"

#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "treatment/TreatmentProcedures.h"

#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

namespace {

// The box keeps each line as a paragraph of its own.
const QString kLineEnd = QStringLiteral("\n");

// Colours as the text writer takes them: blue, green, red from the high byte down.
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kBlack = 0x000000;

// One look for a whole piece of text. The colour has blue in the high byte, so 0xFF0000 here is
// blue; a usual RGB value put here would swap red and blue.
struct Style
{
    qint16 size;
    const char* font;
    quint32 colour;
};
const Style kLargeBlue{14, "Courier New", kBlue};
const Style kMedium{10, "Courier New", kBlack};
const Style kTitle{14, "Monotype Corsiva", kBlue};
const Style kSmall{8, "Courier New", kBlack};

// A negative count gives an empty text, so callers may pass the result of a subtraction.
QString blanks(int n) { return QString(std::max(n, 0), u' '); }

// A left-aligned cell of fixed width; a longer value is written whole.
QString cell(const QString& value, int width) { return padRight(value, width); }

void write(QTextEdit* box, const QString& text, const Style& style)
{
    Put_ClinicalText(box, text, style.size, QString::fromLatin1(style.font), style.colour, false, false);
}

void line(QTextEdit* box, const QString& text, const Style& style) { write(box, text + kLineEnd, style); }

// A section heading: medium and bold, bold switched off again after it. The text writer leaves
// bold alone, so the heading sets it on the box itself.
void heading(QTextEdit* box, const QString& text)
{
    // The format is merged into the box before the insertion, because the inserted text takes the
    // box's current format. The heading does not end its line: a caller that wants a line end puts
    // it in the text or writes it afterwards.
    QTextCharFormat on;
    on.setFontFamilies({QStringLiteral("Courier New")});
    on.setFontItalic(false);
    on.setForeground(QColor(Qt::black));
    on.setFontPointSize(10);
    on.setFontWeight(QFont::Bold);
    box->mergeCurrentCharFormat(on);
    QTextCursor cursor = box->textCursor();
    // Inserting replaces a selection, so selected text is put back in front of the heading and not
    // lost.
    cursor.insertText(cursor.selectedText() + text, box->currentCharFormat());
    // textCursor() hands out a copy; without this the box's own cursor would not follow the
    // insertion.
    box->setTextCursor(cursor);
    // This comes after the cursor is set, since moving it takes up the bold of the text just
    // written. Only the weight is given, so font, size and colour stay.
    QTextCharFormat off;
    off.setFontWeight(QFont::Normal);
    box->mergeCurrentCharFormat(off);
}

// Blanks that centre a text of `length` on column `middle`; a half goes to the even neighbour.
int centring(int middle, qsizetype length)
{
    // With middle 50, a length of 5 gives 47.5 and so 48 blanks, while a length of 7 gives 46.5
    // and so 46. A text longer than twice the middle starts at the left edge.
    return std::max(0, int(std::nearbyint(middle - double(length) / 2)));
}

void centred(QTextEdit* box, const QString& text, int middle, const Style& style)
{
    line(box, blanks(centring(middle, text.size())) + text, style);
}

// The last treatment's figures: the first consultation before the day.
struct LastTreatment
{
    // Pre and post sit side by side: row r of the printed figures uses entries 2r and 2r+1 here
    // for rows 0 to 2, and the same places in the texts, counted from row 3, for rows 3 to 5.
    double numbers[6] = {0, 0, 0, 0, 0, 0};   // weight, gain, UF: pre, post each
    QString texts[6];                         // BP sitting, BP standing, term: pre, post each
};

// Only the first row is used, so the procedure's row order decides which treatment counts as the
// last. Without a row the zeros and empty texts of the struct stand.
LastTreatment readLastTreatment(const QString& hospNum, const QString& day)
{
    static const char* const numberFields[6] = {"PreWeight", "PostWeight", "PreWtGain", "PostWtGain", "PreUF", "PostUF"};
    static const char* const textFields[6] = {"PreBP1", "PostBP1", "PreBP2", "PostBP2", "PreTerm", "PostTerm"};
    LastTreatment last;
    Recordset rs = Db().CallProcedure(TreatmentProcedures::Consultations, {hospNum, day});
    if (!rs.eof()) {
        for (int i = 0; i < 6; ++i) {
            // A null figure becomes 0 and can then no longer be told from a recorded 0.
            const QVariant v = rs.Fields(numberFields[i]);
            last.numbers[i] = v.isNull() ? 0 : v.toDouble();
            last.texts[i] = rs.text(textFields[i]);
        }
    }
    rs.Close();
    return last;
}

// Prints the current row of the treatment without moving it. The row's fields are numbered: Pre1
// to Pre7 and Post1 to Post7 are the assessments, Pre8 to Pre13 and Post8 to Post13 the measures.
void writeTreatment(QTextEdit* box, const Recordset& rs, const LastTreatment& last)
{
    static const char* const assessments[7] = {"Complaint/s  :", "Mental Status:", "Heart        :", "Lungs        :",
                                               "Edema        :", "Access       :", "Others       :"};
    // The labels are all 14 characters, so the first value starts after 5 + 14 + 2 = 21 characters
    // and the second after 21 + 35 + 5 = 61. A value over 35 characters pushes what follows to the
    // right.
    for (int i = 0; i < 7; ++i)
        line(box,
             blanks(5) + QString::fromLatin1(assessments[i]) + blanks(2)
                 + cell(rs.text(QStringLiteral("Pre%1").arg(i + 1)), 35) + blanks(5)
                 + cell(rs.text(QStringLiteral("Post%1").arg(i + 1)), 35),
             kSmall);
    line(box, blanks(5) + QStringLiteral("Signature    :  MD ________________"), kSmall);
    line(box, blanks(5) + QStringLiteral("                Nurse ________________"), kSmall);
    line(box, QString(), kSmall);
    line(box, blanks(5) + QStringLiteral("Dry Weight:                Last Treatment             This Treatment"), kSmall);
    line(box, blanks(5) + QStringLiteral("       kg.                PRE         POST           PRE         POST"), kSmall);
    static const char* const measures[6] = {"Weight", "Wt. gain/removed", "UF goal/achieved", "BP: sitting", "standing",
                                            "Term"};
    // For "standing", i is 4: the last treatment comes from texts 2 and 3 (PreBP2 and PostBP2),
    // this one from Pre12 and Post12. Both name tables in readLastTreatment and the labels here
    // must keep the same order.
    for (int i = 0; i < 6; ++i) {
        // Weight, gain and UF of the last treatment are numbers; the rest are texts.
        const QString lastPre = i < 3 ? shortNumberText(last.numbers[i * 2]) : last.texts[(i - 3) * 2];
        const QString lastPost = i < 3 ? shortNumberText(last.numbers[i * 2 + 1]) : last.texts[(i - 3) * 2 + 1];
        line(box,
             blanks(5) + cell(QString::fromLatin1(measures[i]), 17) + blanks(7) + cell(lastPre, 7) + blanks(5)
                 + cell(lastPost, 7) + blanks(8) + cell(rs.text(QStringLiteral("Pre%1").arg(i + 8)), 7) + blanks(5)
                 + cell(rs.text(QStringLiteral("Post%1").arg(i + 8)), 7),
             kSmall);
    }
    line(box, QString(), kSmall);
}

} // namespace

void composeClinicalSummary(QTextEdit* rtbClinical, const QString& hospNum, const QString& hemoNum,
                            const QString& consultationDay)
{
    rtbClinical->clear();
    rtbClinical->moveCursor(QTextCursor::Start);

    line(rtbClinical, blanks(50), kLargeBlue);
    centred(rtbClinical, HospitalInfo.HospitalName.trimmed(), 50, kMedium);
    centred(rtbClinical, HospitalInfo.HospitalAddress.trimmed(), 50, kMedium);
    // The leading blanks are written in the title's own font, so its middle is counted in that
    // font's blanks and differs from the 50 above. The 16 characters give 90 - 8 = 82 blanks.
    centred(rtbClinical, QStringLiteral("Clinical Summary"), 90, kTitle);
    for (int i = 0; i < 3; ++i)
        line(rtbClinical, QString(), kLargeBlue);
    heading(rtbClinical, blanks(2) + QStringLiteral("ASSESSMENTS :") + blanks(11) + QStringLiteral("PREDIALYSIS")
                             + blanks(15) + QStringLiteral("POSTDIALYSIS"));
    // Closes the heading's line, which was left open.
    write(rtbClinical, kLineEnd, kLargeBlue);

    const LastTreatment last = readLastTreatment(hospNum, consultationDay);

    // Without a treatment row the assessments, the signature lines and all figures are left out,
    // those of the last treatment included.
    Recordset treatment = Db().CallProcedure(TreatmentProcedures::TreatmentInfo, {hemoNum});
    if (!treatment.eof())
        writeTreatment(rtbClinical, treatment, last);
    treatment.Close();

    // The heading and captions appear only when there is a row to list. The blank line after the
    // section is written either way.
    Recordset medications = Db().CallProcedure(TreatmentProcedures::Medications, {hemoNum});
    if (!medications.eof()) {
        heading(rtbClinical, blanks(30) + QStringLiteral("MEDICATIONS") + blanks(30) + QStringLiteral("PHYSICIAN ORDER/S")
                                 + kLineEnd);
        // The captions are size 10 and the rows size 8, so a caption's place cannot be counted
        // from the cell widths below; after changing a width, compare the two on screen.
        line(rtbClinical, QStringLiteral("    Date/Time      Description          Dosage         Route         Initial"),
             kMedium);
        for (; !medications.eof(); medications.MoveNext())
            line(rtbClinical,
                 cell(medications.text("Date/Time"), 18) + blanks(2) + cell(medications.text("Description"), 20)
                     + blanks(2) + cell(medications.text("Dosage"), 20) + blanks(2)
                     + cell(medications.text("Route"), 15) + blanks(2) + cell(medications.text("Initial"), 3),
                 kSmall);
    }
    medications.Close();
    line(rtbClinical, QString(), kSmall);

    Recordset vitals = Db().CallProcedure(TreatmentProcedures::VitalSigns, {hemoNum});
    if (!vitals.eof()) {
        heading(rtbClinical, blanks(30) + QStringLiteral("VITAL SIGNS") + kLineEnd);
        line(rtbClinical, QStringLiteral("    Date/Time      BP     PR   BFR  VP   UFR  UFT        REMARKS/INITIAL"),
             kMedium);
        // The readings are trimmed first, so one that fills its cell is written trimmed too.
        auto reading = [&vitals](const char* field, int width) { return cell(vitals.text(field).trimmed(), width); };
        // The helper above holds the recordset by reference, so it reads whichever row the loop
        // has reached.
        for (; !vitals.eof(); vitals.MoveNext())
            line(rtbClinical,
                 cell(vitals.text("Date/Time"), 18) + blanks(2) + reading("BP", 7) + blanks(2) + reading("PR", 4)
                     + blanks(2) + reading("BFR", 4) + blanks(2) + reading("VP", 4) + blanks(2) + reading("UFR", 4)
                     + blanks(2) + reading("UFT", 4) + blanks(5) + reading("Remarks", 20),
                 kSmall);
    }
    vitals.Close();
    line(rtbClinical, QString(), kSmall);
}
