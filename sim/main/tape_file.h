#pragma once
// The speed-recorder tape file of a run: "strips\<dd.MM.yyyy>_<HH.mm.ss>.dat", six header lines
// at start-up, the data lines of WriteTapeLine during the run, and the closing lines at
// shut-down (the last without a line end). Windows-1251, CR LF. Window thread only.
#include <ctime>
#include <string>

// "dd.MM.yyyy_HH.mm.ss" whatever the locale (a locale's own format may hold "/").
std::string TapeDateTime(const std::tm& when);

// Creates the tape file for the moment `when` and writes its header. False with error set when
// the file cannot be created or written; no tape is open then.
bool OpenTapeFile(const std::tm& when, std::string& error);

// Writes the closing lines and closes the tape. Nothing happens while no tape is open. False
// when the closing lines could not be written.
bool CloseTapeFile();

// Closes the tape without its closing lines and deletes its file: a run that never started
// leaves no tape. Nothing happens while no tape is open.
void DiscardTapeFile();
