// The printing module (corvanta_printing): the only part of the program that links Qt's printing
// library and the print system's (libcups). The program loads it at its first look at a printer
// (SystemPrinters).
//
// The pages go to the print system as the program's own PDF, over a connection of the module's own:
// the print system's answer to the job is read, so a refused job is known as refused, and every wait
// on it is bounded. Qt's printer hands its job over after the pages are drawn and never says what
// became of it, and its look at the printers waits on the print system as long as libcups does.
#include "platform/reports/SystemPrinters.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cups/cups.h>

namespace {

using SystemPrinters::Handed;
using SystemPrinters::Printers;
using SystemPrinters::Reach;

// A print system that takes the connection answers at once; one that has said nothing for this long
// is behind a dead link.
constexpr int kConnectMs = 3000;
constexpr double kSilenceSeconds = 4;

int giveUp(http_t*, void*) { return 0; }

// One conversation with the print system, on the thread it was made on.
class Connection
{
public:
    Connection() : m_server(QString::fromUtf8(cupsServer()))
    {
        // The thread is the module's caller's, asked afresh for each conversation: the print system
        // is looked for where the environment points now.
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
        if (!m_http) {
            m_reach = errno == ETIMEDOUT || errno == EINPROGRESS ? Reach::NotAnswering : Reach::NotRunning;
            return;
        }
        httpSetTimeout(m_http, kSilenceSeconds, giveUp, nullptr);
    }
    ~Connection()
    {
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return m_http; }
    Reach reach() const { return m_reach; }
    QString server() const { return m_server; }

    // Whether the last request failed on the way, not by the print system's answer.
    bool lost(ipp_status_t status) const
    {
        return httpError(m_http) != 0 || status == IPP_STATUS_ERROR_INTERNAL
               || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    }

    ipp_t* request(ipp_op_t op, const QString& printer = QString()) const
    {
        ipp_t* request = ippNewRequest(op);
        if (!printer.isEmpty()) {
            char uri[HTTP_MAX_URI];
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                             printer.toUtf8().constData());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        }
        return request;
    }

private:
    QString m_server;
    http_t* m_http = nullptr;
    Reach m_reach = Reach::Answered;
};

QString text(ipp_t* response, const char* name, ipp_tag_t tag)
{
    ipp_attribute_t* attribute = ippFindAttribute(response, name, tag);
    return attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)) : QString();
}

// A paper's size from its self-describing name ("iso_a5_148x210mm", "na_letter_8.5x11in").
QSizeF paperSizeMm(const QString& name)
{
    static const QRegularExpression size(QStringLiteral("_([0-9.]+)x([0-9.]+)(mm|in)$"));
    const QRegularExpressionMatch m = size.match(name);
    if (!m.hasMatch())
        return {};
    const double unit = m.captured(3) == QLatin1String("in") ? 25.4 : 1.0;
    return {m.captured(1).toDouble() * unit, m.captured(2).toDouble() * unit};
}

// The default printer the user chose for herself, before the computer's, as every program of the
// system takes it: LPDEST or PRINTER, else the "Default" of her lpoptions, else the computer's. Read
// here: libcups' own look-up asks the print system on a connection of its own, whose waits are not
// bounded.
QString usersDefault()
{
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty() && name != QLatin1String("lp"))
            return name.section(QLatin1Char('/'), 0, 0);
    }
    const QString serverRoot = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"));
    QStringList files{serverRoot + QStringLiteral("/lpoptions")};
    if (const QString home = qEnvironmentVariable("HOME"); !home.isEmpty())
        files.prepend(home + QStringLiteral("/.cups/lpoptions"));
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(QLatin1String("Default "), Qt::CaseInsensitive))
                return line.mid(8).trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('/'), 0, 0);
        }
    }
    return {};
}

} // namespace

extern "C" Q_DECL_EXPORT Printers corvantaFindPrinters(const QString& printer)
{
    Connection connection;
    Printers found;
    found.server = connection.server();
    found.reach = connection.reach();
    if (!connection.http())
        return found;

    ipp_t* request = connection.request(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(connection.http(), request, "/");
    if (!response && connection.lost(cupsLastError())) {
        found.reach = Reach::NotAnswering;
        return found;
    }
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        ++found.count;
    ippDelete(response);

    found.defaultPrinter = usersDefault();
    if (found.defaultPrinter.isEmpty()) {
        response = cupsDoRequest(connection.http(), connection.request(IPP_OP_CUPS_GET_DEFAULT), "/");
        if (!response && connection.lost(cupsLastError())) {
            found.reach = Reach::NotAnswering;
            return found;
        }
        found.defaultPrinter = text(response, "printer-name", IPP_TAG_NAME);
        ippDelete(response);
    }

    const QString asked = printer.isEmpty() ? found.defaultPrinter : printer;
    if (asked.isEmpty())
        return found;
    request = connection.request(IPP_OP_GET_PRINTER_ATTRIBUTES, asked);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media-default");
    response = cupsDoRequest(connection.http(), request, "/");
    if (!response && connection.lost(cupsLastError())) {
        found.reach = Reach::NotAnswering;
        return found;
    }
    found.paperName = text(response, "media-default", IPP_TAG_ZERO);
    found.paperMm = paperSizeMm(found.paperName);
    ippDelete(response);
    return found;
}

extern "C" Q_DECL_EXPORT Handed corvantaHand(const SystemPrinters::Document& document)
{
    Connection connection;
    Handed handed;
    handed.server = connection.server();
    if (!connection.http()) {
        handed.outcome = connection.reach() == Reach::NotAnswering ? Handed::NotAnswering : Handed::NotRunning;
        return handed;
    }
    const auto failed = [&](ipp_status_t status) {
        if (status == IPP_STATUS_ERROR_NOT_FOUND)
            handed.outcome = Handed::NoSuchPrinter;
        else if (connection.lost(status))
            handed.outcome = Handed::NotAnswering;
        else
            handed.outcome = Handed::Refused;
        handed.reason = QString::fromUtf8(cupsLastErrorString());
        return handed;
    };

    const QByteArray printer = document.printer.toUtf8();
    const QByteArray title = document.title.toUtf8();
    // Create-Job asked on this connection: libcups' own cupsCreateJob first looks the printer up on
    // a connection of its own, whose waits are not bounded.
    ipp_t* request = connection.request(IPP_OP_CREATE_JOB, document.printer);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    if (document.copies > 1)
        ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", document.copies);
    ipp_t* response = cupsDoRequest(connection.http(), request, ("/printers/" + printer).constData());
    const int job = ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0);
    ippDelete(response);
    if (job == 0)
        return failed(cupsLastError());

    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    if (cupsStartDocument(connection.http(), printer.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        == HTTP_STATUS_CONTINUE) {
        if (cupsWriteRequestData(connection.http(), document.pdf.constData(), size_t(document.pdf.size()))
            == HTTP_STATUS_CONTINUE)
            status = cupsFinishDocument(connection.http(), printer.constData());
        else
            status = cupsLastError();
    } else {
        status = cupsLastError();
    }
    if (status <= IPP_STATUS_OK_CONFLICTING)
        return handed;
    const Handed outcome = failed(status);
    // A job made but never given its pages would wait in the queue for them.
    if (!connection.lost(status))
        cupsCancelJob2(connection.http(), printer.constData(), job, 1);
    return outcome;
}

extern "C" Q_DECL_EXPORT SystemPrinters::Choice corvantaAsk(const SystemPrinters::Ask& ask)
{
    // Qt looks at the printers through libcups' own connection, which follows the environment
    // only when told to look again.
    cupsSetServer(nullptr);
    QPrinter printer(QPrinterInfo::printerInfo(ask.printer), QPrinter::HighResolution);
    QPrintDialog dialog(&printer, ask.over);
    // Every page is printed: the dialog offers no part of the report.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (!ask.ask(dialog))
        return {true};
    return {false, printer.printerName(), std::max(1, printer.copyCount()), printer.outputFileName()};
}
