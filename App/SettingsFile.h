#pragma once
// Reading and writing "config.ini". The settings document is SimpleIni's wide-character form with
// case-insensitive names, stored as UTF-8 (a save writes the signature and CR LF line ends).
#include <SimpleIni.h>

#include <string>

using CSettingsIni = CSimpleIniW;

// Loads the whole file into ini when it can be read whole; a missing, empty, unreadable or
// malformed file leaves ini empty. Returns true when the file was parsed.
bool LoadSettingsFile(CSettingsIni& ini, const std::wstring& path);
// Writes the document to a temporary file beside path, flushes it and then replaces path with
// it, so a crash or a full disk in the middle never leaves a half-written settings file.
// Returns false when nothing was replaced (the old file then stays as it was).
bool SaveSettingsFile(const CSettingsIni& ini, const std::wstring& path);
