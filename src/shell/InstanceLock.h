#pragma once
#include <QString>

// The mark of a running copy: an advisory lock on a file, which the system lets go of when the
// holding program ends, however it ends. Nothing is written into the file, so taking the mark
// costs no write to the disk at the start. A copy of an older version, which marks itself with a
// QLockFile on the same file, holds the same kind of lock, so the two keep each other out.
class InstanceLock
{
public:
    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this copy now holds the mark; false while another holds it, or when the file
    // cannot be made.
    bool tryLock();
    // Gives the mark up and takes the file away.
    void unlock();

private:
    QString m_path;
    int m_fd = -1;
};
