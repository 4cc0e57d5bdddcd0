#ifndef VORLAIN_TOOL_TOOLRESOURCES_H
#define VORLAIN_TOOL_TOOLRESOURCES_H

#include <vector>

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures built into the program: the splash picture, the frames of the progress
// animation and the small pictures of the commands and of the project tree.

// The picture of the splash window and the about box (420 by 262 pixels).
extern const char* const SPLASH_BITMAP;
// The progress animation: its frames stacked from top to bottom, each 200 by 70 pixels.
extern const char* const MATRIX_ANIMATION;
const int MATRIX_FRAME_WIDTH = 200;
const int MATRIX_FRAME_HEIGHT = 70;

// The picture of that name; a null pixmap when the program holds none.
QPixmap LoadToolBitmap(const QString& Name);

// A numbered list of small pictures (19 by 17 pixels), as the commands and the tree nodes
// name them by index.
class TImageList
{
public:
  // Loads pictures 0, 1, ... of the folder until one is missing.
  explicit TImageList(const QString& Folder);

  int Count() const;
  // An empty icon for an index the list does not hold.
  QIcon Get(int Index) const;

private:
  std::vector<QIcon> MImages;
};

#endif
