#ifndef VORLAIN_TOOL_SEARCHGUI_H
#define VORLAIN_TOOL_SEARCHGUI_H

#include <QDialog>

#include "Search.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TFormStateSaver;

// The search dialog: the text with the history of this run, where to look and which status
// classes to include. The program makes it once at its start and keeps it to its end, so the
// history and the boxes last for the run; the boxes also last from run to run through the
// form-state saver, and so does its place: centred over the main window the first time, then
// where the user left it. It is shown modally and only an accepted dialog counts.
class TSearchForm : public QDialog
{
  Q_OBJECT

public:
  explicit TSearchForm(QWidget* Parent = nullptr);
  ~TSearchForm() override;

  TSearchParams GetSearchParams() const;

  void FormShow();
  // Enables OK exactly when the request can be searched (CanConfirmSearch); runs whenever the
  // text or a box changes.
  void ApplicationEventsIdle();
  // Puts the text at the head of the history unless it is there already, then accepts.
  void OKBtnClick();

  QLabel* SearchLabel;
  QComboBox* SearchCB;
  QGroupBox* SearchInGB;
  QCheckBox* SearchTranslationLangChk;
  QCheckBox* SearchSourceLangChk;
  QCheckBox* SearchDescriptionsChk;
  QGroupBox* StatusGB;
  QCheckBox* NeedsTranslationChk;
  QCheckBox* NeedsReviewChk;
  QCheckBox* TranslationOKChk;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  TFormStateSaver* FormStateSaver;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  bool MShown = false;
};

// The one search dialog of the running program, null before the start made it.
extern TSearchForm* SearchForm;

#endif
