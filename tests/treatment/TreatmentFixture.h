#pragma once
#include "base/Forms.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/server/ServerTrace.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"
#include "support/RecordOpening.h"
#include "support/WindowTeardown.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A charge in-patient (hemo 00000011) and a cash patient (hemo 00000013) with the rows their
// headers need; each test adds the treatment rows that show its case.
inline const char* const kTreatmentPatients = R"SQL(
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D001', 'REYES', 'ANA', 'B.');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('PW-201', 'C');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, BloodType, CivilStatusID) VALUES
    ('100101', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1960-03-05 00:00:00', '64', 'O+', 'M');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID, Age, AdmittingDiagnosis, AttendingDoctor1) VALUES
    ('512001', '100101', '2026-12-08 10:30:00', NULL, 'PW-201', '64', 'CKD 5', 'D001');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType) VALUES
    ('00000011', '100101', '512001', datetime(GETDATE(), 'start of day'), 'H', 'I'),
    ('00000013', 'C0000004', '00000006B', datetime(GETDATE(), 'start of day'), 'C', 'O');
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, BirthDate, Age, Sex, CivilStatusID, AdmDate) VALUES
    ('C0000004', 'BAUTISTA', 'LINA', '', '1980-07-09 00:00:00', '44', 'F', 'M', '2026-12-14 07:45:00');
)SQL";

class TreatmentTest : public ::testing::Test
{
protected:
    // The patients plus the rows of the case.
    void start(const QString& caseRows = {})
    {
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kTreatmentPatients) + caseRows);
        // As at start-up: the windows date their work by the server's clock as last read, with
        // the look-ups as start-up connects them.
        components = std::make_unique<ProgramComponents>();
    }
    void TearDown() override
    {
        ServerTrace::clearHook();
        unloadAllWindows();
        components.reset();
        session.reset();
    }

    static void settle()
    {
        settleEvents();
    }

    // Selects a tab of the record as a click on it does, and lets its load run.
    static void selectTab(ClinicalRecordWindow& w, int tab)
    {
        w.tabSSTab1->setCurrentIndex(tab);
        settle();
    }

    // As the hemodialysis patient list opens a record, then the header's load.
    ClinicalRecordWindow& open(bool cash)
    {
        ClinicalRecordWindow& w =
            cash ? openRecordAsTheListDoes(true, {QStringLiteral("C0000004"), QStringLiteral("00000006B"),
                                                  QStringLiteral("00000013"), QStringLiteral("O"), QStringLiteral("C")})
                 : openRecordAsTheListDoes(false, {QStringLiteral("100101"), QStringLiteral("512001"),
                                                   QStringLiteral("00000011"), QStringLiteral("I"), QStringLiteral("H")});
        settle();
        return w;
    }

    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ProgramComponents> components;
};
