#include "Components/RichEditEx.h"

#include <map>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{
  // Line breaks as Qt keeps them in a document: paragraphs and line separators.
  const QChar PARAGRAPH_SEPARATOR(0x2029);
  const QChar LINE_SEPARATOR(0x2028);

  QString FromText(const std::string& Text)
  {
    QString Value = QString::fromStdString(Text);
    Value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Value;
  }

  bool IsCSpace(QChar c)
  {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  }
}

QEvent::Type RegisterEditCommand(const std::string& Name)
{
  static std::map<std::string, QEvent::Type> Types;
  const auto Found = Types.find(Name);
  if (Found != Types.end())
    return Found->second;
  const QEvent::Type Type = static_cast<QEvent::Type>(QEvent::registerEventType());
  Types.emplace(Name, Type);
  return Type;
}

TEditCommandEvent::TEditCommandEvent(const std::string& Name, bool* Answer)
    : QEvent(RegisterEditCommand(Name)), MAnswer(Answer)
{
}

bool* TEditCommandEvent::GetAnswer() const
{
  return MAnswer;
}

TRichEditEx::TRichEditEx(QWidget* Parent) : QPlainTextEdit(Parent), MSettingText(false)
{
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  document()->setDocumentMargin(5);
  // As in the window's other fields, Tab and Shift+Tab move the focus: a value never gets a
  // TAB from the keyboard.
  setTabChangesFocus(true);
  RegisterMessages();
  connect(this, &QPlainTextEdit::textChanged, this, [this]() {
    if (!MSettingText && OnChange)
      OnChange(this);
  });
}

void TRichEditEx::RegisterMessages()
{
  MCanSelectAll = RegisterEditCommand("RM_CAN_SELECTALL");
  MDoSelectAll = RegisterEditCommand("PM_DO_SELECTALL");
  MCanCut = RegisterEditCommand("RM_CAN_CUT");
  MDoCut = RegisterEditCommand("PM_DO_CUT");
  MCanCopy = RegisterEditCommand("RM_CAN_COPY");
  MDoCopy = RegisterEditCommand("PM_DO_COPY");
  MCanPaste = RegisterEditCommand("RM_CAN_PASTE");
  MDoPaste = RegisterEditCommand("PM_DO_PASTE");
  MCanDelete = RegisterEditCommand("RM_CAN_DELETE");
  MDoDelete = RegisterEditCommand("PM_DO_DELETE");
}

void TRichEditEx::SetText(const std::string& Text)
{
  MSettingText = true;
  setPlainText(FromText(Text));
  MSettingText = false;
}

std::string TRichEditEx::GetText() const
{
  // toPlainText would turn no-break spaces into blanks; the raw text keeps them.
  QString Text = document()->toRawText();
  Text.replace(PARAGRAPH_SEPARATOR, QLatin1String("\r\n"));
  Text.replace(LINE_SEPARATOR, QLatin1String("\r\n"));
  return Text.toStdString();
}

int TRichEditEx::GetSelLine() const
{
  return document()->findBlock(textCursor().selectionStart()).blockNumber();
}

int TRichEditEx::GetSelCol() const
{
  const QTextCursor Cursor = textCursor();
  return Cursor.selectionStart() - document()->findBlock(Cursor.position()).position();
}

int TRichEditEx::GetSelLength() const
{
  const QTextCursor Cursor = textCursor();
  // The document ends with a paragraph mark that no text holds.
  const int End = std::min(Cursor.selectionEnd(), document()->characterCount() - 1);
  return std::max(0, End - Cursor.selectionStart());
}

void TRichEditEx::PasteFromClipboard()
{
  insertPlainText(FromText(QGuiApplication::clipboard()->text().toStdString()));
}

void TRichEditEx::SmartIndent()
{
  const int Line = GetSelLine();
  if (Line <= 0)
    return;
  const QString Previous = document()->findBlockByNumber(Line - 1).text();
  int Count = 0;
  while (Count < Previous.size() && IsCSpace(Previous[Count]))
    ++Count;
  if (Count == 0)
    return;
  QTextCursor Cursor = textCursor();
  Cursor.insertText(QString(Count, QLatin1Char(' ')));
  setTextCursor(Cursor);
}

bool TRichEditEx::HasSelection() const
{
  return GetSelLength() > 0;
}

bool TRichEditEx::ClipboardHasText() const
{
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  return Data != nullptr && Data->hasText();
}

bool TRichEditEx::event(QEvent* Event)
{
  const QEvent::Type Type = Event->type();
  if (const TEditCommandEvent* Command = dynamic_cast<const TEditCommandEvent*>(Event))
  {
    bool* Answer = Command->GetAnswer();
    const auto Say = [Answer](bool Possible) {
      if (Possible && Answer != nullptr)
        *Answer = true;
    };
    if (Type == MCanSelectAll)
      Say(true);
    else if (Type == MDoSelectAll)
      selectAll();
    else if (Type == MCanCut)
      Say(!isReadOnly() && HasSelection());
    else if (Type == MDoCut)
    {
      if (!isReadOnly())
        cut();
    }
    else if (Type == MCanCopy)
      Say(HasSelection());
    else if (Type == MDoCopy)
      copy();
    else if (Type == MCanPaste)
      Say(!isReadOnly() && ClipboardHasText());
    else if (Type == MDoPaste)
    {
      if (!isReadOnly())
        PasteFromClipboard();
    }
    else if (Type == MCanDelete)
      Say(!isReadOnly() && HasSelection());
    else if (Type == MDoDelete)
    {
      if (!isReadOnly())
        textCursor().removeSelectedText();
    }
  }
  return QPlainTextEdit::event(Event);
}

void TRichEditEx::keyPressEvent(QKeyEvent* Event)
{
  // Tab with Alt, or a control key that types a TAB, would insert one; Ctrl+Tab and the
  // others go on to the parents, which give them their meaning.
  if (Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab || Event->text().contains(QLatin1Char('\t')))
  {
    Event->ignore();
    return;
  }
  if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter)
  {
    QPlainTextEdit::keyPressEvent(Event);
    return;
  }
  const Qt::KeyboardModifiers Modifiers = Event->modifiers();
  const bool Ctrl = Modifiers.testFlag(Qt::ControlModifier);
  const bool Shift = Modifiers.testFlag(Qt::ShiftModifier);
  if (Ctrl && Shift)
  {
    if (OnShiftCtrlEnter)
      OnShiftCtrlEnter(this);
  }
  else if (Ctrl)
  {
    if (OnCtrlEnter)
      OnCtrlEnter(this);
  }
  else if (OnEnterKey)
    OnEnterKey(this);

  // Enter and Shift+Enter break the line; with Ctrl the key gives no character, and with Alt
  // none that an editor takes. The break is always a new paragraph (Qt would put a line
  // separator for Shift+Enter).
  Event->accept();
  if (isReadOnly() || Ctrl || Modifiers.testFlag(Qt::AltModifier))
    return;
  setUpdatesEnabled(false);
  insertPlainText(QStringLiteral("\n"));
  SmartIndent();
  setUpdatesEnabled(true);
}
