#ifndef VORLAIN_TOOL_EDITHANDLERS_H
#define VORLAIN_TOOL_EDITHANDLERS_H

class QObject;
class TMainForm;

// What the translator changes on the item pages goes into the project at once, for the
// project's translation language: each change of an editor stores the editor's whole text
// through the window's document (TProjectDocument::SetTranslation, SetNote), which calls the
// item's setter, and each choice in a status box writes the item's version
// (TProjectDocument::ChooseStatus). After a value (not a note) changes, the node's
// needs-translation state, its status box and its look in the tree follow at once. Nothing
// here runs while the window fills its own controls (TMainForm::CanEdit). Edits never write
// versions; only the status boxes do, and only the needs-review set changes with them.

// Wires the ten editors and the four status boxes of the pages to the handlers below.
void ConnectEditHandlers(TMainForm& Form);

// The ten change handlers. The caption and text handlers serve the one-line and the
// multi-line editor of one field and read the editor that sent the change.
void TransLangFormCaptionEditChange(TMainForm& Form);
void FormNoteEditChange(TMainForm& Form);
void TransLangCompCaptionEditChange(TMainForm& Form, QObject* Sender);
void TransLangCompHintEditChange(TMainForm& Form);
void CompNoteEditChange(TMainForm& Form);
void TransLangTextTextEditChange(TMainForm& Form, QObject* Sender);
void TextNoteEditChange(TMainForm& Form);
void TransLangMessageTitleEditChange(TMainForm& Form);
void TransLangMessageMessageEditChange(TMainForm& Form);
void MessageNoteEditChange(TMainForm& Form);

// The status boxes show the selected node's status from the node sets: 0 "Needs
// Translation", 1 "Needs Review", 2 "Translation OK".
void UpdateFormStatus(TMainForm& Form);
void UpdateComponentStatus(TMainForm& Form);
void UpdateTextStatus(TMainForm& Form);
void UpdateMessageStatus(TMainForm& Form);

// A choice in a status box. "Needs Translation" cannot be chosen, nor anything for a node that
// needs translation: the box snaps back. "Needs Review" sets the translation version to 0 and
// puts the node into the needs-review set; "Translation OK" copies the source version and
// takes it out.
void FormStatusCBClick(TMainForm& Form);
void ComponentStatusCBClick(TMainForm& Form);
void TextStatusCBClick(TMainForm& Form);
void MessageStatusCBClick(TMainForm& Form);

#endif
