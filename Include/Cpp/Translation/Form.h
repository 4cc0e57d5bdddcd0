#ifndef VORLAIN_TRANSLATION_FORM_H
#define VORLAIN_TRANSLATION_FORM_H

#include <string>

#include "StringUtils/Unicode.h"
#include "Translation/ItemPointers.h"
#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TFormImpl;
}

namespace Translation
{
  // A window of the translated application with its components, its own text lists and
  // message lists and the image list of its screenshots: the public handle over its
  // implementation, which it owns. Each form is one record of the project's file.
  class TForm : public TCopyProtected
  {
  public:
    explicit TForm(TranslationImpl::TFormImpl* Impl);
    ~TForm() override;

    TranslationImpl::TFormImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;
    // Trimmed when it was read.
    std::string GetID() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    // The image ID of the form's screenshot; -1 for none.
    int GetImage() const;
    bool HasImageRect() const;
    // All four -1 when the form has no rectangle.
    void GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const;
    // Always on one line: line feeds become spaces, carriage returns go.
    TUnicode GetCaption(const std::string& Language) const;
    TUnicode GetNote(const std::string& Language) const;
    // 0 when the language has none.
    int GetVersion(const std::string& Language) const;
    // An empty value erases the language's entry. Every call marks the form's record for the
    // next save, also one that changes nothing.
    void SetCaption(const std::string& Language, const TUnicode& Caption);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);
    // Handles that do not own the form's image list.
    TImageListPointer GetImageList();
    TConstImageListPointer GetImageList() const;
    int ComponentCount() const;
    // The component at Index (0 to ComponentCount() - 1), in document order.
    TConstComponentPointer GetComponent(int Index) const;
    int TextListCount() const;
    TConstTextListPointer GetTextList(int Index) const;
    int MessageListCount() const;
    TConstMessageListPointer GetMessageList(int Index) const;

  private:
    TranslationImpl::TFormImpl* MImpl;
  };
}

#endif
