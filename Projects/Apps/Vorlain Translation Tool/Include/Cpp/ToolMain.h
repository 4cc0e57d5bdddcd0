#ifndef VORLAIN_TOOL_TOOLMAIN_H
#define VORLAIN_TOOL_TOOLMAIN_H

#include <string>

// The translation tool from start to end: raises the running flags, checks the work area,
// shows the splash and the main window, runs the message loop and cleans up. Returns the
// exit code: 0 after a normal close, 1 when the work area is too small. A fatal error ends
// the process with exit code 3 instead.
int TranslationToolMain(int argc, char* argv[]);

// Hands the savers of windows, splitters and page controls to the form-state saver.
void RegisterComponentSavers();

// The smallest work area in which the main window fits.
const int MINIMUM_WORK_AREA_WIDTH = 550;
const int MINIMUM_WORK_AREA_HEIGHT = 333;

bool IsWorkAreaLargeEnough(int Width, int Height);
// The box shown when it is not: its caption and its text.
std::string WorkAreaTooSmallCaption();
std::string WorkAreaTooSmallText();

#endif
