#ifndef VORLAIN_BUGWISP_LNKLST_H
#define VORLAIN_BUGWISP_LNKLST_H

namespace Bugwisp
{
  class PFILE;

  // The reporter's small singly linked list. CONTAINER holds the current node and the count,
  // LSTCONTAINER adds head and tail, LnkLst is the concrete list of files that serves as the
  // list of open files. The list owns the objects it holds only as far as DeleteCurrent and
  // Clear delete them.
  class CONTAINER
  {
  public:
    CONTAINER() = default;
    CONTAINER(const CONTAINER&) = delete;
    CONTAINER& operator=(const CONTAINER&) = delete;
    virtual ~CONTAINER() = default;

    int GetCount() const
    {
      return MCount;
    }

  protected:
    struct TNode
    {
      PFILE* Object;
      TNode* Next;
    };

    TNode* MCurrent = nullptr;
    int MCount = 0;
  };

  class LSTCONTAINER : public CONTAINER
  {
  protected:
    TNode* MHead = nullptr;
    TNode* MTail = nullptr;
  };

  class LnkLst : public LSTCONTAINER
  {
  public:
    ~LnkLst() override;

    // A new node at the tail; the first node also becomes the current one.
    virtual void Append(PFILE* Object);
    // RemoveCurrent, then deletes the object it held.
    virtual void DeleteCurrent();
    // Unlinks the current node (the tail when none is current) and returns its object. After
    // removing the tail the new tail is current, otherwise no node is. Null on an empty list.
    virtual PFILE* RemoveCurrent();
    // Frees every node and deletes the objects they held.
    virtual void Clear();
    // Makes the node before the current one current; false at the head or on an empty list.
    virtual bool Previous();

    // Makes the head current.
    void First();
    // Advances; from no current node to the head. False at the end or on an empty list.
    bool Next();
    // First, then Next until the current node holds Object; false when none does.
    bool Find(const PFILE* Object);
    // The current node's object; null when no node is current.
    PFILE* GetCurrent() const;

  private:
    TNode* Before(const TNode* Node) const;
  };
}

#endif
