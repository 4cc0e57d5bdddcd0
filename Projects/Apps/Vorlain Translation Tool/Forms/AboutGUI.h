#ifndef VORLAIN_TOOL_ABOUTGUI_H
#define VORLAIN_TOOL_ABOUTGUI_H

#include <string>

#include <QDialog>

#include "ToolResources.h"

class QLabel;

// The about box: the splash picture over a white panel with the program's title, the maker's
// notice, the author (a mail link) and the build date. Escape closes it.
class TAboutForm : public QDialog
{
  Q_OBJECT

public:
  explicit TAboutForm(const QString& BitmapName = SPLASH_BITMAP);

  QLabel* AboutImage;
  QWidget* InfoPanel;
  QLabel* ProductName;
  QLabel* CopyrightLabel;
  QLabel* Comments;
  QLabel* AuthorLabel;
  QLabel* CompiledLabel;

  void AuthorLabelClick();

  static constexpr int INFO_PANEL_HEIGHT = 84;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// The author's address, a setting of the build.
extern const char* const AUTHOR_EMAIL;
// "mailto:<author>?subject=<title> <build date>"; the subject is not encoded here.
std::string AuthorMailLink();

#endif
