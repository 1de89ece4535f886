#pragma once
// The outside components as the program's start-up makes and connects them (its own chain, run
// here, not a copy of it), after the server's date is read as the start-up reads it; put in the
// shared variables while this lives. Made once the test's ProgramSession is open: the start-up's
// nursing components take the place of the session's, and the session keeps its sign-on.
// A test that wants one component other than the program's (an unconnected one, to show its
// failure) puts it in the shared variable for the case and gives the program's back.
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "platform/components/clsWardActivity.h"
#include "shell/ProgramComponents.h"

#include <stdexcept>
#include <utility>

struct ProgramComponents
{
    ProgramComponents()
    {
        Get_ServerDate();
        delete std::exchange(WardRequest, nullptr);
        delete std::exchange(WardResults, nullptr);
        if (!Create_Components(nullptr))
            throw std::runtime_error("the discount engine did not start");
    }
    ~ProgramComponents()
    {
        clsSignedOn* signOn = std::exchange(SignedOn, nullptr);
        Release_Components();
        SignedOn = signOn;
    }
    ProgramComponents(const ProgramComponents&) = delete;
    ProgramComponents& operator=(const ProgramComponents&) = delete;
};
