#pragma once
#include "platform/server/Recordset.h"

#include <QString>

class Connection;

// The nursing request and result components, created on the application server the hospital
// settings name (the local computer when the name is empty) and ended at shutdown.
class clsWardComponent
{
public:
    QString ServerName() const { return m_server; }
    bool Ended() const { return m_ended; }
    // Ends the component's work on its server; later calls change nothing.
    void Class_Terminate();

protected:
    clsWardComponent(const QString& className, const QString& serverName);
    ~clsWardComponent();

private:
    QString m_className;
    QString m_server;
    bool m_ended = false;
};

class clsWardRequest : public clsWardComponent
{
public:
    // The request kinds of GetRequests.
    static constexpr const char* Processed = "1";
    static constexpr const char* Pending = "2";
    static constexpr const char* WithResults = "3";

    explicit clsWardRequest(const QString& serverName) : clsWardComponent(QStringLiteral("clsWardRequest"), serverName) {}

    // The admission's requests of one kind, oldest first, read over the connection the caller
    // hands it (the program's own: the component keeps no connection and is given no log-on).
    // Fields: "ITEM DESCRIPTION", "QTY", "DEPT", "Request Date/Time", "code", "REQUESTED BY",
    // "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY", "Remarks", and
    // "RequestKey", the request's own key in the log book. An unknown kind has no requests.
    // A failure of the server raises DbError.
    Recordset GetRequests(Connection& connection, const QString& idNum, const QString& kind) const;
};

class clsWardResults : public clsWardComponent
{
public:
    // The result kinds of GetResults.
    static constexpr const char* Xray = "1";         // mammography included
    static constexpr const char* Ultrasound = "2";
    static constexpr const char* CTScan = "3";
    static constexpr const char* Laboratory = "4";

    explicit clsWardResults(const QString& serverName) : clsWardComponent(QStringLiteral("clsWardResults"), serverName) {}

    // The admission's results of one kind, in the order the departments list them, read over the
    // connection the caller hands it. Radiology kinds: "TRANS. NO" (the department's transaction
    // number), "EXAM. NAME", "TRANS. DATE", "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME",
    // "Dr. MiddleName" (not for x-ray), "Interpretation". Laboratory: "RequestNum", "Resultdate",
    // "LabExamID", "LabExam", "SectionName", "Reference" (the charge slip). An unknown kind has no
    // results. A failure of the server raises DbError.
    Recordset GetResults(Connection& connection, const QString& idNum, const QString& kind) const;
};
