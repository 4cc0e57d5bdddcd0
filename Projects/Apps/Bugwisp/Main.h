#ifndef VORLAIN_BUGWISP_MAIN_H
#define VORLAIN_BUGWISP_MAIN_H

#include <exception>

#include <QDialog>

#include "BugwispParams/ParamsIO.h"
#include "FileUtils/FileName.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace Bugwisp
{
  // The reporter's window: tells the user that the program named in the error parameters has
  // failed, shows the error text and offers "Report" (writes the report page, opens it in the
  // browser, closes) and "Close". Every text but the error comes from the language file.
  class TMainForm : public QDialog
  {
    Q_OBJECT

  public:
    // Reads the error parameters, takes this moment's memory status as MemStatusAfter and
    // loads the language file of the parameters' Language from ProgramFolder. Failures leave
    // as exceptions, or end the program in an internal-error box.
    explicit TMainForm(const FileUtils::TFileName& ProgramFolder, QWidget* Parent = nullptr);
    ~TMainForm() override;

    const TParams& GetParams() const;
    // Writes the report page and returns its name.
    FileUtils::TFileName WriteReportPage() const;

    // The handler of whatever an event handler raised: an internal-error box, exit code 3.
    [[noreturn]] static void ApplicationEventsException(std::exception_ptr Error);

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    // The window's design: controls, their texts before the language file's, layout, keys.
    void CreateControls();
    void FormShow();
    // Grows the explanation, and the window with it, to show the whole text of the language
    // file, which fonts larger than the design's need more lines for.
    void FitInfoEdit();
    void ApplyLanguageTexts();
    void ReportButtonClick();
    void CloseButtonClick();

    QLabel* Image1;
    QPlainTextEdit* InfoEdit;
    QLabel* ErrorMessageLabel;
    QPlainTextEdit* ErrorMessageEdit;
    QPushButton* ReportButton;
    QPushButton* CloseButton;

    TParams MParams;
    bool MShown;
  };
}

#endif
