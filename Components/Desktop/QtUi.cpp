/*
 * Carries out the program's requests for boxes, file dialogs, the wait cursor and links with Qt,
 * translating enums and UTF-8 strings on the way in and the user's choice on the way out. Open and
 * save share one dialog routine and differ by a flag. Boxes and dialogs run modally, so a call
 * returns only after the user has answered.
 */
#include "Components/Desktop/QtUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include "Components/Desktop/FileDialogFilter.h"
#include "StringUtils/Unicode.h"

namespace Desktop
{
  namespace
  {
    // TIcon::None leaves the switch for the NoIcon below; without a default case a compiler can
    // warn when a new enumerator is not handled.
    QMessageBox::Icon QtIcon(TIcon Icon)
    {
      switch (Icon)
      {
        case TIcon::Error:
          return QMessageBox::Critical;
        case TIcon::Warning:
          return QMessageBox::Warning;
        case TIcon::Information:
          return QMessageBox::Information;
        case TIcon::Question:
          return QMessageBox::Question;
        case TIcon::None:
          break;
      }
      return QMessageBox::NoIcon;
    }

    std::optional<std::string> RunFileDialog(const TFileDialog& Dialog, bool Save)
    {
      QFileDialog Window(QApplication::activeWindow(), QString::fromStdString(Dialog.Title));
      // The same dialog on every desktop, and one that tests can drive.
      Window.setOption(QFileDialog::DontUseNativeDialog);
      QStringList Filters;
      for (const std::string& Filter : NameFiltersOf(Dialog.Filter))
        Filters << QString::fromStdString(Filter);
      if (!Filters.isEmpty())
        Window.setNameFilters(Filters);
      Window.setDefaultSuffix(QString::fromStdString(SuffixOf(Dialog.DefaultExt)));
      if (!Dialog.InitialDir.empty())
        Window.setDirectory(QString::fromStdString(Dialog.InitialDir));
      if (!Dialog.FileName.empty())
        Window.selectFile(QString::fromStdString(Dialog.FileName));
      Window.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
      // Saving must accept a name that does not exist yet, while opening takes one existing file.
      Window.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
      // Cancel and an empty selection give the same answer, so first() below is never called on an
      // empty list.
      if (Window.exec() != QDialog::Accepted || Window.selectedFiles().isEmpty())
        return std::nullopt;
      return Window.selectedFiles().first().toStdString();
    }
  }

  TAnswer TQtUi::MessageBox(const std::string& Text, const std::string& Caption, TIcon Icon, TButtons Buttons)
  {
    QMessageBox Box(QtIcon(Icon), QString::fromStdString(Unicode::ReadableText(Caption)),
                    QString::fromStdString(Unicode::ReadableText(Text)), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Qt would otherwise guess the format, and a text that looks like HTML, such as a file name
    // with tags in it, would be shown as markup.
    Box.setTextFormat(Qt::PlainText);
    // Enter presses the default button, Escape or closing the window the escape button, so each
    // case sets both. NoYes shows the same buttons as YesNo but has No for Enter.
    switch (Buttons)
    {
      case TButtons::Ok:
        Box.setStandardButtons(QMessageBox::Ok);
        Box.setDefaultButton(QMessageBox::Ok);
        Box.setEscapeButton(QMessageBox::Ok);
        break;
      case TButtons::OkCancel:
        Box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        Box.setDefaultButton(QMessageBox::Ok);
        Box.setEscapeButton(QMessageBox::Cancel);
        break;
      case TButtons::YesNo:
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        Box.setDefaultButton(QMessageBox::Yes);
        Box.setEscapeButton(QMessageBox::No);
        break;
      case TButtons::NoYes:
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        Box.setDefaultButton(QMessageBox::No);
        Box.setEscapeButton(QMessageBox::No);
        break;
      case TButtons::YesNoCancel:
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        Box.setDefaultButton(QMessageBox::Yes);
        Box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (Box.exec())
    {
      case QMessageBox::Cancel:
        return TAnswer::Cancel;
      case QMessageBox::Yes:
        return TAnswer::Yes;
      case QMessageBox::No:
        return TAnswer::No;
      // An Ok box ends here, also when it is closed, because Ok is its escape button.
      default:
        return TAnswer::Ok;
    }
  }

  void TQtUi::BeginWaitCursor()
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }

  void TQtUi::EndWaitCursor()
  {
    QApplication::restoreOverrideCursor();
  }

  bool TQtUi::OpenUrl(const std::string& Url)
  {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(Url), QUrl::TolerantMode));
  }

  std::optional<std::string> TQtUi::AskOpenFileName(const TFileDialog& Dialog)
  {
    return RunFileDialog(Dialog, false);
  }

  std::optional<std::string> TQtUi::AskSaveFileName(const TFileDialog& Dialog)
  {
    return RunFileDialog(Dialog, true);
  }
}
