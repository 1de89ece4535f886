#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// A record an area shows from the file and stores whole over it (a treatment sheet, a profile, the
// physician orders, a diet), so that a save stores what this nurse changed and never undoes what
// another workstation saved meanwhile. What the window showed is the record as it was; what the
// nurse would store, hers; what the file holds at the save, the other's. A field only she changed
// takes hers, one only the other changed takes the other's, one both changed alike is no question;
// only a field both changed to different values is asked about, with both values.
class ShownRecord
{
public:
    // One field: what a box calls it, its text as the file reads it back (the form the three are
    // compared in), and how a box says the value where the text is a code ("Right" for "0").
    struct Field
    {
        QString name;
        QString text;
        QString said = {};
        QString spoken() const { return said.isEmpty() ? text : said; }
        bool operator==(const Field& other) const { return name == other.name && text == other.text; }
    };
    using Fields = std::vector<Field>;

    // Whose value a field of a save takes.
    enum class Side { Mine, Theirs };

    // A save's fields, each from one side.
    struct Merge
    {
        Fields fields;
        std::vector<Side> sides;
        // The fields both workstations changed, to different values, by position.
        std::vector<size_t> conflicts;
        // Something of hers differs from what the file holds: a save that stores it changes the file.
        bool changesTheFile = false;
        bool takes(size_t field, Side side) const { return field < sides.size() && sides[field] == side; }
    };

    // What the window shows of the file now, after a load or a save.
    void shown(Fields fields) { m_shown = std::move(fields); }
    const Fields& base() const { return m_shown; }
    // Her fields over `now`, field by field against what was shown; a field both changed to
    // different values takes the side `inConflict`.
    Merge merge(const Fields& mine, const Fields& now, Side inConflict) const;

private:
    Fields m_shown;
};

// How an area's save over a shown record reads the file and writes it.
struct ShownRecordSave
{
    // What another workstation saved, and since when, as the box says it: "this treatment sheet after
    // it was shown here".
    QString record;
    // The record as the file holds it now (raises DbError). Runs inside the save's transaction,
    // which holds the file's write lock, so no other save comes between this look and the writes.
    std::function<ShownRecord::Fields()> readNow;
    // Writes the merged fields, in the same transaction (raises DbError).
    std::function<void(const ShownRecord::Merge&)> store;
    // The keyboard leaves `save` for `safe` before a box: an Enter that closes the box and one on
    // its heels never store anything.
    QWidget* save = nullptr;
    QWidget* safe = nullptr;
};

// Stores `mine` over what the file holds, merged field by field against what `shown` showed. Where
// both workstations changed a field to different values, a box names each such field with both
// values and asks the nurse whose to keep, with no transaction open while it waits; the save then
// reads the file again and asks again if the record moved meanwhile. Gives the merge stored (and
// takes it as shown), or none when the nurse cancelled: nothing is stored and her entries stay.
// Raises DbError.
std::optional<ShownRecord::Merge> storeOverShown(ShownRecord& shown, const ShownRecord::Fields& mine,
                                                 const ShownRecordSave& how);
