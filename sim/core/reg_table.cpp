/*
 * Checks whether a registration table can take another entry and prints a refusal to standard
 * error; skipping the write is left to the caller.
 */
#include "sim/core/reg_table.h"

#include <cstdio>
#include <string>

void ReportRefusedRegistration(std::string_view what) {
  std::string line = "Registration refused: " + std::string(what) + "\n";
  std::fputs(line.c_str(), stderr);
}

bool RoomForOneMore(std::int64_t count, std::int64_t limit, std::string_view table) {
  if (count < limit) return true;
  ReportRefusedRegistration(std::string(table) + " is full (" + std::to_string(limit) + " entries)");
  return false;
}
