#ifndef VORLAIN_COMPONENTS_RICHEDITEX_H
#define VORLAIN_COMPONENTS_RICHEDITEX_H

#include <functional>
#include <string>

#include <QEvent>
#include <QPlainTextEdit>

// The multi-line plain-text editor of the editor pages: a 5-pixel margin around the text,
// indentation after Enter as deep as the previous line's leading white space, events for
// Enter, Ctrl+Enter and Shift+Ctrl+Enter, setting the text without OnChange, and ten named
// commands through which a window asks whether an edit command is possible and has it done.
// Tab and Shift+Tab move the focus, and no key types a TAB into the text.
//
// Texts are UTF-8. GetText gives line breaks as CR LF, as the original editor did, and keeps
// every character as typed (no-break spaces included); SetText takes CR LF, LF or CR.

// The event type of a named command, the same for one name everywhere in the process, made
// when the name is first asked for.
QEvent::Type RegisterEditCommand(const std::string& Name);

// A named command sent to an editor with QCoreApplication::sendEvent. A question ("RM_CAN_...")
// carries the sender's answer, false when sent; the editor sets it to true when the command is
// possible and never back to false. An order ("PM_DO_...") carries nothing.
class TEditCommandEvent : public QEvent
{
public:
  TEditCommandEvent(const std::string& Name, bool* Answer = nullptr);
  bool* GetAnswer() const;

private:
  bool* MAnswer;
};

class TRichEditEx : public QPlainTextEdit
{
  Q_OBJECT

public:
  typedef std::function<void(QObject* Sender)> TNotifyEvent;

  explicit TRichEditEx(QWidget* Parent = nullptr);

  TNotifyEvent OnEnterKey;
  TNotifyEvent OnCtrlEnter;
  TNotifyEvent OnShiftCtrlEnter;
  // After every change of the text except those of SetText.
  TNotifyEvent OnChange;

  // Registers the ten commands: "RM_CAN_SELECTALL", "PM_DO_SELECTALL", "RM_CAN_CUT",
  // "PM_DO_CUT", "RM_CAN_COPY", "PM_DO_COPY", "RM_CAN_PASTE", "PM_DO_PASTE", "RM_CAN_DELETE",
  // "PM_DO_DELETE".
  void RegisterMessages();

  void SetText(const std::string& Text);
  std::string GetText() const;
  // The line (from 0) that holds the start of the selection.
  int GetSelLine() const;
  // The start of the selection less the start of the caret's line.
  int GetSelCol() const;
  // The selection's length, never running past the end of the text.
  int GetSelLength() const;
  // Replaces the selection by the clipboard's text.
  void PasteFromClipboard();
  // Inserts as many blanks as the previous line begins with white-space characters and puts
  // the caret after them; nothing on the first line.
  void SmartIndent();

protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  bool HasSelection() const;
  bool ClipboardHasText() const;

  QEvent::Type MCanSelectAll;
  QEvent::Type MDoSelectAll;
  QEvent::Type MCanCut;
  QEvent::Type MDoCut;
  QEvent::Type MCanCopy;
  QEvent::Type MDoCopy;
  QEvent::Type MCanPaste;
  QEvent::Type MDoPaste;
  QEvent::Type MCanDelete;
  QEvent::Type MDoDelete;
  bool MSettingText;
};

#endif
