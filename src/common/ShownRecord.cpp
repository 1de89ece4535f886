#include "common/ShownRecord.h"

#include "base/Controls.h"
#include "base/MsgBox.h"
#include "shared/Database.h"

ShownRecord::Merge ShownRecord::merge(const Fields& mine, const Fields& now, Side inConflict) const
{
    Merge merge;
    for (size_t i = 0; i < mine.size() && i < now.size(); ++i) {
        const QString was = i < m_shown.size() ? m_shown[i].text : QString();
        const bool hers = mine[i].text != was;
        const bool theirs = now[i].text != was;
        Side side = Side::Mine;
        if (theirs && !hers) {
            side = Side::Theirs;
        } else if (theirs && hers && mine[i].text != now[i].text) {
            merge.conflicts.push_back(i);
            side = inConflict;
        }
        const Field& taken = side == Side::Mine ? mine[i] : now[i];
        merge.changesTheFile = merge.changesTheFile || taken.text != now[i].text;
        merge.fields.push_back(taken);
        merge.sides.push_back(side);
    }
    return merge;
}

namespace {

// A value as the box quotes it; an empty one is said so, not shown as two quotes.
QString quoted(const ShownRecord::Field& field)
{
    const QString value = field.spoken();
    return value.isEmpty() ? QStringLiteral("blank") : QLatin1Char('"') + value + QLatin1Char('"');
}

// Asks whose value the fields both workstations changed take: Yes hers, No the other's, Cancel none.
int askWhoseToKeep(const ShownRecordSave& how, const ShownRecord::Merge& merge, const ShownRecord::Fields& mine,
                   const ShownRecord::Fields& now)
{
    QString text = QStringLiteral("Another workstation saved ") + how.record +
                   QStringLiteral(", and changed what you changed too:\n\n");
    for (size_t i : merge.conflicts)
        text += mine[i].name + QStringLiteral(": yours ") + quoted(mine[i]) +
                QStringLiteral(", the other workstation's ") + quoted(now[i]) + QLatin1Char('\n');
    text += QStringLiteral("\nYes keeps yours there, No takes the other workstation's; either way, what only one of you "
                           "changed is kept as that one saved it. Cancel saves nothing, and your entries stay.");
    // Before the box: once it closes, the keyboard goes back to whatever its window last had.
    handKeyboardFrom(how.save, how.safe);
    return MsgBox(text, vbYesNoCancel | vbExclamation | vbDefaultButton3);
}

} // namespace

std::optional<ShownRecord::Merge> storeOverShown(ShownRecord& shown, const ShownRecord::Fields& mine,
                                                 const ShownRecordSave& how)
{
    // The file as it stood when the nurse answered, and her answer: it holds only while the file
    // still stands so.
    std::optional<ShownRecord::Fields> answeredOver;
    ShownRecord::Side answer = ShownRecord::Side::Mine;
    for (;;) {
        std::optional<ShownRecord::Merge> stored;
        ShownRecord::Fields now;
        ShownRecord::Merge asked;
        InTransaction([&] {
            now = how.readNow();
            ShownRecord::Merge merge = shown.merge(mine, now, answer);
            if (!merge.conflicts.empty() && answeredOver != now) {
                // Nothing written: the transaction ends before the box, which may wait long.
                asked = std::move(merge);
                return;
            }
            how.store(merge);
            stored = std::move(merge);
        });
        if (stored) {
            shown.shown(stored->fields);
            return stored;
        }
        const int reply = askWhoseToKeep(how, asked, mine, now);
        if (reply != vbYes && reply != vbNo)
            return std::nullopt;
        answer = reply == vbYes ? ShownRecord::Side::Mine : ShownRecord::Side::Theirs;
        answeredOver = now;
    }
}
