#ifndef VORLAIN_BUGWISPPARAMS_MESSAGEBOXES_H
#define VORLAIN_BUGWISPPARAMS_MESSAGEBOXES_H

#include <functional>
#include <string>

// The flags and the result of the Windows message box that the functions below stand for.
const int MB_OK = 0;
const int MB_ICONERROR = 16;
const int MB_ICONWARNING = 48;
const int MB_ICONINFORMATION = 64;
const int IDOK = 1;

// Shows a modal box with Text, Caption and Flags and returns the button chosen. The GUI
// registers its application message box; without one, the box is written to standard
// error and the result is IDOK.
typedef std::function<int(const std::string& Text, const std::string& Caption, int Flags)> TMessageBoxHandler;
void SetMessageBoxHandler(const TMessageBoxHandler& Handler);

// Text and Caption are in the ANSI code page; each box has the single button OK.
int ShowErrorMessage(const std::string& Text, const std::string& Caption);
int ShowWarningMessage(const std::string& Text, const std::string& Caption);
int ShowInformationMessage(const std::string& Text, const std::string& Caption);

#endif
