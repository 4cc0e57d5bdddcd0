/*
 * Walks a translation project depth first and turns it into tree nodes, each backed by a map entry
 * whose ID the node carries as its data. Forms and lists are added before their children, which
 * need a parent to hang on, and are taken back when no child stayed. Components, texts and
 * messages are tested before an entry is made for them. Marks for translation and review come
 * last, once the node is certain to stay. Map and sink are changed side by side, so entries and
 * nodes match when the build ends.
 */
#include "ProjectTree.h"

#include "NodeKind.h"
#include "NodeStatus.h"
#include "StringUtils/StringUtils.h"
#include "Utils/Tracker.h"

AProjectTreeSink::~AProjectTreeSink() = default;

void AProjectTreeSink::MarkNeedsTranslation(int)
{
}

void AProjectTreeSink::MarkNeedsReview(int)
{
}

const char* const IDREF_PROPERTY = "IDREF";

namespace
{
  // True for text of nothing but blanks as well as for empty text, since it is the trimmed copy
  // that is tested.
  bool IsBlank(const std::string& Text)
  {
    return Trim(Text).empty();
  }

  // The tree takes labels as UTF-8, as every control of the window takes text, so that no
  // character is lost to a code page on the way.
  std::string Label(const TUnicode& Text)
  {
    return Text;
  }

  // One build: the project, the map, the sink and the translation language it asks in.
  class TTreeBuild
  {
  public:
    TTreeBuild(const Translation::TTranslationProject& Project, Utils::TNodeMap& Map, AProjectTreeSink& Sink)
      : MProject(Project), MMap(Map), MSink(Sink), MLanguage(Project.GetTranslationLanguage())
    {
    }

    AProjectTreeSink::TNode Build()
    {
      Tracker::TTracker Tracker("TMainForm::BuildProjectView", __FILE__, __LINE__);
      MMap.Clear();
      const int RootID = MMap.AddMappedNode(PROJECT_NODE).GetID();
      AProjectTreeSink::TNode Root =
        MSink.AddNode(nullptr, RootNodeText(Label(MProject.GetLabel())), RootID, PROJECT_IMAGE);
      MSink.AddNode(Root, "Statistics", MMap.AddMappedNode(STATISTICS_NODE).GetID(), STATISTICS_IMAGE);
      // The sink adds each node as the last child, so the order of these three calls is the order
      // of the groups below the root.
      BuildFormList(Root);
      BuildTextListList(Root);
      BuildMessageListList(Root);
      return Root;
    }

  private:
    void BuildFormList(AProjectTreeSink::TNode Parent)
    {
      Tracker::TTracker Tracker("TMainForm::BuildFormList", __FILE__, __LINE__);
      for (int i = 0; i < MProject.FormCount(); ++i)
        BuildForm(Parent, MProject.GetForm(i));
    }

    void BuildTextListList(AProjectTreeSink::TNode Parent)
    {
      Tracker::TTracker Tracker("TMainForm::BuildTextListList", __FILE__, __LINE__);
      for (int i = 0; i < MProject.TextListCount(); ++i)
        BuildTextList(Parent, MProject.GetTextList(i));
    }

    void BuildMessageListList(AProjectTreeSink::TNode Parent)
    {
      Tracker::TTracker Tracker("TMainForm::BuildMessageListList", __FILE__, __LINE__);
      for (int i = 0; i < MProject.MessageListCount(); ++i)
        BuildMessageList(Parent, MProject.GetMessageList(i));
    }

    // A map entry of Kind for the item with IDRef.
    int MakeEntry(TNodeKind Kind, int IDRef)
    {
      // The reference is used only within this method; callers keep the ID, which stays meaningful
      // while more entries are added.
      Utils::TMappedNode& Entry = MMap.AddMappedNode(Kind);
      // SearchNodes reads this same property to get from a tree node back to its item, so every
      // item kind needs it.
      Entry.SetIntProperty(IDREF_PROPERTY, IDRef);
      return Entry.GetID();
    }

    // Removes a container's node that kept no child; true when it did.
    bool RemoveWhenEmpty(AProjectTreeSink::TNode Node, int EntryID)
    {
      // The sink is asked, not the project: a form may own components that were all refused. For a
      // form with one disabled component and a list of blank texts, the list goes first, then the
      // count here is 0 and the form goes too.
      if (MSink.ChildCount(Node) > 0)
        return false;
      MSink.DeleteNode(Node);
      // Node and entry go together, or the map would keep an entry that no node refers to. With
      // the root at 1, the statistics node at 2 and an empty form at 3, the next item gets 4.
      MMap.EraseMappedNode(EntryID);
      return true;
    }

    // Children are built before the form is judged, because nested lists may add themselves and
    // then vanish again. The form's own caption does not keep it: without a remaining child it
    // gets no node, even if the caption needs translation.
    void BuildForm(AProjectTreeSink::TNode Parent, Translation::TConstFormPointer Form)
    {
      Tracker::TTracker Tracker("TMainForm::BuildForm", __FILE__, __LINE__);
      const int EntryID = MakeEntry(FORM_NODE, Form->GetIDRef());
      AProjectTreeSink::TNode Node =
        MSink.AddNode(Parent, ItemNodeText(Label(Form->GetLabel()), Form->GetID()), EntryID, FORM_IMAGE);
      for (int i = 0; i < Form->ComponentCount(); ++i)
        BuildComponent(Node, Form->GetComponent(i));
      for (int i = 0; i < Form->TextListCount(); ++i)
        BuildTextList(Node, Form->GetTextList(i));
      for (int i = 0; i < Form->MessageListCount(); ++i)
        BuildMessageList(Node, Form->GetMessageList(i));
      // Must come before the marks, or the sink would be told of an entry that has just been
      // erased.
      if (RemoveWhenEmpty(Node, EntryID))
        return;
      if (FormNeedsTranslation(Form, MLanguage))
        MSink.MarkNeedsTranslation(EntryID);
      if (FormNeedsReview(Form, MLanguage))
        MSink.MarkNeedsReview(EntryID);
    }

    // Serves both project-level lists and those inside a form; Parent alone makes the difference.
    // A blank label falls back to fixed words here, not to an ID as for forms and components.
    void BuildTextList(AProjectTreeSink::TNode Parent, Translation::TConstTextListPointer List)
    {
      Tracker::TTracker Tracker("TMainForm::BuildTextList", __FILE__, __LINE__);
      const int EntryID = MakeEntry(TEXT_LIST_NODE, List->GetIDRef());
      AProjectTreeSink::TNode Node =
        MSink.AddNode(Parent, ItemNodeText(Label(List->GetLabel()), "Text List"), EntryID, LIST_IMAGE);
      for (int i = 0; i < List->Count(); ++i)
        BuildText(Node, List->Get(i));
      // The result is not needed, as lists get no marks and nothing follows.
      RemoveWhenEmpty(Node, EntryID);
    }

    void BuildMessageList(AProjectTreeSink::TNode Parent, Translation::TConstMessageListPointer List)
    {
      Tracker::TTracker Tracker("TMainForm::BuildMessageList", __FILE__, __LINE__);
      const int EntryID = MakeEntry(MESSAGE_LIST_NODE, List->GetIDRef());
      AProjectTreeSink::TNode Node =
        MSink.AddNode(Parent, ItemNodeText(Label(List->GetLabel()), "Message List"), EntryID, LIST_IMAGE);
      for (int i = 0; i < List->Count(); ++i)
        BuildMessage(Node, List->Get(i));
      RemoveWhenEmpty(Node, EntryID);
    }

    void BuildComponent(AProjectTreeSink::TNode Parent, Translation::TConstComponentPointer Component)
    {
      Tracker::TTracker Tracker("TMainForm::BuildComponent", __FILE__, __LINE__);
      // Tested before MakeEntry, so a refused component uses up no entry ID and needs no cleaning
      // up.
      if (!ComponentGetsNode(Component))
        return;
      const int EntryID = MakeEntry(COMPONENT_NODE, Component->GetIDRef());
      MSink.AddNode(Parent, ItemNodeText(Label(Component->GetLabel()), Component->GetID()), EntryID, COMPONENT_IMAGE);
      if (ComponentNeedsTranslation(Component, MLanguage))
        MSink.MarkNeedsTranslation(EntryID);
      if (ComponentNeedsReview(Component, MLanguage))
        MSink.MarkNeedsReview(EntryID);
    }

    void BuildText(AProjectTreeSink::TNode Parent, Translation::TConstTextPointer Text)
    {
      Tracker::TTracker Tracker("TMainForm::BuildText", __FILE__, __LINE__);
      if (!TextGetsNode(Text))
        return;
      const int EntryID = MakeEntry(TEXT_NODE, Text->GetIDRef());
      MSink.AddNode(Parent, ItemNodeText(Label(Text->GetLabel()), Text->GetID()), EntryID, TEXT_IMAGE);
      if (TextNeedsTranslation(Text, MLanguage))
        MSink.MarkNeedsTranslation(EntryID);
      if (TextNeedsReview(Text, MLanguage))
        MSink.MarkNeedsReview(EntryID);
    }

    void BuildMessage(AProjectTreeSink::TNode Parent, Translation::TConstMessagePointer Message)
    {
      Tracker::TTracker Tracker("TMainForm::BuildMessage", __FILE__, __LINE__);
      if (!MessageGetsNode(Message))
        return;
      const int EntryID = MakeEntry(MESSAGE_NODE, Message->GetIDRef());
      MSink.AddNode(Parent, ItemNodeText(Label(Message->GetLabel()), Message->GetID()), EntryID, MESSAGE_IMAGE);
      if (MessageNeedsTranslation(Message, MLanguage))
        MSink.MarkNeedsTranslation(EntryID);
      if (MessageNeedsReview(Message, MLanguage))
        MSink.MarkNeedsReview(EntryID);
    }

    // The project, map and sink are held by reference and must outlive this object.
    // BuildProjectTree ensures that by using a temporary that ends with the call.
    const Translation::TTranslationProject& MProject;
    Utils::TNodeMap& MMap;
    AProjectTreeSink& MSink;
    // Read once at construction, so that every status question of a build is asked in the same
    // language.
    const std::string MLanguage;
  };
}

AProjectTreeSink::TNode BuildProjectTree(const Translation::TTranslationProject& Project, Utils::TNodeMap& Map,
                                         AProjectTreeSink& Sink)
{
  return TTreeBuild(Project, Map, Sink).Build();
}

bool ComponentGetsNode(const Translation::TConstComponentPointer& Component)
{
  if (Component->HasLink() || !Component->GetEnabled())
    return false;
  if (Component->GetShowCaption() && !IsBlank(Component->GetCaption("")))
    return true;
  // A hint that repeats the caption has no text of its own. So a component with caption "Open",
  // ShowCaption off and HintUsesCaption on gets no node, whatever ShowHint says.
  return !Component->GetHintUsesCaption() && Component->GetShowHint() && !IsBlank(Component->GetHint(""));
}

// Only the source text is looked at: a text with a translation but a blank source gets no node.
bool TextGetsNode(const Translation::TConstTextPointer& Text)
{
  return !Text->HasLink() && Text->GetEnabled() && !IsBlank(Text->GetText(""));
}

// One linked part is not enough to leave a message out, as the other part still has its own text.
// Unlike components and texts, messages are not tested for blank values.
bool MessageGetsNode(const Translation::TConstMessagePointer& Message)
{
  return !(Message->HasTitleLink() && Message->HasMessageLink());
}

std::string ItemNodeText(const std::string& Label, const std::string& Fallback)
{
  return IsBlank(Label) ? Fallback : Label;
}

// Differs from ItemNodeText in that blanks are not treated as empty: a label of two blanks stays
// as it is here, while there it would give way to the fallback.
std::string RootNodeText(const std::string& Label)
{
  return Label.empty() ? "Translation Project" : Label;
}
