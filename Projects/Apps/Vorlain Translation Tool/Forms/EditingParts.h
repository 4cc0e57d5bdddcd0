#ifndef VORLAIN_TOOL_EDITINGPARTS_H
#define VORLAIN_TOOL_EDITINGPARTS_H

#include <memory>

#include "MainFormParts.h"

// The pages of the selected node (the HTML pages, the statistics and the four item pages with
// their screenshots) and the handlers of their editors and status boxes, in front of Rest,
// which answers for everything else.
std::unique_ptr<AMainFormParts> MakeEditingParts(std::unique_ptr<AMainFormParts> Rest);

#endif
