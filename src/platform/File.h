// The DOS error table over the system's own error codes.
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
