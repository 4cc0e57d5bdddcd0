#ifndef VORLAIN_TOOL_COMMANDLINE_H
#define VORLAIN_TOOL_COMMANDLINE_H

#include <set>
#include <string>
#include <vector>

#include "FileUtils/FileName.h"

// The tool's command line: the switch "/NS" (no splash window) and the files or folders to
// open. Arguments are the program's arguments without the program itself.

// The program start stores the arguments; the functions without arguments read them.
void SetCommandLineArguments(const std::vector<std::string>& Arguments);

// False when an argument equals "/NS" in any case.
bool UseSplashScreen(const std::vector<std::string>& Arguments);
bool UseSplashScreen();

// The arguments that name existing files or folders, each as its absolute path spelt as on
// disk, ordered by the file names' order (case folded first); the same file named twice counts
// once. The switch and empty arguments are no files. Every other argument that is left out (it
// names nothing, or its path is longer than any file name can be) adds, when Refused is given,
// the sentence that tells the user so, in the order of the arguments.
std::set<FileUtils::TFileName> GetFileParameters(const std::vector<std::string>& Arguments,
                                                 std::vector<std::string>* Refused = nullptr);
std::set<FileUtils::TFileName> GetFileParameters(std::vector<std::string>* Refused = nullptr);

#endif
