/*
 * Tests write permission with the process's effective ids; any failure gives false.
 */
#include "platform/Entries.h"

#include <fcntl.h>
#include <unistd.h>

bool WritableByThisProcess(const std::string& nativePath) {
    return ::faccessat(AT_FDCWD, nativePath.c_str(), W_OK, AT_EACCESS) == 0;
}
