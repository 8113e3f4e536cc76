// Whether this process may write a file, asked without opening it: the
// permissions as the system applies them to this user, a read-only mount
// included. For programs that check a game before a run writes it.
#pragma once
#include <string>

bool WritableByThisProcess(const std::string& nativePath);
