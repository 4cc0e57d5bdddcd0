/*
 * Gathers the pointers through which the window's units reach its menus, pages and fields,
 * together with the image lists and the index from node IDs to tree items. TMainForm creates the
 * struct empty and makes the widgets afterwards, so nothing may follow a pointer before that.
 * Destroying the struct deletes no widget, since its pointers are plain ones.
 */
#ifndef VORLAIN_TOOL_MAINFORMUI_H
#define VORLAIN_TOOL_MAINFORMUI_H

#include <vector>

#include "ToolResources.h"

// Declarations are enough for pointers; a unit that calls a widget's methods includes that
// widget's header itself. TImageList is held by value and needs its full type.
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TFixedHeightPanel;
class TFormStateSaver;
class TGradient;
class TPageControlEx;
class TRelativeSizePanel;
class TRichEditEx;
class TSplitter;
class TSplitterAligner;
class TVerticalEqualSizer;

// The main window's widgets, named as its design names them. The window makes them and owns
// them through Qt's parent chain; only the window's own units and its tests include this header.
struct TMainFormUi
{
  // These pointers have no initialisers. The make_unique in TMainForm's constructor
  // value-initialises the struct and so makes them null; a plain local TMainFormUi would leave
  // them indeterminate.
  QMenuBar* MainMenu;
  QMenu* FileMItem;
  QMenu* ReopenMItem;
  QMenu* EditMItem;
  QMenu* NavigationMItem;
  QMenu* ViewMItem;
  QMenu* HelpMItem;
  // One menu for the text fields and HTMLView: the window sets its edit target to the clicked
  // field and updates the actions before the menu pops up.
  QMenu* EditPopupMenu;
  QToolBar* MainToolBar;
  QWidget* AnchorBugFixPanel;
  TSplitterAligner* SplitterAligner;
  TSplitter* Splitter;
  QWidget* ProjectViewPanel;
  QLabel* ProjectContentLabel;
  QTreeWidget* ProjectView;
  QWidget* EditPanel;
  // Its resize event places the gradient and the label: at a width of 400, the gradient gets x 0
  // and width 400, the label x 5 and width 391.
  TFixedHeightPanel* EditTitlePanel;
  TGradient* TitleGradient;
  QLabel* TitleLabel;
  QWidget* EditContentPanel;
  TPageControlEx* EditPages;
  QWidget* TextTab;
  QWidget* ComponentTab;
  QWidget* FormTab;
  QWidget* HTMLViewTab;
  QWidget* MessageTab;

  QWidget* SLTextTextPanel;
  QLabel* SLDefLangTextTextLabel;
  // The edit commands call a QLineEdit directly but reach a TRichEditEx through TEditCommandEvent,
  // so changing a field's type changes the branch that serves it.
  QLineEdit* SLDefLangTextTextEdit;
  QLabel* SLTransLangTextTextLabel;
  QLineEdit* SLTransLangTextTextEdit;
  QWidget* MLTextTextPanel;
  QLabel* MLDefLangTextTextLabel;
  TRichEditEx* MLDefLangTextTextEdit;
  QLabel* MLTransLangTextTextLabel;
  TRichEditEx* MLTransLangTextTextEdit;
  QWidget* TextTranslationHelpPanel;
  QLabel* TestStatusLabel;
  QComboBox* TextStatusCB;
  QLabel* TextNoteLabel;
  TRichEditEx* TextNoteEdit;
  QLabel* TextCommentLabel;
  TRichEditEx* TextCommentEdit;
  QLabel* TextImageLabel;
  QScrollArea* TextImageSB;
  QLabel* TextImage;
  QWidget* TextPB;

  QWidget* MLCompCaptionPanel;
  QLabel* MLDefLangCompCaptionLabel;
  TRichEditEx* MLDefLangCompCaptionEdit;
  QLabel* MLTransLangCompCaptionLabel;
  TRichEditEx* MLTransLangCompCaptionEdit;
  QWidget* SLCompCaptionPanel;
  QLabel* SLDefLangCompCaptionLabel;
  QLineEdit* SLDefLangCompCaptionEdit;
  QLabel* SLTransLangCompCaptionLabel;
  QLineEdit* SLTransLangCompCaptionEdit;
  QWidget* CompHintPanel;
  QLabel* DefLangCompHintLabel;
  TRichEditEx* DefLangCompHintEdit;
  QLabel* TransLangCompHintLabel;
  TRichEditEx* TransLangCompHintEdit;
  QWidget* CompTranslationHelpPanel;
  QLabel* Label1;
  QComboBox* ComponentStatusCB;
  QLabel* CompNoteLabel;
  TRichEditEx* CompNoteEdit;
  QLabel* ComponentCommentLabel;
  TRichEditEx* ComponentCommentEdit;
  QLabel* ComponentImageLabel;
  QScrollArea* ComponentImageSB;
  QLabel* ComponentImage;
  QWidget* ComponentPB;

  QLabel* DefLangFormCaptionLabel;
  QLineEdit* DefLangFormCaptionEdit;
  QLabel* TransLangFormCaptionLabel;
  QLineEdit* TransLangFormCaptionEdit;
  QLabel* FormStatusLabel;
  QComboBox* FormStatusCB;
  QLabel* FormNoteLabel;
  TRichEditEx* FormNoteEdit;
  QLabel* FormCommentLabel;
  TRichEditEx* FormCommentEdit;
  QLabel* FormImageLabel;
  QScrollArea* FormImageSB;
  QLabel* FormImage;
  QWidget* FormPB;

  QFrame* HTMLViewBorderPanel;
  // Takes the QTextEdit branch of the edit commands, where cut and paste need a view that is not
  // read-only.
  QTextBrowser* HTMLView;

  TVerticalEqualSizer* MessageES;
  TFixedHeightPanel* MessageTitlePanel;
  QLabel* DefLangMessageTitleLabel;
  QLineEdit* DefLangMessageTitleEdit;
  QLabel* TransLangMessageTitleLabel;
  QLineEdit* TransLangMessageTitleEdit;
  TRelativeSizePanel* DefLangMessageMessagePanel;
  QLabel* DefLangMessageMessageLabel;
  TRichEditEx* DefLangMessageMessageEdit;
  TRelativeSizePanel* TransLangMessageMessagePanel;
  QLabel* TransLangMessageMessageLabel;
  TRichEditEx* TransLangMessageMessageEdit;
  TFixedHeightPanel* MessageStatusPanel;
  QLabel* MessageStatusLabel;
  QComboBox* MessageStatusCB;
  TRelativeSizePanel* MessageNotePanel;
  QLabel* MessageNoteLabel;
  TRichEditEx* MessageNoteEdit;
  TRelativeSizePanel* MessageCommentPanel;
  QLabel* MessageCommentLabel;
  TRichEditEx* MessageCommentEdit;

  // The window's destructor has it save before the project closes, while the widgets still exist.
  TFormStateSaver* FormStateSaver;
  // Held by value, so both lists exist before the first widget is made.
  TImageList ActionImages{"ActionImages"};
  TImageList NodeImages{"NodeImages"};

  // The project tree's node of each node ID of the document, by ID (null where there is none),
  // so that a node the document announces is found without walking the tree.
  std::vector<QTreeWidgetItem*> ProjectViewNodes;
};

#endif
