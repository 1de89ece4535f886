#pragma once
// The hospital a registration test works in: a few patients of each kind the registration window
// tells apart, the code tables its look-ups read, and the components it calls, signed on with the
// server's clock at 10:00 on 12/14/2026.
#include "platform/components/clsCodeLookup.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

// H100 confined (company ACME, class S); H200 with an open out-patient visit of today (personal,
// class P); H300 registered today as a charge out-patient; H600 with a revoked registration; H700
// known to the hospital with nothing open; H800 registered as a cash patient.
inline const char* kRegistrationFixture = R"sql(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES
    ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA'), ('3105', 'GAPAN CITY', 'NUEVA ECIJA'), ('3119', 'TALAVERA', 'NUEVA ECIJA');
INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Nationality) VALUES ('01', 'FILIPINO'), ('02', 'AMERICAN');
INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('S', 'SINGLE'), ('M', 'MARRIED');
INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('ACME', 'ACME HEALTH PLAN'), ('A00101', 'PHILHEALTH');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, NationalityID, CivilStatusID, HouseStreet, Barangay, ZipCode, AccountNum) VALUES
    ('100100', 'SANTOS', 'ROGELIO', 'MAGBANUA', 'M', '1960-03-05', '66', '01', 'M', '123 Burgos St.', 'Kapitan Pepe', '3100', 'ACME'),
    ('100200', 'REYES', 'LUZ', 'CORPUZ', 'F', NULL, '68', '01', 'M', '45 Rizal Ave.', 'Bantug', '3105', '100200'),
    ('100300', 'GARCIA', 'EDUARDO', 'PANGILINAN', 'M', '1970-01-01', '56', '01', 'S', '', '', '3100', '100300'),
    ('100600', 'TORRES', 'BENJAMIN', 'ESGUERRA', 'M', '1975-06-01', '51', '01', 'M', '', '', '3100', '100600'),
    ('100700', 'LIM', 'ANTONIO', 'CRUZ', 'M', '1980-02-02', '46', '02', 'S', '', '', '3119', '100700'),
    ('100800', 'DIZON', 'MARIA', 'LOPEZ', 'F', '1965-02-02', '61', '01', 'M', '', '', '3119', '100800');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, PatientClass) VALUES
    ('I100', '100100', '2026-12-10 10:30:00', 'PW-201', 'ACME', 'S'),
    ('I099', '100700', '2026-10-01 08:00:00', 'PW-201', '100700', 'P');
UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-10-05 08:00:00' WHERE IDNum = 'I099';
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum, PatientClass, ERNum) VALUES
    ('O200', '100200', '2026-12-14 07:10:00', '100200', 'P', ''),
    ('O300', '100300', '2026-12-14 07:20:00', '100300', 'S', ''),
    ('O600', '100600', '2026-12-01 07:20:00', '100600', 'S', ''),
    ('E800', '100800', '2026-12-14 02:20:00', '100800', 'P', 'ER-1');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, TypeOfPatient, AccountType, Complaints, PatientType, Classification, PreviousStatus) VALUES
    ('00000003', '100300', 'O300', '2026-12-14 08:40:00', '100300', 'H', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', NULL),
    ('00000006', '100600', 'O600', '2026-12-01 08:20:00', '100600', 'R', 'O', 'P', 'REFERRED', 'O', 'P', 'H'),
    ('00000008', '100800', 'E800', '2026-12-14 08:00:00', '', 'C', 'O', 'P', 'BODY WEAKNESS', 'O', 'S', NULL);
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 10 WHERE CounterName IN ('HemoIDNum', 'HemoNum');
)sql";

struct RegistrationTest : ::testing::Test
{
    ProgramSession session{QString::fromLatin1(kRegistrationFixture)};
    std::optional<ProgramComponents> components;
    std::vector<TraceEntry> trace;

    RegistrationTest()
    {
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        components.emplace();
        ServerTrace::setHook([this](const TraceEntry& e) { trace.push_back(e); });
    }
    ~RegistrationTest() override
    {
        ServerTrace::clearHook();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServerClock::reset();
    }

    static void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    static void enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }
    // The patient index's pick list, answered by picking the row whose first column holds the key
    // (a hospital number, or the admission number among the confined patients).
    static std::function<int(QDialog*)> pickFromIndex(const QString& key)
    {
        return [key](QDialog* d) {
            auto* pick = qobject_cast<frmPickList*>(d);
            EXPECT_NE(pick, nullptr);
            for (int r = 1; r < pick->mshflexList->Rows(); ++r)
                if (pick->mshflexList->TextMatrix(r, 0) == key)
                    pick->mshflexList->setRow(r);
            QTest::mouseClick(pick->cmdOK, Qt::LeftButton);
            return d->result();
        };
    }

    // A birth date corrected after Enter gave its age, the box then left by Tab or by a click on Save:
    // the age saved is the age of the birth date saved. `openNew` opens the window filled for a new
    // patient; `storedSql` reads "BirthDate/Age" of the patient saved under a first name.
    template <class Window>
    void expectTheAgeOfTheBirthDateSaved(const std::function<Window&()>& openNew, const QString& storedSql)
    {
        for (const bool bySave : {false, true}) {
            SCOPED_TRACE(bySave ? "left by a click on Save" : "left by Tab");
            Window& w = openNew();
            w.txtName[1]->setText(bySave ? QStringLiteral("SAVED") : QStringLiteral("TABBED"));
            type(w.mskBirthDate, QStringLiteral("03151970"));
            enter(w.mskBirthDate);
            EXPECT_EQ(w.txtBirth[1]->text(), QStringLiteral("56"));
            QTest::keyClicks(w.mskBirthDate, QStringLiteral("03151975"));
            if (!bySave) {
                QTest::keyClick(w.mskBirthDate, Qt::Key_Tab);
                EXPECT_EQ(w.txtBirth[1]->text(), QStringLiteral("51"));
            }
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            ASSERT_TRUE(w.Unloaded()) << session.boxes().texts().join(u'|').toStdString();
            session.boxes().clear();
            EXPECT_EQ(scalar(storedSql, {w.txtName[1]->text()}), QStringLiteral("1975-03-15/51"));
        }
    }

    QString scalar(const QString& sql, const QVariantList& values = {}) { return session.db().scalar(sql, values); }
    int count(const QString& table, const QString& where = {}, const QVariantList& values = {})
    {
        return session.db().count(table, where, values);
    }
    // Plants a statement the dialect would split (a trigger) straight on the test's connection.
    void plant(const char* sql)
    {
        if (session.db().onServer()) {
            session.db().exec(QString::fromUtf8(sql));
            return;
        }
        char* error = nullptr;
        if (sqlite3_exec(session.db().connection().handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << error;
            sqlite3_free(error);
        }
    }
    // The values of the calls of one procedure, in order.
    std::vector<QVariantList> callsOf(const QString& procedure) const
    {
        std::vector<QVariantList> calls;
        for (const TraceEntry& e : trace)
            if (e.kind == TraceEntry::Kind::Procedure && e.text == procedure)
                calls.push_back(e.values);
        return calls;
    }
};
