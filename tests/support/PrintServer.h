#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// The system's print scheduler (cupsd), started for one test on a socket of its own with its own
// configuration in a temporary folder, and the program pointed at it (CUPS_SERVER). Its queues
// write every job they receive, as it came, into a folder of the queue's own. Where the scheduler
// or its tools are not installed, or it does not start, `unavailable()` says why (tests skip).
class PrintServer
{
public:
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    QString unavailable() const { return m_unavailable; }
    QString socket() const;

    // A queue that holds paper of `media` (a self-describing name: "iso_a4_210x297mm").
    bool addQueue(const QString& name, const QString& media);
    bool setDefault(const QString& name);
    // Runs one of the print system's tools (cupsreject, cupsaccept, lpadmin...) on this server.
    bool tool(const QString& program, const QStringList& arguments);
    // The scheduler stopped, as a print server gone; start() brings it back with its queues.
    void stop();
    bool start();
    // The scheduler frozen, as a print server behind a dead link: its socket still takes
    // connections, and nothing answers them until it is thawed.
    void freeze();
    void thaw();

    // The jobs a queue received, each as the bytes it was sent, waiting a few seconds for `count`.
    QList<QByteArray> jobs(const QString& queue, int count = 1, int waitMs = 10000) const;

private:
    QString m_unavailable;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    QByteArray m_previousServer;
};

// A print server behind a dead link: its socket takes every connection and never says a word.
class HungPrintServer
{
public:
    HungPrintServer();
    ~HungPrintServer();
    HungPrintServer(const HungPrintServer&) = delete;
    HungPrintServer& operator=(const HungPrintServer&) = delete;
    bool listening() const { return m_fd >= 0; }
    QString socket() const;

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
};

// An address on this computer (127.0.0.1 and a port) where something answers that is not a print
// system: a web server that answers every request "404 Not Found".
class NotAPrintServer
{
public:
    NotAPrintServer();
    ~NotAPrintServer();
    NotAPrintServer(const NotAPrintServer&) = delete;
    NotAPrintServer& operator=(const NotAPrintServer&) = delete;
    bool listening() const { return m_fd >= 0; }
    QString address() const;

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_answering;
};

// An address on this computer that never takes a connection, as a server behind a dead link: a
// port listening with its queue of connections full, so that a further one waits unanswered.
class DeadAddress
{
public:
    DeadAddress();
    ~DeadAddress();
    DeadAddress(const DeadAddress&) = delete;
    DeadAddress& operator=(const DeadAddress&) = delete;
    bool listening() const { return m_fd >= 0; }
    QString address() const;

private:
    int m_fd = -1;
    int m_port = 0;
    std::vector<int> m_waiting;
};

// The program pointed at the print system at `socket` while it lives; then where it was before.
class PrintSystemAt
{
public:
    explicit PrintSystemAt(const QString& socket);
    ~PrintSystemAt();
    PrintSystemAt(const PrintSystemAt&) = delete;
    PrintSystemAt& operator=(const PrintSystemAt&) = delete;

private:
    QByteArray m_previous;
};

// What a print says where the test run's print system is (none runs there; TestRun.cpp).
QString noPrintSystemHere();

// The text of a PDF, as poppler's pdftotext reads it (one page's words after the other's); with
// `boxes`, its words each with where it stands and the page's size, as pdftotext -bbox gives them.
// Empty where pdftotext is missing.
QString pdfText(const QByteArray& pdf, bool boxes = false);
bool hasPdfText();
