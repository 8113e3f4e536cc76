// The name of the record of the last run, for those that guard the file
// without reading it (the session's check of the add-on's own files).
#pragma once

constexpr const char* kLastRunFileName = "FARSPAN.LST";
