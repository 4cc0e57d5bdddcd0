/*
 * Hands the process to TranslationToolMain, whose result becomes the exit code.
 */
#include "ToolMain.h"

int main(int argc, char* argv[])
{
  return TranslationToolMain(argc, argv);
}
