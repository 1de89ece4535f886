#pragma once
#include "reports/frmReportViewer.h"
#include "shared/modReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

// Report files written for one test, and the viewers the test opened.
namespace reporttest {

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

inline QList<frmReportViewer*> viewers()
{
    QList<frmReportViewer*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(w); v && v->isVisible())
            out << v;
    return out;
}

// Runs the deletions that closing windows asked for.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline void closeAllViewers()
{
    for (frmReportViewer* v : viewers())
        v->close();
    settle();
}

// A report of the registrations' two numbers, and the two registrations a fixture holds for it.
inline const QByteArray kRegistrationNumbers = R"({
  "title": "REGISTRATIONS {Label}",
  "parameters": ["Label"],
  "data": { "statement": "SELECT HemoNum, HospNum FROM HEMODIALYSIS..tbHemoMaster ORDER BY HemoNum" },
  "columns": [ { "field": "HemoNum", "caption": "Hemo #", "width": 10 },
               { "field": "HospNum", "caption": "Hospital #", "width": 10 } ]
})";
inline const char* const kTwoRegistrations = R"(
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus) VALUES
  ('H-1', 'P-1', 'A-1', '2026-03-02 08:00:00', 'H'),
  ('H-2', 'P-2', 'A-2', '2026-03-02 09:00:00', 'C');
)";

// The printout folder of one test, the program's while the test runs; at its end the viewers the
// test opened are closed and the report it left active emptied.
class TestPrintouts
{
public:
    TestPrintouts() { qputenv("CORVANTA_PRINTOUT_DIR", m_folder.path().toUtf8()); }
    ~TestPrintouts()
    {
        closeAllViewers();
        ClearActiveReport();
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    }
    TestPrintouts(const TestPrintouts&) = delete;
    TestPrintouts& operator=(const TestPrintouts&) = delete;
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace reporttest
