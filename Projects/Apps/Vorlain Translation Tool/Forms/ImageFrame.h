#ifndef VORLAIN_TOOL_IMAGEFRAME_H
#define VORLAIN_TOOL_IMAGEFRAME_H

#include <QImage>

#include "JPEGImage.h"

class QPainter;

// A decoded screenshot as the toolkit's image, sharing its pixels: the image takes them over.
QImage ToQImage(TDecodedImage&& Picture);

// The red frame around an item on its screenshot: two pixels wide, inside the rectangle from
// (Left, Top) to (Right, Bottom), whose right and bottom edges are exclusive as in the
// rectangles of the translator's file; swapped edges are put in order first.
void DrawImageRect(QPainter& Canvas, int Left, int Top, int Right, int Bottom);

#endif
