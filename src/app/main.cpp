#include "base/Controls.h"
#include "shell/mdiHemoMenu.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    setProgramFont();
    mdiHemoMenu& main = mdiHemoMenu::Get();
    if (!main.Form_Load())
        return 0;
    main.showMaximized();
    return app.exec();
}
