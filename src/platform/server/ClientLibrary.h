#pragma once
#include <libpq-fe.h>

#include <QString>

// The server's client library (libpq), loaded the first time a hospital on a server is reached
// rather than with the program: it brings in a dozen libraries of its own (the TLS, Kerberos and
// directory ones), whose loading cost a start on the embedded file about 5 ms and 5 MB that it never
// used. On a server it loads on the thread that connects, while the sign-on dialog is being made.
// Its version 14 or later: a statement is sent with its preparation and savepoint in its pipeline.
#define CORVANTA_CLIENT_FUNCTIONS(X)                                                                    \
    X(PQclear) X(PQcmdTuples) X(PQconndefaults) X(PQconnectdb) X(PQconninfoFree) X(PQconninfoParse)      \
    X(PQdb) X(PQenterPipelineMode) X(PQerrorMessage) X(PQexec) X(PQexecParams) X(PQexitPipelineMode)    \
    X(PQfinish) X(PQfname) X(PQfreemem) X(PQftype) X(PQgetResult) X(PQgetisnull) X(PQgetlength)         \
    X(PQgetvalue) X(PQhost) X(PQnfields) X(PQnparams) X(PQntuples) X(PQparamtype) X(PQpipelineSync)     \
    X(PQport) X(PQresultErrorField) X(PQresultStatus) X(PQsendDescribePrepared) X(PQsendPrepare)        \
    X(PQsendQueryParams) X(PQsendQueryPrepared) X(PQstatus) X(PQtransactionStatus) X(PQunescapeBytea)     \
    X(PQconnectStartParams) X(PQconnectPoll) X(PQsocket) X(PQconsumeInput) X(PQisBusy) X(PQbackendPID)  \
    X(PQsendQuery) X(PQserverVersion) X(PQflush) X(PQsetnonblocking) X(PQpipelineStatus) X(PQcmdStatus)  \
    X(PQsetNoticeProcessor) X(PQconnectionNeedsPassword) X(PQconninfo)

struct ClientLibrary
{
#define CORVANTA_CLIENT_MEMBER(name) decltype(&::name) name = nullptr;
    CORVANTA_CLIENT_FUNCTIONS(CORVANTA_CLIENT_MEMBER)
#undef CORVANTA_CLIENT_MEMBER

    // Loaded once for the program's run; null when it cannot be, `why` then saying what failed.
    static const ClientLibrary* load(QString* why = nullptr);
    // The library for a caller that has a connection already, so the library loaded.
    static const ClientLibrary& loaded();
};
