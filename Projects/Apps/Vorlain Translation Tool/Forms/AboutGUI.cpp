/*
 * Builds the about box and opens a mail to the author when the author line is clicked. The
 * constructor makes and styles the labels first, then takes the size of the whole dialog from the
 * loaded picture. A plain QLabel has no clicked signal, so the dialog watches AuthorLabel as its
 * event filter and passes a mouse release on to AuthorLabelClick.
 */
#include "AboutGUI.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "Components/Desktop/Ui.h"
#include "ProgramIdentity.h"
#include "Utils/Tracker.h"

const char* const AUTHOR_EMAIL = VORLAIN_AUTHOR_EMAIL;

std::string AuthorMailLink()
{
  return std::string("mailto:") + AUTHOR_EMAIL + "?subject=" + GetProgramTitle() + " " + GetBuildDate();
}

namespace
{
  // Parent owns the label. It is sized to its text at once, so that a caller can place the next
  // label by its geometry.
  QLabel* InfoLabel(QWidget* Parent, const char* Name, const QString& Text, int Left, int Top)
  {
    QLabel* Label = new QLabel(Text, Parent);
    Label->setObjectName(Name);
    Label->move(Left, Top);
    Label->adjustSize();
    return Label;
  }
}

TAboutForm::TAboutForm(const QString& BitmapName) : QDialog(nullptr)
{
  setObjectName("AboutForm");
  setWindowTitle("About");
  AboutImage = new QLabel(this);
  AboutImage->setObjectName("AboutImage");

  InfoPanel = new QWidget(this);
  InfoPanel->setObjectName("InfoPanel");
  // A plain child widget does not paint its palette's window colour unless this is on; the white
  // would not show.
  InfoPanel->setAutoFillBackground(true);
  QPalette White = InfoPanel->palette();
  White.setColor(QPalette::Window, Qt::white);
  White.setColor(QPalette::WindowText, Qt::black);
  InfoPanel->setPalette(White);

  ProductName = InfoLabel(InfoPanel, "ProductName", QString::fromUtf8(GetProgramTitle().c_str()), 8, 5);
  QFont Bold = ProductName->font();
  Bold.setBold(true);
  ProductName->setFont(Bold);
  // Bold text needs more room than InfoLabel measured with the normal font, so the size is taken
  // again.
  ProductName->adjustSize();
  CopyrightLabel = InfoLabel(InfoPanel, "CopyrightLabel", "Copyright (C) Vorlain. All rights reserved.", 8, 25);
  Comments = InfoLabel(InfoPanel, "Comments", "Author:", 8, 45);
  // Starts after the "Author:" label, whatever its font makes its width: if that were 40, right()
  // would be 8 + 40 - 1 = 47 and this label would start at 53.
  AuthorLabel = InfoLabel(InfoPanel, "AuthorLabel", "The Vorlain translation team", Comments->geometry().right() + 6, 45);
  QFont Link = AuthorLabel->font();
  Link.setUnderline(true);
  AuthorLabel->setFont(Link);
  QPalette Blue = AuthorLabel->palette();
  Blue.setColor(QPalette::WindowText, Qt::blue);
  AuthorLabel->setPalette(Blue);
  AuthorLabel->setCursor(Qt::PointingHandCursor);
  AuthorLabel->adjustSize();
  AuthorLabel->installEventFilter(this);
  CompiledLabel = InfoLabel(InfoPanel, "CompiledLabel", QString::fromUtf8(("Date of production: " + GetBuildDate()).c_str()), 8, 65);

  const QPixmap Picture = LoadToolBitmap(BitmapName);
  if (!Picture.isNull())
    AboutImage->setPixmap(Picture);
  // The picture sets every size: one of 400 by 300 puts the panel at y = 300 and makes the dialog
  // 400 by 384.
  AboutImage->setGeometry(0, 0, Picture.width(), Picture.height());
  InfoPanel->setGeometry(0, Picture.height(), Picture.width(), INFO_PANEL_HEIGHT);
  setFixedSize(Picture.width(), Picture.height() + INFO_PANEL_HEIGHT);
  // Centring comes last because rect() must already have the final size.
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
}

void TAboutForm::AuthorLabelClick()
{
  Desktop::Ui().OpenUrl(AuthorMailLink());
}

void TAboutForm::keyPressEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Escape)
    close();
}

bool TAboutForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == AuthorLabel && Event->type() == QEvent::MouseButtonRelease)
  {
    AuthorLabelClick();
    // True ends the event here, so the label itself never sees the release.
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}
