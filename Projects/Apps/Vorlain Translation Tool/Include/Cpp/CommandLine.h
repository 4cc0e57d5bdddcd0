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
// once. Arguments that name nothing, or that are no valid file name, are left out. The switch
// is treated like any other argument.
std::set<FileUtils::TFileName> GetFileParameters(const std::vector<std::string>& Arguments);
std::set<FileUtils::TFileName> GetFileParameters();

#endif
