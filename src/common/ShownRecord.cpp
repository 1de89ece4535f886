#include "common/ShownRecord.h"

#include "base/Controls.h"
#include "base/MsgBox.h"

QStringList ShownRecord::changedElsewhere(const Fields& now)
{
    QStringList names;
    for (size_t i = 0; i < now.size(); ++i) {
        const QString was = i < m_shown.size() ? m_shown[i].text : QString();
        if (now[i].text != was && !names.contains(now[i].name))
            names << now[i].name;
    }
    if (!names.isEmpty())
        m_shown = now;
    return names;
}

QString sentenceList(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

void tellSavedElsewhere(const QString& text, QWidget* save, QWidget* safe)
{
    // Before the box: once it closes, the keyboard goes back to whatever its window last had.
    handKeyboardFrom(save, safe);
    MsgBox(text, vbExclamation);
}

void tellChangedElsewhere(const QString& record, const QString& noun, const QStringList& changed, QWidget* save,
                          QWidget* safe)
{
    tellSavedElsewhere(QStringLiteral("Another workstation saved ") + record + QStringLiteral(" after it was shown here: ")
                           + sentenceList(changed)
                           + QStringLiteral(" changed there.\n\nNothing was saved, and your entries are kept. Save again "
                                            "to store them over the other workstation's ")
                           + noun + QStringLiteral(", or Refresh to see its ") + noun
                           + QStringLiteral(" (your entries are then dropped)."),
                       save, safe);
}
