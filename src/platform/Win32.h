// What the Win32 files of the platform layer share: UTF-8 inside the programs,
// UTF-16 at the Windows API, and Windows error codes turned into the DOS
// numbers the logs print. Only Windows builds compile this; <windows.h> stays
// out of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// UTF-8 text (names, command line) to the UTF-16 the wide API takes, and back.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const wchar_t* text, size_t length);
std::string Utf8FromWide(const std::wstring& text);

// A path for the wide file API: as written while it is short; from the old
// 260-character limit on, the full path in the \\?\ form (\\?\UNC\ for a
// share), which has no limit.
std::wstring WideApiPath(const std::string& path);

// The DOS error number for a Windows error code. path names the file the call
// was about: "file not found" in a directory that does not exist is "path not
// found" (76), as on POSIX.
int DosErrorFromWin32(uint32_t code, const std::string& path = {});

// The system's own words for a Windows error code, on one line.
std::string SystemErrorText(uint32_t code);

// The directory part of a native path, "." when it has none.
std::string ParentDirectory(const std::string& path);

// A Windows command line split into the program's name and its arguments as
// the C runtime splits it: blanks and tabs separate, double quotes group, a
// backslash escapes a quote only, "" inside quotes is one quote.
std::vector<std::string> SplitCommandLine(const std::wstring& commandLine);
