#ifndef VORLAIN_TRANSLATION_LANGUAGEDBEXPORT_H
#define VORLAIN_TRANSLATION_LANGUAGEDBEXPORT_H

#include "FileUtils/FileName.h"
#include "Translation/LanguageDBErrors.h"
#include "Translation/TranslationProject.h"

// The export of a project into a language database, the test file that the translated
// application reads. Every exported language gets one entry per translatable field that has a
// source text, under the field's entry ID:
//
//   form caption        "#" FormID
//   component caption   "#" FormID ":" ComponentID "$C"
//   component hint      "#" FormID ":" ComponentID "$H"
//   text                TextID
//   message title       "!" MessageID "$T"
//   message text        "!" MessageID "$M"
//
// with the field's text in that language, or the source text where it has none. The entries
// come form by form (caption, components, the form's text lists, its message lists), then the
// project's own text lists and last its message lists. Links are followed one step: a linked
// item keeps its own entry IDs and takes its values (and a component its flags) from the item
// it links to.
namespace Translation
{
  // The path of the project's test file: its TestFile value below the user's local
  // application-data folder, joined only through FileUtils::JoinRelativeBelow, so that no
  // project can name a place outside that folder (an absolute path, an empty part, "." or ".."
  // raise FileUtils::EFileUtilsError, a part or path longer than Linux allows
  // FileUtils::EInvalidFileName).
  // ELanguageDBError when the folder cannot be found or made.
  FileUtils::TFileName GetTestFileName(const TTranslationProject& Project);

  // Writes the language database of the project to Dest, replacing the file there: the source
  // language first (its code as the project spells it), then every selected language in the
  // project's order. Every failure that a project or the disk can cause is an exception for
  // the user, never a fatal error, and leaves no new file behind:
  // - ELanguageDBError, before anything is written, when Dest does not lie below the local
  //   application-data folder, the file at Dest is read-only or held by another program, two
  //   fields would share an entry ID, or the project breaks a limit of the format (a language
  //   listed twice, the source language included; no entry at all; more than 65,535 entries
  //   or 255 languages; a back version above the version; a version from 2^31 on);
  // - FileUtils::EFileUtilsError when Dest holds "." or ".." below that folder;
  // - Translation::EOutOfDiskSpace when the disk is full;
  // - FileUtils::EFileError when the file cannot be made.
  // The project is only read.
  void ExportLanguageDB(const TTranslationProject& Project, const FileUtils::TFileName& Dest);
}

#endif
