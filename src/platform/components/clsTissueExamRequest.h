#pragma once
#include <QString>

// The histopathology request dialog. Created once the discount component has connected and
// released at shutdown; the department orders bring its dialog.
class clsTissueExamRequest
{
public:
    clsTissueExamRequest();
    ~clsTissueExamRequest();

    // Shows the component's own request dialog for the admission, naming the requesting user;
    // nothing comes back. The meaning of the flag is the component's (the unit passes False).
    void showform(const QString& admissionNumber, bool flag, const QString& requestedBy);
};
