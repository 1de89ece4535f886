#pragma once
#include <QString>

// Where the project's folder and the user tool are, read from test-paths.ini beside the test
// executables (the build writes it): "source", "adduser", "program", "workstation" or "testserver". Empty when the file lacks the key.
QString testPath(const QString& key);
