#ifndef VORLAIN_TOOL_PROJECTFILES_H
#define VORLAIN_TOOL_PROJECTFILES_H

#include <memory>
#include <string>

#include "Components/Desktop/Ui.h"
#include "FileUtils/FileName.h"
#include "Translation/TranslationProject.h"

// The translator's files behind the main window, free of any window: the checks before a file
// is opened, the working copy, and the safe replacement of the user's file by a save. Every
// failure that the user can act on is told in a box (Desktop::Ui) and answered with false or
// no project; the caller then stops quietly.
//
// Rules of this unit:
// 1. The tool never works on the user's file: a project is opened on a working copy
//    "Temp#<n>.~TRPRJ" in the temporary folder, whose name is taken exclusively, so that two
//    instances opening at once never share one. A working copy of a failed open is deleted.
// 2. The user's file is only ever replaced by a complete copy, written beside it under a
//    temporary name and synced to disk before it takes the file's name; the folder is synced
//    after the rename.
// 3. Where the file system allows it, the old file keeps a second name (the backup) while the
//    new copy replaces it in one step, so the user's file is never missing, not even for a
//    moment. Elsewhere the old file is renamed to the backup name first and put back when the
//    new one cannot take its place.
// 4. A failure leaves the old content under the user's file name, or, when even putting it
//    back failed, under a backup name that the box names. No temporary file is left behind.

// Texts and names shared by the open and save roads.
extern const char* const TEMP_FILE_PREFIX;
extern const char* const TEMP_FILE_EXTENSION;
extern const char* const OPEN_CAPTION;
extern const char* const SAVE_CAPTION;
extern const char* const TRANSLATORS_FILE_FILTER;
extern const char* const LAST_DIR_VALUE;

// The temporary folder as a directory (name and extension empty): the first of TMP, TEMP and
// TMPDIR that is set, else /tmp. A value that cannot be taken as a folder gives an empty
// directory: the current folder.
FileUtils::TFileName GetTempDirectory();

// "Temp#<n>.~TRPRJ" in the directory of Folder with the smallest n from 1 whose file does not
// exist now. Nothing is created.
FileUtils::TFileName GetTempFileName(const FileUtils::TFileName& Folder);

// The warning "Not enough disk space..." captioned "Operation failed".
void ShowNotEnoughDiskSpace();

// The six checks of a file before it is opened, in this order: it exists, it is not in use, it
// is a translator's file, its status is not invalid, its version is compatible, its size and
// check sum are right. The first that fails shows its box and gives false.
bool CanOpenTranslatorsFile(const FileUtils::TFileName& Name);

// Checks Source and copies it to a new working copy in the directory of Folder, whose name
// goes into WorkFile. False after a box.
bool MakeWorkTranslationProject(const FileUtils::TFileName& Source, const FileUtils::TFileName& Folder,
                                FileUtils::TFileName& WorkFile);

// The project of the user's file Name, opened on a new working copy in the temporary folder
// and known by Name; none after a box.
std::unique_ptr<Translation::TTranslationProject> OpenTranslationProject(const FileUtils::TFileName& Name);

// Saves Project into its working copy and replaces Target with a complete copy of it; then the
// project is known by Target and unmodified. False after a box.
bool SaveTranslationProject(Translation::TTranslationProject& Project, const FileUtils::TFileName& Target);

// The folder of the file dialogs, kept in the settings under "Last Dir": the remembered one
// when it still exists, else the user's documents folder.
std::string LoadInitialDir(const std::string& ValueName);
// Remembers the current folder, where the dialog that just closed left it.
void SaveInitialDir(const std::string& ValueName);

#endif
