#ifndef VORLAIN_BUGWISPPARAMS_PARAMSREADER_H
#define VORLAIN_BUGWISPPARAMS_PARAMSREADER_H

#include <cstdint>
#include <string>

#include "BugwispParams/ParamsIO.h"
#include "Errors/Exceptions.h"
#include "FileUtils/FileName.h"

// The error reporter's side of the error-parameter file: reads it back into the parameters.
// Safety rules of the reader, which takes whatever lies at the file's place:
//   1. Nothing but a regular file is opened, without blocking, and only while no cooperating
//      writer holds it exclusively.
//   2. A file above MAX_PARAMS_FILE_SIZE is refused before anything of it is read, so the
//      memory taken stays bounded by that size.
//   3. The XML parser refuses document type declarations (no entities to expand) and deep
//      nesting; a file cut short anywhere before its root's end tag is not well-formed.
//   4. Every refusal is one of the two exceptions below, never a partial result.
namespace Bugwisp
{
  // The file is missing, or cannot be read as a whole.
  VORLAIN_DECLARE_EXCEPTION(EParamsIOError);
  // The file is there but is no parameter file of a known version.
  VORLAIN_DECLARE_EXCEPTION(EParseError);

  // A report of a thousand trace lines and a long message takes a few hundred KiB; a file
  // this large is no report of the tool.
  const std::int64_t MAX_PARAMS_FILE_SIZE = std::int64_t(16) << 20;

  // Reads the file at GetParamsFileName.
  TParams ReadParams();
  // Reads the given file. Versions "1.00" to "1.03" are accepted; a missing SysInfo or any
  // missing optional part reads as empty text; the first of several elements or attributes
  // of one name counts.
  TParams ReadParams(const FileUtils::TFileName& File);
  // The same from the file's text.
  TParams ParseParams(const std::string& Text);
}

#endif
