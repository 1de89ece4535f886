#include "support/TwoWorkstations.h"

#include "record/frmFinal.h"
#include "support/WindowTeardown.h"

#include <QTest>

void TwoWorkstationsTest::SetUp()
{
    program = std::make_unique<RunningProgram>();
    ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
    openPatientAtWork(*program);
    ASSERT_TRUE(frmFinal::Loaded());
    other = Connection::open(program->secondWorkstationPath());
}

void TwoWorkstationsTest::TearDown()
{
    other.reset();
    program.reset();
}

void TwoWorkstationsTest::settle()
{
    settleEvents(6, 5);
}

QWidget* TwoWorkstationsTest::keyboard()
{
    return frmFinal::Get().focusWidget();
}

void TwoWorkstationsTest::press(Qt::Key key)
{
    QWidget* at = keyboard();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, key);
    settle();
}
