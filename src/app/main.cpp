#include "shell/mdiHemoMenu.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    mdiHemoMenu& main = mdiHemoMenu::Get();
    if (!main.Form_Load())
        return 0;
    main.showMaximized();
    return app.exec();
}
