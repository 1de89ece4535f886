#pragma once

// Laboratory result viewing per exam and per charge slip. Created at start-up and released at
// shutdown; the result tabs bring its viewing members.
class clsLabResultBrowser
{
public:
    clsLabResultBrowser();
    ~clsLabResultBrowser();
};
