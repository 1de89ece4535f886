#pragma once
#include <QString>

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
    explicit clsWardRequest(const QString& serverName) : clsWardComponent(QStringLiteral("clsWardRequest"), serverName) {}
};

class clsWardResults : public clsWardComponent
{
public:
    explicit clsWardResults(const QString& serverName) : clsWardComponent(QStringLiteral("clsWardResults"), serverName) {}
};
