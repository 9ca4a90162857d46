#pragma once
// Reading and writing "config.ini". The settings document is SimpleIni's wide-character form with
// case-insensitive names, stored as UTF-8 (a save writes the signature and CR LF line ends).
#include <SimpleIni.h>

#include <string>

using CSettingsIni = CSimpleIniW;

// The program's settings document: UTF-8, one value per key, no multi-line values, blanks around
// "=" when written.
void PrepareSettingsDocument(CSettingsIni& ini);

enum class SettingsFileState
{
    Loaded,     // read whole and parsed (an empty file loads nothing)
    Missing,    // no such file: a save may create it
    Unreadable, // there, but not read whole or not parsed: it must not be replaced
};

// Loads the whole file into ini when it can be read whole; otherwise ini stays as it was.
SettingsFileState LoadSettingsFile(CSettingsIni& ini, const std::wstring& path);
// Writes the document to a temporary file beside path, flushes it and then replaces path with
// it, so a crash or a full disk in the middle never leaves a half-written settings file.
// Returns false when nothing was replaced (the old file then stays as it was).
bool SaveSettingsFile(const CSettingsIni& ini, const std::wstring& path);
// Sets one long value in what the file holds now and saves it, leaving every other entry as it
// is on disk. A file that exists but cannot be read is left alone (false).
bool SaveSettingsValue(const std::wstring& path, const wchar_t* section, const wchar_t* key, long value);
