// A benchmark's own command-line arguments, taken out before Google Benchmark reads the rest.
//
//   const bool loaded = benchsupport::takeFlag(argc, argv, "--load");
//   const std::string shots = benchsupport::takeValue(argc, argv, "--shots");   // "" when absent
#pragma once

#include <string>

namespace benchsupport {

// Whether `flag` is among the arguments; every copy of it is taken out.
bool takeFlag(int& argc, char** argv, const char* flag);
// The word after `option` ("" when it is absent or last); both are taken out.
std::string takeValue(int& argc, char** argv, const char* option);

}  // namespace benchsupport
