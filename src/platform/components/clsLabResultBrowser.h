#pragma once
#include <QString>

class Connection;

// Laboratory result viewing per exam and per charge slip. Created at start-up and released at
// shutdown; a caller sets every member before each Show_Results.
class clsLabResultBrowser
{
public:
    clsLabResultBrowser();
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

    // Opens the laboratory's own result window for what the members name.
    void Show_Results();
};
