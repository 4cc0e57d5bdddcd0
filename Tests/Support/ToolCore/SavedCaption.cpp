/*
 * Reads a caption back through a fresh opening of a copied file. A recorder takes the message
 * boxes meanwhile, and the first box's text becomes part of the answer when the project does not
 * open.
 */
#include "Support/ToolCore/SavedCaption.h"

#include <memory>

#include "Components/Desktop/UiRecorder.h"
#include "ProjectFiles.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Translation/Form.h"

namespace Testing
{
  std::string SavedCaption(const std::string& Path)
  {
    TScratchFolder Elsewhere;
    const std::string Copy = Elsewhere.PathOf("Copy.vtrf");
    WriteWholeFile(Copy, ReadWholeFile(Path));
    TScopedEnvironment Temp("TMP", Elsewhere.GetPath());
    Desktop::TScopedUiRecorder Quiet;
    // Declared last, so the project is closed before the recorder, TMP and the folder go.
    std::unique_ptr<Translation::TTranslationProject> Reopened = OpenTranslationProject(Copy);
    if (!Reopened)
      return "(does not open: " + (Quiet->GetBoxes().empty() ? std::string() : Quiet->GetBoxes()[0].Text) + ")";
    return Reopened->GetForm(0)->GetCaption("de");
  }
}
