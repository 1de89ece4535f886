/*
 * Starts the windowed program and enters its event loop only if the main form's Form_Load returns
 * true; otherwise it ends with code 0.
 */
#include "base/Controls.h"
#include "shared/GuardedApplication.h"
#include "shell/mdiHemoMenu.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    setProgramFont();
    mdiHemoMenu& main = mdiHemoMenu::Get(mdiHemoMenu::Building::OnSignOn);
    if (!main.Form_Load())
        return 0;
    main.showMaximized();
    return app.exec();
}
