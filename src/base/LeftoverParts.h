#pragma once
#include <QByteArray>
#include <functional>

// A file written whole or not at all is first written under a passing name (a key file's part, a
// printout's passing file), held locked (flock) by its write from its making to its naming. One that
// no live write holds was left by a write killed on the way.
namespace LeftoverParts {

// Removes from the folder open as `folder` every passing file `isPart` names that is this user's, a
// regular file of one name, and held by no write: opened without following a link, in `access`
// (O_RDONLY, or O_WRONLY where the lock is kept by a file server, which only a writer may take),
// locked without waiting, and removed only while the name still stands for the file locked.
void removeUnheld(int folder, const std::function<bool(const QByteArray& name)>& isPart, int access);

} // namespace LeftoverParts
