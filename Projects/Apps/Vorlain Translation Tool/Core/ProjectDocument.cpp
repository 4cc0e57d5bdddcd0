/*
 * Owns the open project with its file lock, and links the project's items to the nodes of the tree
 * by node ID. Open or Adopt brings a project in, and BuildTree then fills the node map and the
 * status marks that the later calls rely on. An edit finds its item through the map, writes it,
 * brings the mark up to date and tells the listener. Search hits are kept in the same way, as node
 * IDs, and the statistics are counted from the marks. Close ends the project, its working copy and
 * the lock, in that order.
 */
#include "ProjectDocument.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "Errors/Hooks.h"
#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Message.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/Text.h"
#include "WorkingCopies.h"

// Hands each node on to the view and keeps the status marks of the build by node ID.
class TProjectDocument::TMarkingSink : public AProjectTreeSink
{
public:
  // Both objects are held by reference and must outlive the sink; BuildTree makes one on the stack
  // for a single build.
  TMarkingSink(TProjectDocument& Document, AProjectTreeSink& View) : MDocument(Document), MView(View)
  {
  }

  TNode AddNode(TNode Parent, const std::string& Text, int Data, TNodeImage Image) override
  {
    return MView.AddNode(Parent, Text, Data, Image);
  }

  // Only a form or a list left without children is removed, before it could be marked.
  void DeleteNode(TNode Node) override
  {
    MView.DeleteNode(Node);
  }

  int ChildCount(TNode Node) const override
  {
    return MView.ChildCount(Node);
  }

  void MarkNeedsTranslation(int EntryID) override
  {
    // The mark goes straight into the set and not through SetNeedsTranslation, so the listener is
    // not called for a node while the tree is still being built.
    MDocument.MNeedsTranslationNodes.insert(EntryID);
  }

  void MarkNeedsReview(int EntryID) override
  {
    MDocument.MNeedsReviewNodes.insert(EntryID);
  }

private:
  TProjectDocument& MDocument;
  AProjectTreeSink& MView;
};

namespace
{
  // Calls Do with the item of a form, component, text or message node; false for any other.
  template <typename TDo>
  bool WithItem(Translation::TTranslationProject& Project, int Kind, int IDRef, const TDo& Do)
  {
    // Each kind has its own item pointer type, so Do must accept all four, as a lambda with an
    // auto parameter does. IDRef must belong to an item of the given kind.
    switch (Kind)
    {
    case FORM_NODE:
      Do(Project.GetFormFromIDRef(IDRef));
      return true;
    case COMPONENT_NODE:
      Do(Project.GetComponentFromIDRef(IDRef));
      return true;
    case TEXT_NODE:
      Do(Project.GetTextFromIDRef(IDRef));
      return true;
    case MESSAGE_NODE:
      Do(Project.GetMessageFromIDRef(IDRef));
      return true;
    default:
      return false;
    }
  }

  [[noreturn]] void WrongNode(const char* Function)
  {
    // This function is declared as not returning, so InvariantTest must leave by an exception or
    // end the program; coming back from it would be undefined behaviour.
    InvariantTest("Kind", "Invalid node.", Function, __FILE__, __LINE__);
  }
}

TProjectDocument::TProjectDocument() = default;

TProjectDocument::~TProjectDocument() = default;

void TProjectDocument::SetNodeChanged(std::function<void(int NodeID)> Listener)
{
  // A new listener replaces the earlier one, and an empty function turns the announcements off.
  MNodeChanged = std::move(Listener);
}

bool TProjectDocument::IsOpen() const
{
  return !MTranslationProject.IsNull();
}

Translation::TTranslationProject& TProjectDocument::GetProject()
{
  // There is no test for a missing project here, so IsOpen must hold before the call.
  return *MTranslationProject;
}

const Translation::TTranslationProject& TProjectDocument::GetProject() const
{
  return *MTranslationProject;
}

const TUserFileLock* TProjectDocument::GetFileLock() const
{
  // The document keeps ownership. The result is null when a project was adopted without a lock and
  // has not been saved yet.
  return MFileLock.get();
}

bool TProjectDocument::Open(const FileUtils::TFileName& Name)
{
  // The new project is opened before the current one is touched, so a failed attempt returns false
  // and leaves the current project open.
  TOpenedProject Opened = OpenLockedTranslationProject(Name);
  if (!Opened.Project)
    return false;
  Adopt(std::move(Opened.Project), std::move(Opened.Lock));
  return true;
}

// Takes over both objects. Lock may be null, and Save then creates one. The node map, marks and
// search hits still belong to the previous tree until BuildTree runs.
void TProjectDocument::Adopt(std::unique_ptr<Translation::TTranslationProject> Project,
                             std::unique_ptr<TUserFileLock> Lock)
{
  VORLAIN_INVARIANT(Project != nullptr, "Invalid parameter.", "TProjectDocument::Adopt");
  // Closing must come before the two assignments, because Close resets the lock and deletes the
  // project it finds in these members.
  Close();
  MFileLock = std::move(Lock);
  MTranslationProject.SetPointer(Project.release());
}

bool TProjectDocument::Save(const FileUtils::TFileName& Target, const std::function<void()>& BeginWriting)
{
  // A project adopted without a lock gets its lock object at the first save, and later saves use
  // the same one.
  if (!MFileLock)
    MFileLock = std::make_unique<TUserFileLock>();
  return SaveTranslationProject(*MTranslationProject, Target, MFileLock.get(), BeginWriting);
}

void TProjectDocument::Unlock()
{
  // The lock object stays after the release, so a later Save can pass it on again.
  if (MFileLock)
    MFileLock->Release();
}

void TProjectDocument::Close()
{
  if (MTranslationProject.IsNull())
    return;
  // The file the project holds open: its name may lead to another one by now.
  const TWorkingCopy WorkFile{MTranslationProject->GetOpenFileName(), MTranslationProject->GetOpenFileIdentity()};
  // The failures caught below are dropped so that the project, its working copy and the lock are
  // still cleared away.
  try
  {
    MTranslationProject->Close();
  }
  catch (const Translation::EOutOfDiskSpace&)
  {
    // The changes were saved to the user's file already, or the user chose to drop them.
  }
  catch (const Translation::EDamagedProject&)
  {
    // The same: and a damaged working copy is deleted as it is.
  }
  catch (const FileUtils::EFileError&)
  {
    // The same: a disk that fails the working copy only fails a file that goes now.
  }
  // The project goes before its working copy, since it is the one that held the file open. From
  // here on IsOpen is false and a second Close does nothing.
  MTranslationProject.DeletePointer();
  static_cast<void>(DeleteWorkingCopy(WorkFile));
  // The lock is given up last, once the working copy has been dealt with.
  MFileLock.reset();
}

AProjectTreeSink::TNode TProjectDocument::BuildTree(AProjectTreeSink& View)
{
  // Marks and hits are keyed by the IDs of the map that is about to be rebuilt, so they are
  // dropped first; kept, they could point at other nodes or at none.
  MNeedsTranslationNodes.clear();
  MNeedsReviewNodes.clear();
  MSearchResultNodes.clear();
  MSearchResultList.clear();
  if (MTranslationProject.IsNull())
  {
    // Without a project the map is emptied too, so no node of a closed project can still be looked
    // up.
    MNodeMap.Clear();
    return nullptr;
  }
  TMarkingSink Sink(*this, View);
  return BuildProjectTree(*MTranslationProject, MNodeMap, Sink);
}

Utils::TNodeMap& TProjectDocument::GetNodeMap()
{
  return MNodeMap;
}

const Utils::TNodeMap& TProjectDocument::GetNodeMap() const
{
  return MNodeMap;
}

const std::set<int>& TProjectDocument::GetNeedsTranslationNodes() const
{
  return MNeedsTranslationNodes;
}

const std::set<int>& TProjectDocument::GetNeedsReviewNodes() const
{
  return MNeedsReviewNodes;
}

TNodeStatus TProjectDocument::GetNodeStatus(int NodeID) const
{
  // The map is not consulted: an ID in neither set, such as that of a list node, simply gives
  // translation OK.
  return StatusOf(MNeedsTranslationNodes.count(NodeID) > 0, MNeedsReviewNodes.count(NodeID) > 0);
}

TNodeStyle TProjectDocument::GetNodeStyle(int NodeID) const
{
  return StyleOf(GetNodeStatus(NodeID), MSearchResultNodes.count(NodeID) > 0);
}

void TProjectDocument::SetNeedsTranslation(int NodeID, bool Needs)
{
  // Both insert and erase report whether the set really changed, so repeating a mark that is
  // already there announces nothing.
  const bool Changed = Needs ? MNeedsTranslationNodes.insert(NodeID).second : MNeedsTranslationNodes.erase(NodeID) > 0;
  if (Changed)
    Announce(NodeID);
}

void TProjectDocument::SetNeedsReview(int NodeID, bool Needs)
{
  // A change is announced even when the node also needs translation, although its shown status
  // then stays the same.
  const bool Changed = Needs ? MNeedsReviewNodes.insert(NodeID).second : MNeedsReviewNodes.erase(NodeID) > 0;
  if (Changed)
    Announce(NodeID);
}

// Needs an open project and a node of the current map. The field must fit the node's kind:
// TEXT_FIELD on a form node, for instance, ends in WrongNode before anything is written.
void TProjectDocument::SetTranslation(int NodeID, TTranslatedField Field, const std::string& Text)
{
  Translation::TTranslationProject& Project = *MTranslationProject;
  const std::string Language = Project.GetTranslationLanguage();
  const int Kind = MNodeMap.GetMappedNode(NodeID).GetType();
  const int IDRef = IDRefOf(NodeID);
  bool Needs = false;
  if (Kind == FORM_NODE && Field == CAPTION_FIELD)
  {
    Translation::TFormPointer Item = Project.GetFormFromIDRef(IDRef);
    Item->SetCaption(Language, Text);
    // The need is worked out from the item after the write, so it reflects what the item now
    // holds.
    Needs = FormNeedsTranslation(Item, Language);
  }
  else if (Kind == COMPONENT_NODE && (Field == CAPTION_FIELD || Field == HINT_FIELD))
  {
    Translation::TComponentPointer Item = Project.GetComponentFromIDRef(IDRef);
    if (Field == CAPTION_FIELD)
      Item->SetCaption(Language, Text);
    else
      Item->SetHint(Language, Text);
    // Caption and hint are judged together: filling in the caption keeps the mark while a shown
    // hint of its own is still untranslated.
    Needs = ComponentNeedsTranslation(Item, Language);
  }
  else if (Kind == TEXT_NODE && Field == TEXT_FIELD)
  {
    Translation::TTextPointer Item = Project.GetTextFromIDRef(IDRef);
    Item->SetText(Language, Text);
    Needs = TextNeedsTranslation(Item, Language);
  }
  else if (Kind == MESSAGE_NODE && (Field == TITLE_FIELD || Field == MESSAGE_FIELD))
  {
    Translation::TMessagePointer Item = Project.GetMessageFromIDRef(IDRef);
    if (Field == TITLE_FIELD)
      Item->SetTitle(Language, Text);
    else
      Item->SetMessage(Language, Text);
    // As with components, one filled part does not clear the mark while the other unlinked part is
    // blank.
    Needs = MessageNeedsTranslation(Item, Language);
  }
  else
    WrongNode("TProjectDocument::SetTranslation");
  // Only the translation mark is updated here; the review mark stays as it was.
  SetNeedsTranslation(NodeID, Needs);
  // Called last, when the mark and the listener already match the item.
  TellWriteFault(Project);
}

void TProjectDocument::SetNote(int NodeID, const std::string& Text)
{
  Translation::TTranslationProject& Project = *MTranslationProject;
  const std::string Language = Project.GetTranslationLanguage();
  // One generic lambda serves all four item types. A note has no influence on the status, so no
  // mark changes and no node is announced.
  if (!WithItem(Project, MNodeMap.GetMappedNode(NodeID).GetType(), IDRefOf(NodeID),
                [&](auto Item) { Item->SetNote(Language, Text); }))
    WrongNode("TProjectDocument::SetNote");
  TellWriteFault(Project);
}

bool TProjectDocument::ChooseStatus(int NodeID, TNodeStatus Status)
{
  // Needing translation follows from blank values, so it can be neither chosen nor overruled here;
  // false means that nothing was changed.
  if (MNeedsTranslationNodes.count(NodeID) > 0 || Status == NEEDS_TRANSLATION)
    return false;
  Translation::TTranslationProject& Project = *MTranslationProject;
  const std::string Language = Project.GetTranslationLanguage();
  const bool Review = Status == NEEDS_REVIEW;
  if (!WithItem(Project, MNodeMap.GetMappedNode(NodeID).GetType(), IDRefOf(NodeID), [&](auto Item) {
        // The choice is stored as a version. With source version 7, choosing review stores 0,
        // which differs from 7, and choosing OK stores 7, which makes the versions equal.
        Item->SetVersion(Language, Review ? 0 : Item->GetVersion(""));
      }))
    WrongNode("TProjectDocument::ChooseStatus");
  SetNeedsReview(NodeID, Review);
  TellWriteFault(Project);
  return true;
}

const std::vector<TProjectDocument::TSearchResListItem>& TProjectDocument::GetSearchResultList() const
{
  return MSearchResultList;
}

const std::set<int>& TProjectDocument::GetSearchResultNodes() const
{
  return MSearchResultNodes;
}

void TProjectDocument::SetSearchResult(std::vector<TSearchResListItem> Hits)
{
  // A node can occur in several hits; the set holds it once, while the list keeps every hit in the
  // order given.
  std::set<int> Nodes;
  for (const TSearchResListItem& Hit : Hits)
    Nodes.insert(Hit.NodeID);
  // Only the nodes that enter or leave the result change their look.
  std::vector<int> Changed;
  // The algorithm needs sorted input, which the sets provide. With old nodes 3 and 5 and new nodes
  // 5 and 8, the result is 3 and 8; node 5 keeps its look.
  std::set_symmetric_difference(MSearchResultNodes.begin(), MSearchResultNodes.end(), Nodes.begin(), Nodes.end(),
                                std::back_inserter(Changed));
  MSearchResultNodes = std::move(Nodes);
  MSearchResultList = std::move(Hits);
  // Announced only after both members are replaced, so a listener that asks GetNodeStyle gets the
  // new look.
  for (int NodeID : Changed)
    Announce(NodeID);
}

void TProjectDocument::ClearSearchResult()
{
  // With no hits every node of the old result leaves it, and each is announced once.
  SetSearchResult({});
}

void TProjectDocument::CalculateStatistics(const std::vector<int>& NodeIDs)
{
  Translation::TTranslationProject& Project = *MTranslationProject;
  const std::string Language = Project.GetTranslationLanguage();
  // Counted in a local object and stored at the end, so an exception on the way leaves the
  // previous statistics in place.
  TStatistics Statistics;
  for (int NodeID : NodeIDs)
  {
    const Utils::TMappedNode& Entry = MNodeMap.GetMappedNode(NodeID);
    const int Kind = Entry.GetType();
    // The project, statistics and list nodes have no fields to count and are passed over, so
    // NodeIDs may contain them.
    if (Kind != FORM_NODE && Kind != COMPONENT_NODE && Kind != TEXT_NODE && Kind != MESSAGE_NODE)
      continue;
    TFieldCount Count;
    // The kind was checked above, so the result of WithItem needs no test. CountFields receives
    // the item itself rather than its pointer object.
    WithItem(Project, Kind, Entry.GetIntProperty(IDREF_PROPERTY),
             [&](auto Item) { Count = CountFields(*Item.operator->(), Language); });
    // The status comes from the marks and is not derived again from the item. An ID that occurs
    // twice in NodeIDs is counted twice.
    Statistics.Add(GetNodeStatus(NodeID), Count);
  }
  MStatistics = Statistics;
}

const TStatistics& TProjectDocument::GetStatistics() const
{
  return MStatistics;
}

void TProjectDocument::Announce(int NodeID) const
{
  // The listener runs within the call that made the change, before that call returns.
  if (MNodeChanged)
    MNodeChanged(NodeID);
}

int TProjectDocument::IDRefOf(int NodeID) const
{
  // The result identifies the item within the project and is not interchangeable with NodeID,
  // which identifies its node in the map.
  return MNodeMap.GetMappedNode(NodeID).GetIntProperty(IDREF_PROPERTY);
}
