/*
 * Moves text between UTF-8 strings and Qt controls, choosing the control's type at run time by
 * qobject_cast. Reading an unsupported control gives no value and writing to one does nothing. The
 * HTML view also carries its source bytes in a dynamic property, which the loading and reading
 * functions share.
 */
#include "WidgetText.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTextBrowser>

#include "Components/RichEditEx.h"

namespace
{
  const char* const HTML_SOURCE = "VorlainHTMLSource";
}

QString ToQString(const std::string& Text)
{
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

std::optional<std::string> ReadEditorText(const QWidget* Editor)
{
  if (const QLineEdit* Line = qobject_cast<const QLineEdit*>(Editor))
  {
    // The size goes along with the pointer, so a NUL inside the text does not cut it short.
    const QByteArray Bytes = Line->text().toUtf8();
    return std::string(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  }
  if (const TRichEditEx* Rich = qobject_cast<const TRichEditEx*>(Editor))
    return Rich->GetText();
  return std::nullopt;
}

void SetEditorText(QWidget* Editor, const std::string& Text)
{
  if (QLineEdit* Line = qobject_cast<QLineEdit*>(Editor))
    Line->setText(ToQString(Text));
  else if (TRichEditEx* Rich = qobject_cast<TRichEditEx*>(Editor))
    Rich->SetText(Text);
}

void SetEditorReadOnly(QWidget* Editor, bool ReadOnly)
{
  if (QLineEdit* Line = qobject_cast<QLineEdit*>(Editor))
    Line->setReadOnly(ReadOnly);
  else if (QPlainTextEdit* Rich = qobject_cast<QPlainTextEdit*>(Editor))
    Rich->setReadOnly(ReadOnly);
  QPalette Colours = Editor->palette();
  // The colours come from the application's palette, since the editor's own may still hold those
  // of an earlier call.
  const QPalette Default = QApplication::palette(Editor);
  Colours.setColor(QPalette::Base, ReadOnly ? Default.color(QPalette::Button) : Default.color(QPalette::Base));
  Editor->setPalette(Colours);
  // A click still gives a read-only editor the focus, so its text can be selected.
  Editor->setFocusPolicy(ReadOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

void LoadHTMLFromString(QTextBrowser* View, const std::string& Page)
{
  // The view's toHtml would return markup that Qt has rewritten, hence this separate copy.
  View->setProperty(HTML_SOURCE, QByteArray(Page.data(), static_cast<qsizetype>(Page.size())));
  View->setHtml(ToQString(Page));
}

std::string GetLoadedHTML(const QTextBrowser* View)
{
  const QByteArray Page = View->property(HTML_SOURCE).toByteArray();
  return std::string(Page.constData(), static_cast<std::size_t>(Page.size()));
}
