/*
 * Checks an image list element from reading to picture: which image IDs it keeps, which faults
 * refuse it, how it gets its IDRef and where its pictures come from. The tests of ImageListTest
 * build lists against a TItemProject, which has no file behind it, through a TImageOwner that
 * hands out the project's context and counts change notices. The picture test opens a real project
 * file instead, because the bytes of a picture are reached through the catalogue of an opened
 * project.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "ProjectFixture.h"
#include "Support/ExpectRaised.h"
#include "Support/TestHooks.h"
#include "Translation/ImageList.h"
#include "Translation/Impl/ImageListImpl.h"
#include "Translation/ProjectFileErrors.h"

using TranslationImpl::TImageListImpl;

namespace
{
  // An owner of image lists, which none of them ever notifies.
  class TImageOwner : public TranslationImpl::TImageListManager
  {
  public:
    // The context is kept by reference, so it must outlive the owner.
    explicit TImageOwner(TranslationImpl::TItemContext& Context) : MContext(Context)
    {
    }

    void ImageListChanged() override
    {
      ++Notices;
    }

    TranslationImpl::TItemContext* GetItemContext() override
    {
      return &MContext;
    }

    const TranslationImpl::TItemContext* GetItemContext() const override
    {
      return &MContext;
    }

    int Notices = 0;

  private:
    TranslationImpl::TItemContext& MContext;
  };

  class ImageListTest : public ::testing::Test
  {
  protected:
    std::unique_ptr<TImageListImpl> Read(const std::string& Xml)
    {
      // Text that is not XML raises std::invalid_argument in ParseElement, which Refusal does not
      // catch, so a slip in a test's XML is not taken for a refused list.
      return std::unique_ptr<TImageListImpl>(new TImageListImpl(&Owner, Testing::ParseElement(Xml)));
    }

    std::string Refusal(const std::string& Xml)
    {
      try
      {
        // The list is dropped at once; only whether it could be read matters here.
        Read(Xml);
      }
      catch (const Translation::EInvalidFile& Error)
      {
        return Error.what();
      }
      return "read";
    }

    Testing::TItemProject Project;
    // Declared after Project because its initializer takes Project.Context, and members are built
    // in the order of their declaration.
    TImageOwner Owner{Project.Context};
  };
}

TEST_F(ImageListTest, KeepsTheIDsOfItsImageChildrenInDocumentOrder)
{
  // Other names, other attributes and text are passed over.
  const auto List = Read("<ImageList IDRef=\"5\" Extra=\"x\"><Image ID=\"7\"/><image ID=\"1\"/><Picture ID=\"2\"/>"
                         "<Image ID=\" 3\" Label=\"x\"/>text<Image ID=\"9\"><Image ID=\"4\"/></Image></ImageList>");
  EXPECT_EQ(5, List->GetIDRef());
  EXPECT_EQ(3, List->Count());
  EXPECT_EQ(0, List->IndexOf(7));
  EXPECT_EQ(1, List->IndexOf(3));
  EXPECT_EQ(2, List->IndexOf(9));
  // An ID that the list does not hold has no position; the display shows no screenshot then.
  for (const int Missing : {1, 2, 4, 0, -1})
    EXPECT_EQ(-1, List->IndexOf(Missing)) << Missing;

  // The element is built from what was kept, not copied from the input: Extra and Label are gone,
  // and " 3" is written back as "3".
  XML::TElement* Element = List->GetElement();
  EXPECT_EQ("<ImageList IDRef=\"5\">\n<Image ID=\"7\"/>\n<Image ID=\"3\"/>\n<Image ID=\"9\"/>\n</ImageList>",
            Testing::RecordText(*Element));
  // Nothing changes a list: its element is built once.
  EXPECT_EQ(Element, List->GetElement());
  EXPECT_EQ(0, Owner.Notices);
  // The IDs are not tied to the catalogue, which is empty here: no entry has a picture.
  EXPECT_FALSE(Project.Context.ContainsImage(7));
  for (int i = 0; i < List->Count(); ++i)
    EXPECT_FALSE(List->HasImageData(i)) << i;
}

TEST_F(ImageListTest, FaultsOfTheElementRefuseIt)
{
  // Takes IDRef 1 from the fresh registries, so that the case with IDRef 1 below meets a
  // duplicate.
  Project.Registries.NewIDRef();
  // A trailing space makes a number invalid ("5 "), while the test above reads " 3" as 3.
  // Duplicates are compared as numbers: "03" is 3 and clashes with the first image. The cases
  // share the registries and mostly use IDRef 5, so a refused list that left 5 taken could turn a
  // later message into the duplicate one.
  const struct
  {
    const char* Xml;
    const char* Message;
  } Cases[] = {
    {"<imagelist IDRef=\"5\"/>", "ImageList element expected, got 'imagelist' element."},
    {"<ImageList/>", "ImageList element is missing IDRef attribute."},
    {"<ImageList IDRef=\"5 \"/>", "The ImageList element's IDRef attribute was not a number."},
    {"<ImageList IDRef=\"0\"/>", "IDRef attribute (0) was out of range."},
    {"<ImageList IDRef=\"1\"/>", "Duplicating IDRef for ImageList. IDRef='1'."},
    {"<ImageList IDRef=\"5\"><Image ID=\"1\"/><Image/></ImageList>", "Image element is missing ID attribute."},
    {"<ImageList IDRef=\"5\"><Image ID=\"abc\"/></ImageList>", "ID was not a number."},
    {"<ImageList IDRef=\"5\"><Image ID=\"5 \"/></ImageList>", "ID was not a number."},
    {"<ImageList IDRef=\"5\"><Image ID=\"0\"/></ImageList>", "ID (0) was out of range."},
    {"<ImageList IDRef=\"5\"><Image ID=\"-3\"/></ImageList>", "ID (-3) was out of range."},
    {"<ImageList IDRef=\"5\"><Image ID=\"3\"/><Image ID=\"4\"/><Image ID=\"03\"/></ImageList>",
     "Multiple occurences of ID (3)."},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Message, Refusal(Case.Xml)) << Case.Xml;
}

TEST_F(ImageListTest, AnEmptyListOrOneWithoutIDRefDrawsAFreshIDRef)
{
  // By default the fixture demands an IDRef and refuses a list without one, so this must come
  // before the lists are built.
  Project.Registries.SetIDRefRequired(false);
  const std::unique_ptr<TImageListImpl> Empty(new TImageListImpl(&Owner));
  EXPECT_EQ(1, Empty->GetIDRef());
  EXPECT_EQ(0, Empty->Count());
  EXPECT_EQ("<ImageList IDRef=\"1\"/>", Testing::RecordText(*Empty->GetElement()));
  // The new variable hides the method of the same name already in its own initializer, hence the
  // explicit this.
  const auto Read = this->Read("<ImageList><Image ID=\"2\"/></ImageList>");
  EXPECT_EQ(2, Read->GetIDRef());
  EXPECT_EQ("<ImageList IDRef=\"2\">\n<Image ID=\"2\"/>\n</ImageList>", Testing::RecordText(*Read->GetElement()));
  // Fresh IDRefs are taken, though the owner registers them.
  EXPECT_TRUE(Project.Context.IsIDRefUsed(1));
}

class ImageListPictureTest : public Testing::TProjectFixture
{
};

TEST_F(ImageListPictureTest, ThePictureOfAPositionComesFromTheCatalogue)
{
  Testing::TProjectFileBuilder Builder;
  // The builder returns the ID of the picture's block, which the catalogue then names as DataID.
  const int First = Builder.AddPicture("first picture");
  const int Second = Builder.AddPicture("second");
  Builder.SetImages("<Images><Image ID=\"4\" DataID=\"" + std::to_string(First) + "\"/><Image ID=\"8\" DataID=\"" +
                    std::to_string(Second) + "\"/></Images>");
  const auto Project = Open(Builder);
  TImageOwner Owner(*Project->GetItemContext());
  const Translation::TImageList List(
    new TImageListImpl(&Owner, Testing::ParseElement("<ImageList IDRef=\"1\"><Image ID=\"8\"/><Image ID=\"4\"/>"
                                                     "</ImageList>")));
  // The list holds 8 before 4, so ID 4 is at position 1 and leads to the first picture. Position 0
  // is ID 8, whose picture "second" has 6 bytes.
  const Translation::TImageData Data = List.GetImageData(List.IndexOf(4));
  std::string Bytes(std::size_t(Data->GetSize()), '\0');
  Data->Read(&Bytes[0], 0, Data->GetSize());
  EXPECT_EQ("first picture", Bytes);
  EXPECT_EQ(6, List.GetImageData(0)->GetSize());
  // With two images the valid positions are 0 and 1. The -1 below is also what IndexOf gives for
  // an unknown ID, so its result must be checked before it is used as a position.
  EXPECT_INVARIANT(List.GetImageData(2), "Index>=0&&Index<Count()", "Index (2) out of bounds.",
                   "TImageListImpl::GetImageData");
  EXPECT_INVARIANT(List.GetImageData(-1), "Index>=0&&Index<Count()", "Index (-1) out of bounds.",
                   "TImageListImpl::GetImageData");
}
