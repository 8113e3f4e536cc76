// What stands at a path, asked without opening it (so a FIFO is never waited
// on and nothing is created), and a private scratch directory that is removed
// with everything in it when it goes out of scope.
#pragma once
#include <string>

#include "platform/FileSystem.h"

// The entry at a POSIX path; a symbolic link is described by its target.
EntryInfo InspectPath(const std::string& posixPath);

// True when this process may open the file for writing (its permissions as
// the system applies them to this user, a read-only mount included).
bool WritableByThisProcess(const std::string& posixPath);

class ScratchDirectory {
  public:
    // Made under $TMPDIR (else /tmp), readable by this user only. Path() is
    // empty when it could not be made.
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Makes a directory (one level); returns 0 or a DOS error number.
int MakeDirectory(const std::string& posixPath);

// Copies the bytes of a regular file; returns 0 or a DOS error number.
int CopyFileBytes(const std::string& fromPosixPath, const std::string& toPosixPath);
