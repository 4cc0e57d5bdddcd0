/*
 * Exercises the bookkeeping of IDRefs and IDs. Used IDRefs form one set across all kinds of item,
 * while lookup goes by kind. A clash is answered in two ways: as an invalid file while loading, as
 * a broken invariant otherwise.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Support/TestHooks.h"
#include "Translation/Impl/Registries.h"
#include "Translation/ProjectFileErrors.h"

// The registries on their own: no project, no file, and items that are nothing but an IDRef.
namespace
{
  struct TItem
  {
    int IDRef;

    int GetIDRef() const
    {
      return IDRef;
    }
  };

  // All handles are the same pointer type, which lets the single signature of TRegister take the
  // Add method of every kind.
  struct THandles
  {
    typedef const TItem* TForm;
    typedef const TItem* TTextList;
    typedef const TItem* TMessageList;
    typedef const TItem* TComponent;
    typedef const TItem* TText;
    typedef const TItem* TMessage;
    typedef const TItem* TImageList;
  };

  typedef TranslationImpl::TRegistries<THandles> TRegistries;
  typedef std::function<void(TRegistries&, const TItem*)> TRegister;

  // Name is also the word that the refusal message uses for the kind, so it has to match that text
  // exactly.
  struct TKind
  {
    const char* Name;
    TRegister Add;
  };

  const TKind Kinds[] = {
    {"Form", &TRegistries::AddFormPointer},
    {"TextList", &TRegistries::AddTextListPointer},
    {"MessageList", &TRegistries::AddMessageListPointer},
    {"Component", &TRegistries::AddComponentPointer},
    {"Text", &TRegistries::AddTextPointer},
    {"Message", &TRegistries::AddMessagePointer},
    {"ImageList", &TRegistries::AddImageListPointer},
  };

  // Turns the outcome into a text that one comparison can check. Only EInvalidFile counts as a
  // refusal; another exception escapes and fails the test.
  std::string Refusal(TRegistries& Registries, const TRegister& Add, const TItem* Item)
  {
    try
    {
      Add(Registries, Item);
    }
    catch (const Translation::EInvalidFile& Error)
    {
      return Error.what();
    }
    return "registered";
  }
}

TEST(RegistriesTest, NewIDRefsAreReservedUntilRegisteredAndNeverRepeat)
{
  TRegistries Registries;
  const TItem Two{2};
  Registries.AddComponentPointer(&Two);
  EXPECT_EQ(1, Registries.NewIDRef());
  // 2 belongs to a registered item, so the counter steps from 1 to 3.
  EXPECT_EQ(3, Registries.NewIDRef());
  EXPECT_TRUE(Registries.IsIDRefUsed(1));
  // The number of a registered item is freed when the item goes, but the counter only grows.
  Registries.EraseComponentPointer(&Two);
  EXPECT_FALSE(Registries.IsIDRefUsed(2));
  // 2 is free again by now but is not handed out a second time.
  EXPECT_EQ(4, Registries.NewIDRef());
  // Registering a reserved number takes it over.
  const TItem Three{3};
  Registries.AddTextPointer(&Three);
  Registries.EraseTextPointer(&Three);
  EXPECT_FALSE(Registries.IsIDRefUsed(3));
}

TEST(RegistriesTest, WhileLoadingAnIDRefTakenByAnyKindRefusesTheFile)
{
  // A new IDRef is reserved: a file may not bring it for a later item either.
  for (const TKind& Kind : Kinds)
  {
    SCOPED_TRACE(Kind.Name);
    TRegistries Registries;
    Registries.SetLoading(true);
    const TItem First{1};
    // 1 is taken by an image list, so for the other kinds the clash below is one between different
    // kinds.
    Registries.AddImageListPointer(&First);
    // With 1 taken the new number is 2. The first registration takes over the reservation; the
    // second one meets a registered item and is refused.
    const TItem Fresh{Registries.NewIDRef()};
    const std::string Prefix = std::string("Duplicating IDRef for ") + Kind.Name + ". IDRef=";
    EXPECT_EQ(Prefix + "'1'.", Refusal(Registries, Kind.Add, &First));
    EXPECT_EQ("registered", Refusal(Registries, Kind.Add, &Fresh));
    EXPECT_EQ(Prefix + "'2'.", Refusal(Registries, Kind.Add, &Fresh));
  }
}

TEST(RegistriesTest, AfterLoadingAClashIsABrokenPrecondition)
{
  TRegistries Registries;
  const TItem Item{5};
  Registries.AddFormPointer(&Item);
  // The message map does not hold 5, so it is the shared set of used numbers that reports the
  // clash.
  EXPECT_INVARIANT(Registries.AddMessagePointer(&Item), "MUsedIDRefs.count(IDRef)==0",
                   "IDRef '5' has already been used.", "TTranslationProjectImpl::AddMessagePointer");
  // Within one kind the map is checked before the shared set, hence the different message.
  EXPECT_INVARIANT(Registries.AddFormPointer(&Item), "it==MFormIDRefMap.end()",
                   "Form with IDRef '5' has already been added to FormIDRefMap.",
                   "TTranslationProjectImpl::AddFormPointer");
  // The refused calls have left the first registration in place.
  EXPECT_EQ(&Item, Registries.GetFormFromIDRef(5));
  EXPECT_INVARIANT(Registries.GetFormFromIDRef(6), "it!=MFormIDRefMap.end()", "There is no form with IDRef '6'.",
                   "TTranslationProjectImpl::GetFormFromIDRef");
}

TEST(RegistriesTest, TextAndMessageIDsAreSeparateAndIgnoreCase)
{
  TRegistries Registries;
  Registries.AddTextID("Save");
  // Spaces around the ID are ignored as well as its case.
  EXPECT_TRUE(Registries.ContainsText(" SAVE "));
  EXPECT_FALSE(Registries.ContainsMessage("Save"));
  Registries.AddMessageID("Save");
  EXPECT_INVARIANT(Registries.AddMessageID("save"), "!ContainsMessage(ID)", "The ID 'save' has already been used.",
                   "TTranslationProjectImpl::AddMessageID");
  // Erasing ignores case too, and the message ID of the same name stays.
  Registries.EraseTextID("sAVE");
  EXPECT_FALSE(Registries.ContainsText("Save"));
  EXPECT_TRUE(Registries.ContainsMessage("Save"));
}
