// The DOS error numbers the logs print, in place of the system's own codes.
#pragma once

// DOS error numbers as the logs print them.
namespace DosError {
constexpr int None = 0;
constexpr int OutOfMemory = 7;
constexpr int BadFileNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIo = 57;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int DiskMediaError = 72;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
}  // namespace DosError
