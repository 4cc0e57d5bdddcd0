/*
 * Builds the search dialog in code and turns its widgets into a TSearchParams. Each change of the
 * text or of a box leads to ApplicationEventsIdle, which reads the whole request and enables or
 * disables OK. OKBtnClick records the text in the history and accepts; the caller then reads the
 * request with GetSearchParams, since the widgets keep their values after the dialog closes. The
 * form-state saver loads at the end of the constructor and saves in the destructor, and MShown
 * tells it whether the dialog has a place worth saving.
 */
#include "SearchGUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Components/ComponentSavers.h"
#include "Components/Desktop/WorkArea.h"
#include "Components/FormStateSaver.h"
#include "Components/WindowPlacement.h"
#include "GlobalsGUI.h"
#include "MainGUI.h"

TSearchForm* SearchForm = nullptr;

namespace
{
  // Hands back the widget with its own type, so that one expression can create, name and place it.
  template <class T> T* Placed(T* Widget, const char* Name, int Left, int Top, int Width, int Height)
  {
    Widget->setObjectName(Name);
    Widget->setGeometry(Left, Top, Width, Height);
    return Widget;
  }

  // Top counts from the upper edge of Group, which is the parent. The box starts checked, so a
  // first run without saved state searches everywhere and in all status classes.
  QCheckBox* CheckBox(QGroupBox* Group, const char* Name, const char* Caption, int Top)
  {
    QCheckBox* Box = Placed(new QCheckBox(Caption, Group), Name, 8, Top, 159, 17);
    Box->setChecked(true);
    return Box;
  }

  std::string ToUTF8(const QString& Text)
  {
    // The bytes need a name: constData points into them and must stay valid while the string is
    // built.
    const QByteArray Bytes = Text.toUtf8();
    return std::string(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  }
}

TSearchForm::TSearchForm(QWidget* Parent) : QDialog(Parent)
{
  setObjectName("SearchForm");
  setWindowTitle("Search");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The children have fixed coordinates, so the size is fixed too. Cancel ends at 193 + 75 = 268
  // across and 227 + 25 = 252 down, which leaves 7 pixels on both sides.
  setFixedSize(275, 259);

  SearchLabel = Placed(new QLabel("Search for:", this), "SearchLabel", 6, 6, 52, 13);
  // The label sizes itself to its caption, as the design's labels do, so a wider font never
  // clips it.
  SearchLabel->adjustSize();
  SearchCB = Placed(new QComboBox(this), "SearchCB", 6, 22, 262, 21);
  SearchCB->setEditable(true);
  // The history is kept by OKBtnClick alone: the box itself adds nothing typed.
  SearchCB->setInsertPolicy(QComboBox::NoInsert);
  SearchLabel->setBuddy(SearchCB);

  SearchInGB = Placed(new QGroupBox("Search in: ", this), "SearchInGB", 4, 50, 262, 81);
  SearchTranslationLangChk = CheckBox(SearchInGB, "SearchTranslationLangChk", "Translation language", 18);
  SearchSourceLangChk = CheckBox(SearchInGB, "SearchSourceLangChk", "Source language", 36);
  SearchDescriptionsChk = CheckBox(SearchInGB, "SearchDescriptionsChk", "Descriptions", 54);

  StatusGB = Placed(new QGroupBox("Status: ", this), "StatusGB", 6, 136, 262, 81);
  NeedsTranslationChk = CheckBox(StatusGB, "NeedsTranslationChk", "Needs translation", 18);
  NeedsReviewChk = CheckBox(StatusGB, "NeedsReviewChk", "Needs review", 36);
  TranslationOKChk = CheckBox(StatusGB, "TranslationOKChk", "Translation OK", 54);

  OKBtn = Placed(new QPushButton("&OK", this), "OKBtn", 114, 227, 75, 25);
  OKBtn->setDefault(true);
  CancelBtn = Placed(new QPushButton("&Cancel", this), "CancelBtn", 193, 227, 75, 25);
  setTabOrder(SearchCB, SearchInGB);
  setTabOrder(SearchInGB, StatusGB);
  setTabOrder(StatusGB, OKBtn);
  setTabOrder(OKBtn, CancelBtn);

  // OK passes through OKBtnClick so that the history is updated; Cancel rejects at once and leaves
  // the history alone.
  connect(OKBtn, &QPushButton::clicked, this, &TSearchForm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SearchCB, &QComboBox::editTextChanged, this, &TSearchForm::ApplicationEventsIdle);
  for (QCheckBox* Box : {SearchTranslationLangChk, SearchSourceLangChk, SearchDescriptionsChk, NeedsTranslationChk,
                         NeedsReviewChk, TranslationOKChk})
    connect(Box, &QCheckBox::toggled, this, &TSearchForm::ApplicationEventsIdle);

  FormStateSaver = new TFormStateSaver(this);
  FormStateSaver->setObjectName("FormStateSaver");
  // A dialog never shown in this run has no place of its own: the saved one stays.
  FormStateSaver->OnCanSave = [this](TFormStateSaver*, QObject* Component, bool& CanSave) {
    // Only the dialog itself is held back; CanSave stays as it came for other components, so the
    // boxes are not affected.
    if (Component == this && !MShown)
      CanSave = false;
  };
  if (GlobalsModule != nullptr)
    FormStateSaver->SetKey(GlobalsModule->RegistryKey);
  FormStateSaver->Loaded();
  // Loading may change no widget and so send no signal; this call sets the OK button in that case
  // too.
  ApplicationEventsIdle();
}

TSearchForm::~TSearchForm()
{
  // Must happen in this body: the child widgets are still alive here and are deleted later, by the
  // base class.
  FormStateSaver->SaveOnce();
}

TSearchParams TSearchForm::GetSearchParams() const
{
  TSearchParams Params;
  Params.SearchText = ToUTF8(SearchCB->currentText());
  Params.SearchTranslationLang = SearchTranslationLangChk->isChecked();
  Params.SearchSourceLang = SearchSourceLangChk->isChecked();
  Params.SearchDescriptions = SearchDescriptionsChk->isChecked();
  Params.NeedsTranslation = NeedsTranslationChk->isChecked();
  Params.NeedsReview = NeedsReviewChk->isChecked();
  Params.TranslationOK = TranslationOKChk->isChecked();
  return Params;
}

void TSearchForm::FormShow()
{
  SearchCB->setFocus();
  // With the old text selected, typing replaces it and OK repeats it.
  SearchCB->lineEdit()->selectAll();
  ApplicationEventsIdle();
}

void TSearchForm::ApplicationEventsIdle()
{
  OKBtn->setEnabled(CanConfirmSearch(GetSearchParams()));
}

void TSearchForm::OKBtnClick()
{
  // A disabled button sends no click, so this test matters when the method is called directly.
  if (!OKBtn->isEnabled())
    return;
  // Taken before the insertion, which may change the text in the box.
  const QString Text = SearchCB->currentText();
  // Only the newest entry is compared, so searching for a, b and a again gives the list a, b, a,
  // while a twice in a row is kept once.
  if (SearchCB->count() == 0 || SearchCB->itemText(0) != Text)
  {
    SearchCB->insertItem(0, Text);
    // Inserting may select the new entry; the box keeps what was typed.
    SearchCB->setCurrentIndex(0);
  }
  accept();
}

void TSearchForm::showEvent(QShowEvent* Event)
{
  // The first show without a saved place centres the dialog over the main window; from then
  // on it stays where the user leaves it. An explicit place keeps Qt from centring it again.
  if (!MShown && !testAttribute(Qt::WA_Moved))
  {
    // Without a main window the dialog is centred over the work area instead.
    const QRect Owner = MainForm != nullptr ? MainForm->frameGeometry() : Desktop::GetWorkArea();
    const WindowPlacement::TBounds Place = WindowPlacement::CentreOver(
      {Owner.x(), Owner.y(), Owner.width(), Owner.height()}, width(), height(), GetWorkAreaBounds());
    move(Place.Left, Place.Top);
  }
  // Set after the test above, so the centring happens at the first show only; it also allows the
  // saver to store the place.
  MShown = true;
  QDialog::showEvent(Event);
  FormShow();
}
