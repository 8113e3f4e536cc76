// What the Win32 files of the platform layer share: UTF-8 inside the programs,
// UTF-16 at the Windows API, and Windows error codes turned into the DOS
// numbers the logs print. Only Windows builds compile this; <windows.h> stays
// out of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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

// The outcome of one Win32 file call: the DOS number and the Windows code it
// came from (0 and 0 when it succeeded).
struct Win32Outcome {
    int dos = 0;
    uint32_t code = 0;
    bool ok() const { return dos == 0; }
};

enum class Win32Access { Read, Write, ReadWrite };
enum class Win32Disposition { OpenExisting, OpenAlways, CreateAlways };

// Opens a file by CreateFileW, sharing read, write and delete with every other
// opener (the host, an editor, a virus scanner), always binary. Only a regular
// file on a disk is accepted: a directory, device or pipe in its place is a
// path/file access error (75), and so is a reparse point (a symbolic link or
// junction) when refuseLinks is set. handle receives the HANDLE.
Win32Outcome OpenWin32File(const std::string& path, Win32Access access, Win32Disposition disposition,
                           bool refuseLinks, void*& handle);
void CloseWin32File(void* handle);

// One positioning and one transfer of exactly n bytes. Bytes past the end read
// as zero; a write the system completes only in part is "disk full" (61).
Win32Outcome ReadWin32At(void* handle, int64_t offset, void* buffer, size_t n);
Win32Outcome WriteWin32At(void* handle, int64_t offset, const void* buffer, size_t n);
Win32Outcome Win32FileSize(void* handle, int64_t& size);
Win32Outcome ResizeWin32File(void* handle, int64_t length);
