#include "platform/server/Dialect.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace Dialect {

const QStringList& databases()
{
    static const QStringList names = {"HEMODIALYSIS", "STATION", "LABORATORY", "RADIOLOGY",
                                      "CARDIO", "BILLING", "INVENTORY", "PATIENT_DATA",
                                      "BUILD_FILE", "CLINICAL_AREA", "REPORTS", "Password"};
    return names;
}

QString canonicalDatabase(const QString& name)
{
    for (const QString& db : databases())
        if (db.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return {};
}

QString functionSymbol(const QString& database, const QString& object)
{
    return canonicalDatabase(database) + QStringLiteral("__") + object;
}

namespace {

struct State
{
    QMutex mutex;
    QHash<QString, QString> cache;
    QSet<QString> functions;  // "DATABASE..OBJECT" upper-cased
};

State& state()
{
    static State s;
    return s;
}

bool isFunction(const QString& database, const QString& object)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.functions.contains((database + QStringLiteral("..") + object).toUpper());
}

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$'; }

// Reads a delimited name from the opening mark at i up to `close`; the mark written twice inside
// stands for itself ("]]" in [a]]b], and a doubled quote in a quoted name).
bool readDelimited(const QString& s, qsizetype& i, QChar close, QString& name)
{
    name.clear();
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != close) {
            name += s[j];
            continue;
        }
        if (j + 1 < s.size() && s[j + 1] == close) {
            name += close;
            ++j;
            continue;
        }
        i = j + 1;
        return true;
    }
    return false;
}

// A name as the embedded server reads it: in double quotes, a quote inside written twice.
QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Reads an identifier (plain or [bracketed]) at i; returns its text and moves i past it.
bool readName(const QString& s, qsizetype& i, QString& name)
{
    const qsizetype n = s.size();
    if (i < n && s[i] == u'[')
        return readDelimited(s, i, u']', name);
    if (i < n && s[i] == u'"')
        return readDelimited(s, i, u'"', name);
    if (i >= n || !isIdentStart(s[i]))
        return false;
    const qsizetype start = i;
    while (i < n && isIdentChar(s[i]))
        ++i;
    name = s.mid(start, i - start);
    return true;
}

// After a database name at position i: "..", ".dbo." or ". dbo ." (any owner) followed by a name.
bool readQualifiedTail(const QString& s, qsizetype& i, QString& object)
{
    const qsizetype n = s.size();
    qsizetype j = i;
    if (j >= n || s[j] != u'.')
        return false;
    ++j;
    if (j < n && s[j] == u'.') {
        ++j;
    } else {
        QString owner;
        if (!readName(s, j, owner) || j >= n || s[j] != u'.')
            return false;
        ++j;
    }
    if (!readName(s, j, object))
        return false;
    i = j;
    return true;
}

// After a table named in FROM or JOIN: does an alias follow? The server lets a statement qualify
// columns with the bare table name ("tbPatient2.DietID"); without an alias of its own the stored
// name would not answer to it.
bool aliasFollows(const QString& s, qsizetype i)
{
    static const QSet<QString> clauseWords = {
        QStringLiteral("WHERE"), QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("INNER"), QStringLiteral("OUTER"), QStringLiteral("CROSS"),
        QStringLiteral("FULL"), QStringLiteral("NATURAL"), QStringLiteral("ORDER"), QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("LIMIT"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("USING"), QStringLiteral("WINDOW"), QStringLiteral("RETURNING"),
        QStringLiteral("INDEXED"), QStringLiteral("NOT"), QStringLiteral("SET"), QStringLiteral("VALUES"),
        QStringLiteral("DEFAULT"), QStringLiteral("SELECT")};
    while (i < s.size() && s[i].isSpace())
        ++i;
    if (i >= s.size())
        return false;
    if (s[i] == u'"' || s[i] == u'[')
        return true;
    if (!isIdentStart(s[i]))
        return false;
    qsizetype j = i;
    while (j < s.size() && isIdentChar(s[j]))
        ++j;
    return !clauseWords.contains(s.mid(i, j - i).toUpper());
}

bool followedByParen(const QString& s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i < s.size() && s[i] == u'(';
}

// Copies, unchanged, the string literal ('' inside is an escaped quote) or the comment that starts
// at i, and moves i past it; false where none starts there.
bool copyLiteralOrComment(const QString& s, qsizetype& i, QString& out)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    qsizetype end = -1;
    if (c == u'\'') {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == u'\'') {
                if (j + 1 < n && s[j + 1] == u'\'') { j += 2; continue; }
                break;
            }
            ++j;
        }
        end = qMin(j + 1, n);
    } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        const qsizetype j = s.indexOf(u'\n', i);
        end = j < 0 ? n : j;
    } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
        end = j < 0 ? n : j + 2;
    } else {
        return false;
    }
    out += s.mid(i, end - i);
    i = end;
    return true;
}

QString translateUncached(const QString& s)
{
    QString out;
    out.reserve(s.size() + 32);
    const qsizetype n = s.size();
    qsizetype i = 0;
    QString lastWord;  // the last plain word written, upper-cased
    while (i < n) {
        const QChar c = s[i];
        if (copyLiteralOrComment(s, i, out))
            continue;
        if (c == u'"' || c == u'[' || isIdentStart(c)) {
            // A name standing right after a dot belongs to an earlier name (alias.column).
            const bool afterDot = !out.isEmpty() && out.back() == u'.';
            qsizetype j = i;
            QString name;
            if (!readName(s, j, name)) {
                out += c;
                ++i;
                continue;
            }
            const QString db = afterDot ? QString() : canonicalDatabase(name);
            QString object;
            qsizetype k = j;
            if (!db.isEmpty() && readQualifiedTail(s, k, object)) {
                if (followedByParen(s, k) && isFunction(db, object)) {
                    out += functionSymbol(db, object);
                } else {
                    out += quoted(db + QStringLiteral("..") + object);
                    if ((lastWord == QStringLiteral("FROM") || lastWord == QStringLiteral("JOIN"))
                        && !aliasFollows(s, k))
                        out += QStringLiteral(" AS ") + quoted(object);
                }
                lastWord.clear();
                i = k;
                continue;
            }
            if (!afterDot && c != u'"' && c != u'[' && followedByParen(s, j)) {
                if (name.compare(QStringLiteral("ISNULL"), Qt::CaseInsensitive) == 0)
                    name = QStringLiteral("IFNULL");
                else if (name.compare(QStringLiteral("LEN"), Qt::CaseInsensitive) == 0)
                    name = QStringLiteral("LENGTH");
            }
            if (c == u'"' || c == u'[') {
                out += quoted(name);
                lastWord.clear();
            } else {
                out += name;
                lastWord = name.toUpper();
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

QString translate(const QString& statement)
{
    State& s = state();
    {
        QMutexLocker lock(&s.mutex);
        auto it = s.cache.constFind(statement);
        if (it != s.cache.constEnd())
            return it.value();
    }
    QString translated = translateUncached(statement);
    QMutexLocker lock(&s.mutex);
    if (s.cache.size() > 4096)
        s.cache.clear();
    s.cache.insert(statement, translated);
    return translated;
}

namespace {

// The embedded server's functions that the server has as the program's own, in the corvanta schema.
bool isProgramFunction(const QString& upper)
{
    static const QSet<QString> names = {
        QStringLiteral("GETDATE"),  QStringLiteral("TODATETIME"), QStringLiteral("ACCESSCODEHASH"),
        QStringLiteral("DATESET"),  QStringLiteral("MDY"),        QStringLiteral("MDYTIME"),
        QStringLiteral("LONGDATETIME"), QStringLiteral("DATETIME"), QStringLiteral("DATE"),
        QStringLiteral("STRFTIME"), QStringLiteral("JULIANDAY"),  QStringLiteral("PRINTF"),
        QStringLiteral("INSTR"),    QStringLiteral("TIME")};
    return names.contains(upper);
}

// The place of the quote that closes the string literal opening at `open` ('' inside is an escaped
// quote); the text's end where none does.
qsizetype literalClose(const QString& s, qsizetype open)
{
    qsizetype i = open;
    for (++i; i < s.size() && !(s[i] == u'\'' && (i + 1 >= s.size() || s[i + 1] != u'\'')); ++i)
        if (s[i] == u'\'')
            ++i;
    return i;
}

// How many values a call passes: the commas outside parentheses and literals between the opening
// parenthesis at `open` and its partner.
int argumentCount(const QString& s, qsizetype open)
{
    int depth = 0;
    int commas = 0;
    bool any = false;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'') {
            i = literalClose(s, i);
            any = true;
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            if (--depth == 0)
                return any ? commas + 1 : 0;
            continue;
        }
        if (depth == 1 && c == u',')
            ++commas;
        else if (depth >= 1 && !c.isSpace())
            any = true;
    }
    return commas + 1;
}

qsizetype skipSpace(const QString& s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// The plain word at i (letters, digits, _), upper-cased; empty when none stands there.
QString wordAt(const QString& s, qsizetype i)
{
    qsizetype j = i;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
    return s.mid(i, j - i).toUpper();
}

// After "CROSS" at i: a CROSS JOIN that has an ON of its own, which the file takes as an inner
// join in the order written and the server only as a JOIN.
bool crossJoinWithOn(const QString& s, qsizetype i)
{
    i = skipSpace(s, i);
    if (wordAt(s, i) != QLatin1String("JOIN"))
        return false;
    static const QSet<QString> ends = {QStringLiteral("WHERE"), QStringLiteral("JOIN"), QStringLiteral("GROUP"),
                                       QStringLiteral("ORDER"), QStringLiteral("LIMIT"), QStringLiteral("UNION"),
                                       QStringLiteral("HAVING"), QStringLiteral("CROSS"), QStringLiteral("LEFT")};
    int depth = 0;
    for (i += 4; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'') {
            for (++i; i < s.size() && s[i] != u'\''; ++i) {}
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0)
                return false;
        } else if (c == u';') {
            return false;
        } else if (depth == 0 && (c.isLetter() || c == u'_') && (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == u'_' || s[i - 1] == u'.'))) {
            const QString word = wordAt(s, i);
            if (word == QLatin1String("ON"))
                return true;
            if (ends.contains(word))
                return false;
            i += word.size() - 1;
        }
    }
    return false;
}

// Where the call opening at `open` passes values alone (bound values, literals, and the program's
// functions of them, no column): the place of its closing parenthesis; else -1.
qsizetype valuesAloneUntil(const QString& s, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'') {
            i = literalClose(s, i);
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0)
                return i;
        } else if ((c == u'@' || c == u':') && i + 1 < s.size() && isIdentStart(s[i + 1])) {
            while (i + 1 < s.size() && isIdentChar(s[i + 1]))
                ++i;
        } else if (isIdentStart(c)) {
            const QString word = wordAt(s, i);
            if (word.isEmpty() || !isProgramFunction(word) || !followedByParen(s, i + word.size()))
                return -1;
            i += word.size() - 1;
        } else if (!(c.isSpace() || c.isDigit() || c == u'?' || c == u',' || c == u'.' || c == u'+' || c == u'-')) {
            return -1;
        }
    }
    return -1;
}

// Whether a value written from out's end to the close at `close` is one side of a comparison: an
// operator of one stands before or after it, or it is a bound of BETWEEN.
bool compared(const QString& out, const QString& lastWord, const QString& s, qsizetype close)
{
    static const QString operators = QStringLiteral("=<>!");
    qsizetype before = out.size() - 1;
    while (before >= 0 && out[before].isSpace())
        --before;
    const qsizetype after = skipSpace(s, close + 1);
    return (before >= 0 && operators.contains(out[before])) || lastWord == QLatin1String("BETWEEN")
           || lastWord == QLatin1String("AND") || (after < s.size() && operators.contains(s[after]));
}

// Whether the statement names one of its columns `word` (upper-cased) with AS.
bool namesAlias(const QString& s, const QString& word)
{
    if (word.isEmpty())
        return false;
    const QRegularExpression alias(QStringLiteral(R"(\bAS\s+%1\b)").arg(QRegularExpression::escape(word)),
                                   QRegularExpression::CaseInsensitiveOption);
    return alias.match(s).hasMatch();
}

} // namespace

ServerStatement translateForServer(const QString& s)
{
    ServerStatement result;
    QString& out = result.sql;
    out.reserve(s.size() + 32);
    QHash<QString, int> namedPlace;
    // A named or numbered mark is one place however often it is written: $n of its first writing.
    const auto placeOf = [&](const QString& key, const QString& place) {
        int& at = namedPlace[key];
        if (!at) {
            result.places << place;
            at = int(result.places.size());
        }
        return u'$' + QString::number(at);
    };
    // For each open parenthesis: does it open a subquery that FROM or JOIN reads? The server wants
    // a name for one, which the file does not. Does it open a call the server computes once?
    struct Open
    {
        bool subquery = false;
        bool once = false;
    };
    std::vector<Open> opens;
    int unnamed = 0;
    // A date the program makes of bound values alone and compares a column with (the day a list
    // starts, the moment of a send) is made once, in a subquery of its own, which the server runs
    // before the rows it is compared with and only where it is reached. Written in place, a call the
    // server may not compute while it plans would be called again for every row, and no index could
    // find the rows it selects: the log book read whole to find one send's lines.
    bool onceOpening = false;
    int onceDepth = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    QString lastWord;
    bool inOrderBy = false;
    static const QSet<QString> orderByEnds = {QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
                                              QStringLiteral("LIMIT"),  QStringLiteral("UNION"), QStringLiteral("OFFSET")};
    while (i < n) {
        const QChar c = s[i];
        if (copyLiteralOrComment(s, i, out))
            continue;
        if (c == u'?') {
            // ?NNN is the NNN-th value of the statement, as often as it is written; a bare ? the next.
            qsizetype j = i + 1;
            while (j < n && s[j].isDigit())
                ++j;
            if (j == i + 1) {
                result.places << QStringLiteral("?");
                out += u'$' + QString::number(result.places.size());
            } else {
                const QString key = s.mid(i, j - i);
                out += placeOf(key, key);
            }
            i = j;
            continue;
        }
        if ((c == u'@' || c == u':') && i + 1 < n && isIdentStart(s[i + 1]) && s[i + 1] != u'#'
            && !(c == u':' && i > 0 && s[i - 1] == u':')) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            const QString name = u'@' + s.mid(i + 1, j - i - 1);
            out += placeOf(name.toUpper(), name);
            i = j;
            continue;
        }
        if (c == u'"' || c == u'[' || isIdentStart(c)) {
            const bool afterDot = !out.isEmpty() && out.back() == u'.';
            qsizetype j = i;
            QString name;
            if (!readName(s, j, name)) {
                out += c;
                ++i;
                continue;
            }
            const QString db = afterDot ? QString() : canonicalDatabase(name);
            QString object;
            qsizetype k = j;
            if (!db.isEmpty() && readQualifiedTail(s, k, object)) {
                out += db.toLower() + u'.' + quoted(object.toLower());
                result.spellings.insert(object.toLower(), object);
                lastWord.clear();
                i = k;
                continue;
            }
            if (c == u'"' || c == u'[') {
                out += quoted(name.toLower());
                result.spellings.insert(name.toLower(), name);
                lastWord.clear();
                i = j;
                continue;
            }
            const QString upper = name.toUpper();
            if (!afterDot && upper == QLatin1String("INDEXED") && wordAt(s, skipSpace(s, j)) == QLatin1String("BY")) {
                // The file's planner hint: the server picks its own index.
                qsizetype k = skipSpace(s, j) + 2;
                k = skipSpace(s, k);
                QString index;
                if (readName(s, k, index)) {
                    i = k;
                    while (i < n && s[i].isSpace() && out.endsWith(u' '))
                        ++i;
                    continue;
                }
            }
            if (!afterDot && upper == QLatin1String("CROSS") && crossJoinWithOn(s, j)) {
                i = skipSpace(s, j);
                continue;
            }
            if (!afterDot && followedByParen(s, j)) {
                const qsizetype open = skipSpace(s, j);
                if (upper == QLatin1String("ISNULL") || upper == QLatin1String("IFNULL"))
                    name = QStringLiteral("COALESCE");
                else if (upper == QLatin1String("LEN"))
                    name = QStringLiteral("LENGTH");
                else if (upper == QLatin1String("CHAR"))
                    name = QStringLiteral("CHR");
                else if ((upper == QLatin1String("MAX") || upper == QLatin1String("MIN")) && argumentCount(s, open) > 1)
                    name = upper == QLatin1String("MAX") ? QStringLiteral("GREATEST") : QStringLiteral("LEAST");
                else if (upper == QLatin1String("CHANGES") && argumentCount(s, open) == 0)
                    name = QStringLiteral("corvanta.changes");
                else if (isProgramFunction(upper)) {
                    name = QStringLiteral("corvanta.") + name.toLower();
                    const qsizetype close = onceDepth == 0 ? valuesAloneUntil(s, open) : -1;
                    if (close >= 0 && compared(out, lastWord, s, close)) {
                        out += QStringLiteral("(SELECT ");
                        onceOpening = true;
                    }
                }
            } else if (!afterDot && upper == QLatin1String("COLLATE") && inOrderBy
                       && wordAt(s, skipSpace(s, j)) == QLatin1String("NOCASE") && namesAlias(s, lastWord)) {
                // The server orders by a column the statement names only bare; the alias keeps the
                // collation of the columns it is made of, which compare without regard to case.
                while (out.endsWith(u' '))
                    out.chop(1);
                i = skipSpace(s, j) + 6;
                lastWord.clear();
                continue;
            } else if (!afterDot && upper == QLatin1String("COLLATE")
                       && wordAt(s, skipSpace(s, j)) == QLatin1String("BINARY")) {
                // A number compares as a number on both; a text byte by byte, the server's "C".
                static const QRegularExpression numberCast(
                    QStringLiteral(R"(\bAS\s+(BIGINT|DOUBLE PRECISION)\s*\)\s*$)"), QRegularExpression::CaseInsensitiveOption);
                const qsizetype after = skipSpace(s, j) + 6;
                if (numberCast.match(out).hasMatch()) {
                    while (out.endsWith(u' '))
                        out.chop(1);
                } else {
                    out += QStringLiteral("COLLATE \"C\"");
                }
                i = after;
                lastWord.clear();
                continue;
            } else if (!afterDot && upper == QLatin1String("NOCASE") && lastWord == QLatin1String("COLLATE")) {
                name = QStringLiteral("corvanta.nocase");
            } else if (!afterDot && upper == QLatin1String("BINARY") && lastWord == QLatin1String("COLLATE")) {
                // The file's byte order, asked of a number the program reads as one: the server
                // orders numbers by their value, and takes no collation on them.
                out.truncate(out.lastIndexOf(QStringLiteral("COLLATE"), -1, Qt::CaseInsensitive));
                while (out.endsWith(u' '))
                    out.chop(1);
                lastWord.clear();
                i = j;
                continue;
            } else if (!afterDot && upper == QLatin1String("GLOB")) {
                name = lastWord == QLatin1String("NOT") ? QStringLiteral("OPERATOR(corvanta.!~#)")
                                                        : QStringLiteral("OPERATOR(corvanta.~#)");
                if (lastWord == QLatin1String("NOT"))
                    out.truncate(out.lastIndexOf(QStringLiteral("NOT"), -1, Qt::CaseInsensitive));
            } else if (!afterDot && upper == QLatin1String("REAL") && lastWord == QLatin1String("AS")) {
                name = QStringLiteral("DOUBLE PRECISION");
            } else if (!afterDot && upper == QLatin1String("INTEGER") && lastWord == QLatin1String("AS")) {
                // The file's integers are 64 bits wide: a hospital number of ten digits is one.
                name = QStringLiteral("BIGINT");
            } else {
                result.spellings.insert(name.toLower(), name);
            }
            if (!afterDot) {
                if (upper == QLatin1String("BY") && lastWord == QLatin1String("ORDER"))
                    inOrderBy = true;
                else if (orderByEnds.contains(upper))
                    inOrderBy = false;
            }
            out += name;
            lastWord = upper;
            i = j;
            continue;
        }
        if (c == u'(') {
            const QString next = wordAt(s, skipSpace(s, i + 1));
            opens.push_back({(lastWord == QLatin1String("FROM") || lastWord == QLatin1String("JOIN"))
                                 && (next == QLatin1String("SELECT") || next == QLatin1String("WITH")
                                     || next == QLatin1String("VALUES")),
                             onceOpening});
            onceDepth += onceOpening;
            onceOpening = false;
        } else if (c == u')' && !opens.empty()) {
            const Open open = opens.back();
            opens.pop_back();
            if (open.subquery && !aliasFollows(s, i + 1)) {
                out += QStringLiteral(") AS subquery%1").arg(++unnamed);
                ++i;
                lastWord.clear();
                continue;
            }
            if (open.once) {
                out += QStringLiteral("))");
                --onceDepth;
                ++i;
                lastWord.clear();
                continue;
            }
        }
        if (!c.isSpace())
            lastWord.clear();
        out += c;
        ++i;
    }
    return result;
}

bool writes(const QString& statements)
{
    static const QRegularExpression words(QStringLiteral(R"(\b(INSERT|UPDATE|DELETE|REPLACE)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Only the statements' own words count: strip comments and literals before looking.
    static const QRegularExpression noise(QStringLiteral(R"(--[^\n]*|'(?:[^']|'')*')"));
    return words.match(QString(statements).remove(noise)).hasMatch();
}

void addFunction(const QString& database, const QString& object)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.functions.insert((canonicalDatabase(database) + QStringLiteral("..") + object).toUpper());
    s.cache.clear();
}

QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    for (QChar ch : script) {
        current += ch;
        if (ch == u';' && sqlite3_complete(current.toUtf8().constData())) {
            const QString t = current.trimmed();
            if (!t.isEmpty() && t != u";")
                out << t;
            current.clear();
        }
    }
    for (const QString& line : current.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QStringLiteral("--"))) {
            out << current.trimmed();
            break;
        }
    }
    return out;
}

QString procedureKey(const QString& name)
{
    QString trimmed = name.trimmed();
    qsizetype i = 0;
    QString db;
    if (!readName(trimmed, i, db))
        return {};
    db = canonicalDatabase(db);
    QString object;
    if (db.isEmpty() || !readQualifiedTail(trimmed, i, object) || i != trimmed.size())
        return {};
    return (db + QStringLiteral("..") + object).toUpper();
}

} // namespace Dialect
