#ifndef VORLAIN_COMPONENTS_COMPONENTSAVERS_H
#define VORLAIN_COMPONENTS_COMPONENTSAVERS_H

#include <string>
#include <vector>

#include "Components/FormStateSaver.h"
#include "Components/WindowPlacement.h"

// The savers of the form-state saver. When this unit is initialised it registers, in this
// order, TFormSaver, TButtonControlSaver, TSplitterSaver and TPageControlSaver; the edit saver
// is registered nowhere, so edit texts are never remembered. Numbers and booleans are stored as
// DWORDs, texts as strings (Desktop/Registry.h); a value that is missing or of another type
// leaves the component as it is.

// The subkey of a component per screen size: its name, " at ", the primary screen's width, "x"
// and its height ("MainForm at 1280x1024").
std::string ScreenSizeKey(const std::string& ComponentName);

// The work areas of the screens (Desktop/WorkArea.h) for WindowPlacement, the primary's first.
std::vector<WindowPlacement::TBounds> GetWorkAreaBounds();

// Windows: position, and for a resizable window its size and maximised state. A window is
// resizable unless it has a fixed size or the fixed-size dialog hint, which a dialog with a
// fixed border sets before its state is loaded. A stored size and place are brought inside the
// work areas before they are used (WindowPlacement::FitIntoWorkArea), the window's minimum size
// being the smallest.
class TFormSaver : public TComponentSaver
{
public:
  const char* GetClassName() const override;
  bool Handles(const QObject* Component) const override;
  void LoadComponent(Desktop::TRegistry& Registry, QObject* Component) override;
  void SaveComponent(Desktop::TRegistry& Registry, QObject* Component) override;

  static bool IsSizeable(const QObject* Form);
};

// Check boxes, radio buttons and push buttons: the checked state, 0 or 1. A button that cannot
// be checked writes 0 and ignores what it reads.
class TButtonControlSaver : public TComponentSaver
{
public:
  const char* GetClassName() const override;
  void LoadComponent(Desktop::TRegistry& Registry, QObject* Component) override;
  void SaveComponent(Desktop::TRegistry& Registry, QObject* Component) override;
};

// Line edits and plain and rich text edits: the text.
class TCustomEditSaver : public TComponentSaver
{
public:
  const char* GetClassName() const override;
  bool Handles(const QObject* Component) const override;
  void LoadComponent(Desktop::TRegistry& Registry, QObject* Component) override;
  void SaveComponent(Desktop::TRegistry& Registry, QObject* Component) override;
};

// Splitters (Components/Splitter.h): the length of the pane the splitter resizes, as
// "ControlWidth" (horizontal) or "ControlHeight" (vertical) in the splitter's subkey per screen
// size. A splitter that resizes no pane is neither loaded nor saved.
class TSplitterSaver : public TComponentSaver
{
public:
  const char* GetClassName() const override;
  void LoadComponent(Desktop::TRegistry& Registry, QObject* Component) override;
  void SaveComponent(Desktop::TRegistry& Registry, QObject* Component) override;
};

// Tab widgets and stacked widgets: the name of the current page. Loading makes the first page
// of the stored name current and leaves the current page for a name that no page has; a page
// control without a current page writes nothing.
class TPageControlSaver : public TComponentSaver
{
public:
  const char* GetClassName() const override;
  bool Handles(const QObject* Component) const override;
  void LoadComponent(Desktop::TRegistry& Registry, QObject* Component) override;
  void SaveComponent(Desktop::TRegistry& Registry, QObject* Component) override;
};

#endif
