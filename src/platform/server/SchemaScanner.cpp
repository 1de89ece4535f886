/*
 * Works out which tables remain after a series of SQL migrations by reading their text alone. Each
 * text is cut into words, and the words are then searched for a verb followed by TABLE, which
 * adds, removes or renames an entry in a map. One map is carried through all the texts in order,
 * so a later migration can undo an earlier one.
 */
#include "platform/server/SchemaScanner.h"

#include <QHash>
#include <QList>
#include <QStringView>

namespace SchemaScanner {
namespace {

// The words of a migration's text in order, comments and literals left out: names (plain, "quoted"
// or [bracketed], a plain one with its dots) and keywords; numbers are words of their own. They are
// views into the text, which must outlive them.
QList<QStringView> statementWords(const QString& text)
{
    QList<QStringView> words;
    const qsizetype n = text.size();
    const auto inName = [&](qsizetype at) {
        return at < n && (text[at].isLetterOrNumber() || text[at] == u'_' || text[at] == u'.');
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (c == u'\'') {
            qsizetype end = i + 1;
            // A doubled quote is an escaped one and is stepped over as a pair, so 'it''s' ends at
            // its last quote.
            while (end < n && !(text[end] == u'\'' && !(end + 1 < n && text[end + 1] == u'\'')))
                end += text[end] == u'\'' ? 2 : 1;
            // Without a closing quote only the opening one is skipped, and the text after it is
            // still read as words.
            i = end < n ? end + 1 : i + 1;
        } else if (c == u'"' || c == u'[') {
            const qsizetype end = text.indexOf(c == u'"' ? u'"' : u']', i + 1);
            // An empty or unclosed name yields no word here, so every word has a first character
            // for follow() to test.
            if (end > i + 1) {
                words << QStringView(text).mid(i, end - i + 1);
                i = end + 1;
            } else {
                ++i;
            }
        } else if (c.isLetterOrNumber() || c == u'_') {
            qsizetype end = i + 1;
            while (inName(end))
                ++end;
            words << QStringView(text).mid(i, end - i);
            i = end;
        } else {
            ++i;
        }
    }
    return words;
}

// Follows one migration's statements on the tables made so far, keyed by their names upper-cased
// (names compare without case).
void follow(const QString& text, QHash<QString, QString>& made)
{
    const QList<QStringView> w = statementWords(text);
    const auto is = [&w](qsizetype at, QLatin1String keyword) {
        return at < w.size() && w[at].compare(keyword, Qt::CaseInsensitive) == 0;
    };
    const auto isName = [&w](qsizetype at) {
        return at < w.size() && (w[at][0].isLetter() || w[at][0] == u'_' || w[at][0] == u'"' || w[at][0] == u'[');
    };
    const auto plain = [&w](qsizetype at) {
        const QStringView n = w[at];
        return (n.startsWith(u'"') || n.startsWith(u'[') ? n.mid(1, n.size() - 2) : n).toString();
    };
    for (qsizetype k = 0; k + 2 < w.size(); ++k) {
        if (!is(k + 1, QLatin1String("TABLE")))
            continue;
        qsizetype at = k + 2;
        if (is(k, QLatin1String("CREATE"))) {
            if (is(at, QLatin1String("IF")) && is(at + 1, QLatin1String("NOT")) && is(at + 2, QLatin1String("EXISTS")))
                at += 3;
            if (!isName(at))
                continue;
            made.insert(plain(at).toUpper(), plain(at));
        } else if (is(k, QLatin1String("DROP"))) {
            if (is(at, QLatin1String("IF")) && is(at + 1, QLatin1String("EXISTS")))
                at += 2;
            if (!isName(at))
                continue;
            made.remove(plain(at).toUpper());
        } else if (is(k, QLatin1String("ALTER")) && isName(at)) {
            if (is(at + 1, QLatin1String("RENAME")) && is(at + 2, QLatin1String("TO")) && isName(at + 3)) {
                // Removed before the insert: both keys are equal when only the case changes, as
                // from tbA to TBA, and the other order would lose the table.
                made.remove(plain(at).toUpper());
                made.insert(plain(at + 3).toUpper(), plain(at + 3));
                at += 3;
            }
        } else {
            continue;
        }
        // The loop's own step then moves past the name: in CREATE TABLE IF NOT EXISTS tbA, k goes
        // from 0 to 5 and resumes at 6.
        k = at;
    }
}

} // namespace

QStringList tablesMadeBy(const QStringList& migrations)
{
    QHash<QString, QString> made;
    for (const QString& text : migrations)
        follow(text, made);
    QStringList names = made.values();
    // A hash has no fixed order, so the sort makes the list repeatable.
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace SchemaScanner
