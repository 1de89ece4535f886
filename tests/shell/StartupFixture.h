#pragma once
#include "platform/agent/AgentCharacter.h"
#include "platform/components/ComponentSeam.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "shell/modStartup.h"
#include "support/MessageScript.h"
#include "support/ProgramSession.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A start-up as the program runs it, on a fresh database and program folder, with the per-user
// settings in a folder of the test's own, a lock name of its own and the sign-on answered by the
// script.
class StartupFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/settings");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path() + "/settings");
        ResetGlobals();
        ComponentSeam::reset();
        ComponentSeam::setHook([this](const QString& call) { calls << call; });
        AgentCharacter::setPace(0.0);
        programFolder = dir.path() + "/program";
        QDir().mkpath(programFolder);
        QFile::remove(programFolder + "/merlin.acs");
        QFile::copy(QCoreApplication::applicationDirPath() + "/merlin.acs", programFolder + "/merlin.acs");
        db = std::make_unique<TestDatabase>();
        ProgramSession::addUser(*db, "NURSE1", "night shift", {"9"}, "E-0101");
        lockName = "corvanta-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ComponentSeam::reset();
        setProgramFolder({});
        setAppHelpFile({});
        ResetGlobals();
    }

    mdiHemoMenu& makeWindow()
    {
        // As the program makes it: the menus and the toolbar come with the sign-on.
        window = std::make_unique<mdiHemoMenu>(mdiHemoMenu::Building::OnSignOn);
        window->setStartupOptions({db->path(), lockName, programFolder});
        return *window;
    }

    // The sign-on dialog is answered with this user and password.
    void answerSignOn(const QString& user = "NURSE1", const QString& password = "night shift")
    {
        boxes.onDialog([user, password](QDialog* d) {
            d->findChild<QLineEdit*>("txtUserID")->setText(user);
            d->findChild<QLineEdit*>("txtPassword")->setText(password);
            d->findChild<QPushButton*>("cmdOK")->click();
            return d->result();
        });
    }

    bool called(const QString& call) const { return calls.contains(call); }

    QTemporaryDir dir;
    std::unique_ptr<TestDatabase> db;
    MessageScript boxes;
    QStringList calls;
    QString programFolder;
    QString lockName;
    std::unique_ptr<mdiHemoMenu> window;
};
