#include "ToolResources.h"

#include <QFile>

const char* const SPLASH_BITMAP = "SPLASH_BITMAP";
const char* const MATRIX_ANIMATION = "MATRIX_ANIMATION";

// The pictures are compiled into a static library, so the program registers them itself
// before the first use. The registration names a function of the global namespace, so this
// function stays outside any namespace.
static void InitToolResources()
{
  static const bool Done = [] {
    Q_INIT_RESOURCE(Tool);
    return true;
  }();
  (void)Done;
}

QPixmap LoadToolBitmap(const QString& Name)
{
  InitToolResources();
  const QString Path = ":/Tool/" + Name + ".png";
  return QFile::exists(Path) ? QPixmap(Path) : QPixmap();
}

TImageList::TImageList(const QString& Folder)
{
  InitToolResources();
  for (int i = 0;; ++i)
  {
    const QString Path = QString(":/Tool/%1/%2.png").arg(Folder).arg(i);
    if (!QFile::exists(Path))
      break;
    MImages.emplace_back(Path);
  }
}

int TImageList::Count() const
{
  return static_cast<int>(MImages.size());
}

QIcon TImageList::Get(int Index) const
{
  return Index >= 0 && Index < Count() ? MImages[static_cast<std::size_t>(Index)] : QIcon();
}
