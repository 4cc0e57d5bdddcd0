#ifndef VORLAIN_TOOL_WIDGETTEXT_H
#define VORLAIN_TOOL_WIDGETTEXT_H

#include <optional>
#include <string>

#include <QString>

#include "StringUtils/Unicode.h"

class QTextBrowser;
class QWidget;

// Text crossing between the project and the window's controls. The values of the project are
// UTF-8, and so are the controls' texts on the way in and out: no value passes through a
// single-byte code page, so a character that such a page lacks is never shown as "?" nor
// written back as one.

QString ToQString(const std::string& Text);

// The whole text of a one-line or a multi-line editor as the project stores it; a multi-line
// editor gives its line breaks as CR LF and keeps its no-break spaces. None for any other
// control.
std::optional<std::string> ReadEditorText(const QWidget* Editor);

// Shows Text in a one-line or multi-line editor without its change handler storing it (the
// caller has raised the window's updating flag).
void SetEditorText(QWidget* Editor, const std::string& Text);

// A translation editor that the page makes read-only looks like the window's face and is left
// out of the tab order; an editable one has the colour of a field.
void SetEditorReadOnly(QWidget* Editor, bool ReadOnly);

// The HTML view's document: the page's text, kept as it was given, and shown.
void LoadHTMLFromString(QTextBrowser* View, const std::string& Page);
// The page text last loaded.
std::string GetLoadedHTML(const QTextBrowser* View);

#endif
