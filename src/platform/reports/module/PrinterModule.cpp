// The printing module (corvanta_printing): the only part of the program that links the print
// system's library (libcups). The program loads it at its first look at a printer (SystemPrinters).
//
// The pages go to the print system as the program's own PDF, over a connection of the module's own:
// the print system's answer to the job is read, so a refused job is known as refused, and every wait
// on it is bounded. Qt's printer and its print dialog are not used: the printer hands its job over
// after the pages are drawn and never says what became of it, and both look at the printers on the
// window thread, waiting on the print system as long as libcups does.
#include "platform/reports/SystemPrinters.h"

#include <QFile>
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
    Connection() : m_server(serverName())
    {
        // The thread is the module's caller's, asked afresh for each conversation: the print system
        // is looked for where the environment points now. The connection is made in two steps, so
        // that why it failed is read before it is closed: libcups' connect in one step closes it on
        // a failure, and the closing may change what errno said of a connection never taken.
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
        if (!m_http) {
            m_reach = Reach::UnknownHost;
            return;
        }
        if (httpReconnect2(m_http, kConnectMs, nullptr) != 0) {
            m_reach = httpError(m_http) == ETIMEDOUT ? Reach::NotAnswering : Reach::NotRunning;
            httpClose(m_http);
            m_http = nullptr;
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

    // What the first question's answer tells of what answers at the address: a print system
    // answers it in its own protocol; a web server or any other takes the request and answers
    // in its own words (an HTTP error), or, speaking the protocol, says it has no such operation.
    Reach reachOf(ipp_t* response, ipp_status_t status) const
    {
        if (response)
            return ippGetStatusCode(response) == IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED ? Reach::NotAPrintServer
                                                                                         : Reach::Answered;
        if (httpError(m_http) == 0 && httpGetStatus(m_http) >= HTTP_STATUS_BAD_REQUEST)
            return Reach::NotAPrintServer;
        return lost(status) ? Reach::NotAnswering : Reach::Answered;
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
    // Where the print system is looked for: a socket's path, or a host with its port.
    static QString serverName()
    {
        const QString server = QString::fromUtf8(cupsServer());
        if (server.startsWith(QLatin1Char('/')))
            return server;
        return QStringLiteral("%1:%2").arg(server).arg(ippPort());
    }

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
    found.reach = connection.reachOf(response, cupsLastError());
    if (found.reach != Reach::Answered) {
        ippDelete(response);
        return found;
    }
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        found.names << QString::fromUtf8(ippGetString(a, 0, nullptr));
    found.count = int(found.names.size());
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
        handed.outcome = SystemPrinters::unreached(connection.reach());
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
