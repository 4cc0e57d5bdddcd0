#ifndef VORLAIN_TOOL_SCREENSHOTS_H
#define VORLAIN_TOOL_SCREENSHOTS_H

#include <optional>

#include <QImage>

#include "Translation/ItemPointers.h"

class QLabel;
class QWidget;
class TMainForm;

// The screenshot of the form, component or text page: the picture at its natural size, 5
// pixels from the scroll box's corner, and above it a paint box of exactly its size that draws
// the red frame around the selected item. The picture is read and decoded anew at each fill.

// Shows the picture of ImageID from the owner's image list in Image and sizes PaintBox to it.
// No screenshot (an ID below 1), an ID that the list does not hold and bytes that do not
// decode all show an empty area without a frame.
void UpdateImage(TMainForm& Form, Translation::TConstImageListPointer ImageList, int ImageID, QLabel* Image,
                 QWidget* PaintBox);
// The picture of the bytes, or nothing when they are not a decodable JPEG.
std::optional<QImage> CreateJPEGImage(Translation::TImageData Data);

// Lets the three paint boxes draw their frames.
void ConnectPaintHandlers(TMainForm& Form);
// The frame of the selected item, drawn on the page's paint box; nothing unless the selected
// node is of the page's kind and the page is the one shown.
void FormPBPaint(TMainForm& Form);
void ComponentPBPaint(TMainForm& Form);
void TextPBPaint(TMainForm& Form);

#endif
