#pragma once
#include <QString>
#include <functional>

// What the outside components tell a test: every start-up, connection, end and release call is
// recorded through a hook ("clsMedicine.InitConnect", "release clsPatientFinder"), and a test may
// make one named call refuse as a failing component would. Without a hook nothing is recorded and
// nothing refuses.
namespace ComponentSeam {

using Hook = std::function<void(const QString& call)>;
void setHook(Hook hook);
// A call named here returns False without trying ("clsGenericNameList.InitConnection").
void refuse(const QString& call);
void reset();

void record(const QString& call);
bool refused(const QString& call);

} // namespace ComponentSeam
