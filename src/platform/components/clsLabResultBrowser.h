#pragma once
#include <QPointer>
#include <QString>
#include <map>

class Connection;
class frmLabResultViewer;

// Laboratory result viewing per exam and per charge slip. Created at start-up and released at
// shutdown; a caller sets every member before each Show_Results.
class clsLabResultBrowser
{
public:
    // `reportFile`: the report a result is printed with.
    explicit clsLabResultBrowser(const QString& reportFile);
    ~clsLabResultBrowser();

    QString CSnumber;          // the charge slip
    QString RequestNum;        // one exam's request; empty: the whole slip
    bool AutoPrint = false;
    Connection* SQLConnection = nullptr;
    QString HospitalNumber;
    QString IDNumber;
    QString RoomNumber;
    QString PatientName;
    QString age;
    QString sex;
    QString Status;
    QString UserID;
    QString StationID;

    // Opens the component's result window on what the members name, read on SQLConnection, and
    // with AutoPrint prints it at once; results there are none of, it says so and opens nothing.
    // The window already open on the same results is read again and brought to the front.
    // Raises DbError, and ReportError when the print fails.
    void Show_Results();

private:
    QString nothingToShow() const;
    void printResults();

    QString m_reportFile;
    // The windows open, by the admission, slip and request they show.
    std::map<QString, QPointer<frmLabResultViewer>> m_open;
};
