#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// A record an area shows from the file and stores whole over it (a treatment sheet, the physician
// orders), so that a save stores only over what the file held when it was shown here. Inside the
// save's transaction, which holds the file's write lock, the area reads the record again and asks
// which fields another workstation changed since; a save that finds some stores nothing, the box
// names them and the nurse's entries stay. Told once, her next save stores them over it.
class ShownRecord
{
public:
    // One field as the file holds it (or, where the file holds no row, as the window showed it
    // before anything was stored): what a box calls it, and its text.
    struct Field
    {
        QString name;
        QString text;
    };
    using Fields = std::vector<Field>;

    // What the window shows of the file now, after a load or a save.
    void shown(Fields fields) { m_shown = std::move(fields); }
    // The fields whose text in `now` differs from what was shown, by name, each name once, in the
    // record's order; none when the save may store. What it found is taken as shown: the nurse is
    // told of it, and her next save stores over it.
    QStringList changedElsewhere(const Fields& now);

private:
    Fields m_shown;
};

// Names joined as a sentence reads them: "a", "a and b", "a, b and c".
QString sentenceList(const QStringList& names);

// Tells the nurse, in a box, that her save stored nothing because another workstation saved the
// record after it was shown here. The keyboard then leaves `save` for `safe`, a control on which a
// key pressed again by habit stores nothing: an Enter that closes the box and a second one on its
// heels never store over what the box has just named.
void tellSavedElsewhere(const QString& text, QWidget* save, QWidget* safe);

// The same box for a record whose changed fields are named: another workstation saved `record`
// ("this treatment sheet") after it was shown here and `changed` changed there; her entries are
// kept, and Save again stores them over its `noun` ("sheet"), Refresh shows it instead.
void tellChangedElsewhere(const QString& record, const QString& noun, const QStringList& changed, QWidget* save,
                          QWidget* safe);
