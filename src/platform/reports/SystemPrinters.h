#pragma once
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The computer's printers, reached through its print system (CUPS). The print system's library
// comes with them in a module of the program's own (corvanta_printing, beside the program), loaded
// at the first look at a printer: the start, the sign-on and a day without printing never carry it.
//
// Every conversation with the print system runs beside the windows and is bounded: a print server
// that takes the connection and never answers is given up after a few seconds, while the windows
// are drawn, the pointer shows a wait, and a note says what the program waits for. Nothing on the
// window thread asks the print system anything, the print dialog included: it offers the printers
// the last look found.
namespace SystemPrinters {

// How the print system was found.
enum class Reach {
    Answered,
    NotRunning,       // nothing takes the connection: no print system runs there
    NotAnswering,     // it did not take the connection in time, or took it and said nothing in time
    NotAPrintServer,  // something answers there, but not as a print system does
    UnknownHost,      // the print server's name is known to nobody the computer asks
};

// What the print system says of its printers.
struct Printers
{
    Reach reach = Reach::Answered;
    QString server;          // where the print system was looked for (a host, or a socket's path)
    int count = 0;           // the printers set up
    QStringList names;       // their names, as the print system lists them
    QString defaultPrinter;  // empty where none is chosen as the default
    // The paper the printer asked about (the named one, else the default) holds by default, in
    // millimetres; empty where it does not say.
    QSizeF paperMm;
    QString paperName;
};

// A document of PDF pages for a printer's queue.
struct Document
{
    QString printer;
    QString title;
    QByteArray pdf;
    int copies = 1;
};

// What became of a document handed to the print system: only Queued means that it reached the
// printer's queue.
struct Handed
{
    enum Outcome { Queued, Refused, NoSuchPrinter, NotRunning, NotAnswering, NotAPrintServer, UnknownHost };
    Outcome outcome = Queued;
    QString server;
    QString reason;  // the print system's own words on a refusal
};

// The outcome of a document handed where the print system was not reached so.
inline Handed::Outcome unreached(Reach reach)
{
    switch (reach) {
    case Reach::NotRunning: return Handed::NotRunning;
    case Reach::NotAPrintServer: return Handed::NotAPrintServer;
    case Reach::UnknownHost: return Handed::UnknownHost;
    case Reach::NotAnswering:
    case Reach::Answered: break;
    }
    return Handed::NotAnswering;
}

// The printers and the paper of `printer` (empty: the default one). All raise ReportError when the
// printing module cannot be loaded.
Printers findPrinters(const QString& printer = QString());
// Hands the document to its printer's queue.
Handed hand(const Document& document);

} // namespace SystemPrinters

// What the printing module offers, looked up by these names once it is loaded. Both run on a
// thread of their own and wait at most a few seconds on the print system.
extern "C" {
using CorvantaFindPrinters = SystemPrinters::Printers (*)(const QString& printer);
using CorvantaHand = SystemPrinters::Handed (*)(const SystemPrinters::Document&);
}
