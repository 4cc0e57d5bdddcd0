#include "Screenshots.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include "Components/PageControlEx.h"
#include "Errors/Hooks.h"
#include "FileUtils/File.h"
#include "ImageFrame.h"
#include "JPEGImage.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "TreeNodes.h"

namespace
{
  const int IMAGE_LEFT = 5;
  const int IMAGE_TOP = 5;

  // The picture's area is empty: nothing is shown and no frame can be drawn.
  void ShowNoImage(QLabel* Image, QWidget* PaintBox)
  {
    Image->clear();
    Image->resize(0, 0);
    PaintBox->resize(0, 0);
  }

  // The scroll box's content reaches to the picture's far corner, so a larger picture scrolls.
  void FitContent(QLabel* Image)
  {
    if (QWidget* Content = Image->parentWidget())
      Content->resize(Image->x() + Image->width(), Image->y() + Image->height());
  }

  // The selected node, when it is of Kind and its page is the one shown.
  bool IsShownNode(TMainForm& Form, TNodeKind Kind, QWidget* Page)
  {
    if (!Form.GetDocument().IsOpen())
      return false;
    const QTreeWidgetItem* Node = Form.Ui().ProjectView->currentItem();
    if (Node == nullptr || GetNodeData(Node) == 0)
      return false;
    return Form.GetDocument().GetNodeMap().GetMappedNode(GetNodeData(Node)).GetType() == Kind &&
           Form.Ui().EditPages->currentWidget() == Page;
  }

  template <typename TItem>
  void PaintFrame(QWidget* PaintBox, const TItem& Item)
  {
    if (!Item->HasImageRect())
      return;
    int Left, Top, Right, Bottom;
    Item->GetImageRect(Left, Top, Right, Bottom);
    QPainter Canvas(PaintBox);
    DrawImageRect(Canvas, Left, Top, Right, Bottom);
  }

  // Paints the frames when the paint boxes are painted; the boxes paint nothing else.
  class TPaintBoxFilter : public QObject
  {
  public:
    explicit TPaintBoxFilter(TMainForm& Form) : QObject(&Form), MForm(Form)
    {
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
      if (Event->type() != QEvent::Paint)
        return false;
      if (Watched == MForm.Ui().FormPB)
        FormPBPaint(MForm);
      else if (Watched == MForm.Ui().ComponentPB)
        ComponentPBPaint(MForm);
      else if (Watched == MForm.Ui().TextPB)
        TextPBPaint(MForm);
      return true;
    }

  private:
    TMainForm& MForm;
  };
}

void UpdateImage(TMainForm&, Translation::TConstImageListPointer ImageList, int ImageID, QLabel* Image,
                 QWidget* PaintBox)
{
  VORLAIN_INVARIANT(Image!=NULL, "Invalid paramter.", "TMainForm::UpdateImage");
  VORLAIN_INVARIANT(PaintBox!=NULL, "Invalid paramter.", "TMainForm::UpdateImage");
  Image->move(IMAGE_LEFT, IMAGE_TOP);
  PaintBox->move(Image->pos());
  std::optional<QImage> Picture;
  if (ImageID >= 1)
  {
    // A damaged file may name an image that the owner's list does not hold, or one whose
    // data block it does not hold.
    const int Index = ImageList->IndexOf(ImageID);
    try
    {
      if (Index >= 0 && ImageList->HasImageData(Index))
        Picture = CreateJPEGImage(ImageList->GetImageData(Index));
    }
    catch (const FileUtils::EFileError&)
    {
      // A disk that fails to read the screenshot: the page shows none and stays usable.
    }
  }
  if (!Picture)
    ShowNoImage(Image, PaintBox);
  else
  {
    Image->setPixmap(QPixmap::fromImage(*Picture));
    Image->resize(Picture->size());
    PaintBox->resize(Picture->size());
    PaintBox->raise();
  }
  FitContent(Image);
  PaintBox->update();
}

std::optional<QImage> CreateJPEGImage(Translation::TImageData Data)
{
  std::optional<TDecodedImage> Picture = DecodeJPEG(Data);
  if (!Picture)
    return std::nullopt;
  return ToQImage(std::move(*Picture));
}

void ConnectPaintHandlers(TMainForm& Form)
{
  TPaintBoxFilter* Filter = new TPaintBoxFilter(Form);
  for (QWidget* PaintBox : {Form.Ui().FormPB, Form.Ui().ComponentPB, Form.Ui().TextPB})
    PaintBox->installEventFilter(Filter);
}

void FormPBPaint(TMainForm& Form)
{
  if (IsShownNode(Form, FORM_NODE, Form.Ui().FormTab))
    PaintFrame(Form.Ui().FormPB, Form.GetSelectedForm());
}

void ComponentPBPaint(TMainForm& Form)
{
  if (IsShownNode(Form, COMPONENT_NODE, Form.Ui().ComponentTab))
    PaintFrame(Form.Ui().ComponentPB, Form.GetSelectedComponent());
}

void TextPBPaint(TMainForm& Form)
{
  if (IsShownNode(Form, TEXT_NODE, Form.Ui().TextTab))
    PaintFrame(Form.Ui().TextPB, Form.GetSelectedText());
}
