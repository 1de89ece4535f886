#pragma once
#include <QByteArray>
#include <QString>
#include <sys/stat.h>

// A place meant for a regular file of its own (a key file, a file the server keeps beside the
// database): what stands there when it is anything else, as whoever sets up the workstation would
// call it ("a link to /home/x/notes", "a FIFO", "a folder", "a second name of another file"); empty
// when a regular file of one name stands there. `st` is what the system says of the place itself,
// not of what a link leads to (lstat, or fstat of a descriptor opened without following one).
QString strangerIn(const QByteArray& place, const struct stat& st);
