#pragma once

// The histopathology request dialog. Created once the discount component has connected and
// released at shutdown; the department orders bring its dialog.
class clsTissueExamRequest
{
public:
    clsTissueExamRequest();
    ~clsTissueExamRequest();
};
