// The DOS error table over the system's own error codes, and the removal of a
// file by native path for the tools that have no GameFiles. Failures come back
// as the DOS error numbers the logs print, never as exceptions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/DosError.h"
#include "platform/FileSystem.h"

// Maps an errno value to the DOS error number of the file error table.
int DosErrorFromErrno(int err);

// The system's own text for a DOS error number (for message boxes).
std::string DosErrorText(int dosError);

// Deletes a file; returns 0 or a DOS error number (a missing file is error 53).
int DeleteFileAt(const std::string& path);
