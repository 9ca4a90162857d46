#pragma once
// The per-user program folder that holds the settings, the log folder and the crash dumps.
#include <string>

// The user's local application-data folder joined with name ("...\Local\Varnhold"), created
// (one level) when missing. When the shell knows no such folder, the user's temporary folder
// joined with name is used instead and fellBack is set. Returns an empty text when neither
// folder can be found or created; the program then keeps no settings, logs or dumps on disk.
std::wstring FindProgramFolder(const wchar_t* name, bool* fellBack);
