#ifndef VORLAIN_COMPONENTS_PAGECONTROLEX_H
#define VORLAIN_COMPONENTS_PAGECONTROLEX_H

#include <functional>

#include <QTabBar>
#include <QTabWidget>

// A page control whose row of tabs and whose border can be switched off, so that a program can
// choose the page itself while the user sees only the active page filling the whole control.
// With OwnerDraw it draws its tabs itself: a checkered active tab, a pressed look while the
// left button holds a tab down under the cursor, and an optional green indicator dot per tab.
// The pages are the tab widget's pages; their object names are what the page control saver
// stores.
class TPageControlEx : public QTabWidget
{
  Q_OBJECT

public:
  typedef std::function<void(TPageControlEx* Sender, int TabIndex, bool& HasIndicator)> THasIndicatorEvent;

  // Tabs visible, no border, tabs drawn by the style.
  explicit TPageControlEx(QWidget* Parent = nullptr);

  bool GetTabsVisible() const;
  // Hiding the tabs also hides the border.
  void SetTabsVisible(bool Value);
  bool GetBorderVisible() const;
  // With the border the standard page area comes back, tabs included, whatever TabsVisible
  // says; without it the pages fill the control (below the tabs while they show).
  void SetBorderVisible(bool Value);
  bool GetOwnerDraw() const;
  void SetOwnerDraw(bool Value);

  THasIndicatorEvent OnHasIndicator;
  // False without OnHasIndicator, else its answer (which starts false).
  virtual bool HasIndicator(int TabIndex);

  // The tab on which the left button went down, -1 when none.
  int GetPressedTab() const;

private:
  class TTabBar;

  void Arrange();

  TTabBar* MTabBar;
  bool MTabsVisible;
  bool MBorderVisible;
  bool MOwnerDraw;
  int MPressedTab;
};

#endif
