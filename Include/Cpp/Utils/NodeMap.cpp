/*
 * Stores records of named integers under integer keys that the map counts up itself. The public
 * classes hold just a pointer to an implementation class defined here and pass their calls to it.
 * Records are handed out by reference, so a change made through that reference changes the stored
 * record. Asking for an unknown key or name trips an invariant and never creates an entry.
 */
#include "Utils/NodeMap.h"

#include <map>
#include <utility>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"

namespace Utils
{
  // Holds plain values and no pointers, so the copying the compiler supplies is complete. The deep
  // copies of TMappedNode rest on that.
  class TMappedNodeImpl
  {
  public:
    TMappedNodeImpl(int ID, int Type) : MID(ID), MType(Type)
    {
    }

    int GetID() const
    {
      return MID;
    }

    int GetType() const
    {
      return MType;
    }

    void SetIntProperty(const std::string& Name, int Value)
    {
      MIntValueMap[Name] = Value;
    }

    int GetIntProperty(const std::string& Name) const
    {
      // Uses find because operator[] would insert a zero for an unknown name and cannot be called
      // on a const map.
      const auto IntIt = MIntValueMap.find(Name);
      VORLAIN_INVARIANT(IntIt!=MIntValueMap.end(), "There is no int property with ID='" + Name + "'.",
                        "TMappedNodeImpl::GetIntProperty");
      return IntIt->second;
    }

  private:
    int MID;
    int MType;
    std::map<std::string, int> MIntValueMap;
  };

  class TNodeMapImpl : public TCopyProtected
  {
  public:
    TNodeMapImpl() : MNextID(1)
    {
    }

    TMappedNode& AddMappedNode(int Type)
    {
      // The counter only moves forward between clears: after adding 1 and 2 and erasing 2, the
      // next key is 3.
      const int ID = MNextID++;
      // The key is new, so the insertion takes place. The temporary is copied into the map, and
      // the reference returned is to that stored copy; std::map does not move its elements when
      // others come or go.
      return MMappedNodes.emplace(ID, TMappedNode(ID, Type)).first->second;
    }

    void EraseMappedNode(int ID)
    {
      const auto it = MMappedNodes.find(ID);
      VORLAIN_INVARIANT(it!=MMappedNodes.end(), "There is no mapped node with ID='" + ToString<int>(ID) + "'.",
                        "TNodeMapImpl::EraseMappedNode");
      MMappedNodes.erase(it);
    }

    void Clear()
    {
      MMappedNodes.clear();
      // Keys kept from before the clearing may now come to name different records.
      MNextID = 1;
    }

    const TMappedNode& GetMappedNode(int ID) const
    {
      const auto it = MMappedNodes.find(ID);
      VORLAIN_INVARIANT(it!=MMappedNodes.end(), "There is no mapped node with ID='" + ToString<int>(ID) + "'.",
                        "TNodeMapImpl::GetMappedNode");
      return it->second;
    }

    // The records belong to the map, so the writable one is the same lookup.
    TMappedNode& GetMappedNode(int ID)
    {
      // Without as_const this would call itself without end.
      return const_cast<TMappedNode&>(std::as_const(*this).GetMappedNode(ID));
    }

  private:
    int MNextID;
    std::map<int, TMappedNode> MMappedNodes;
  };

  TMappedNode::TMappedNode(int ID, int Type) : MImpl(new TMappedNodeImpl(ID, Type))
  {
  }

  TMappedNode::TMappedNode(const TMappedNode& Other) : MImpl(new TMappedNodeImpl(*Other.MImpl))
  {
  }

  TMappedNode& TMappedNode::operator=(const TMappedNode& Other)
  {
    if (this != &Other)
      *MImpl = *Other.MImpl;
    return *this;
  }

  // Defaulted here because unique_ptr needs the complete implementation type to delete it.
  TMappedNode::~TMappedNode() = default;

  int TMappedNode::GetID() const
  {
    return MImpl->GetID();
  }

  int TMappedNode::GetType() const
  {
    return MImpl->GetType();
  }

  void TMappedNode::SetIntProperty(const std::string& Name, int Value)
  {
    MImpl->SetIntProperty(Name, Value);
  }

  int TMappedNode::GetIntProperty(const std::string& Name) const
  {
    return MImpl->GetIntProperty(Name);
  }

  TNodeMap::TNodeMap() : MImpl(new TNodeMapImpl())
  {
  }

  TNodeMap::~TNodeMap() = default;

  TMappedNode& TNodeMap::AddMappedNode(int Type)
  {
    return MImpl->AddMappedNode(Type);
  }

  void TNodeMap::EraseMappedNode(int ID)
  {
    MImpl->EraseMappedNode(ID);
  }

  void TNodeMap::Clear()
  {
    MImpl->Clear();
  }

  TMappedNode& TNodeMap::GetMappedNode(int ID)
  {
    return MImpl->GetMappedNode(ID);
  }

  const TMappedNode& TNodeMap::GetMappedNode(int ID) const
  {
    // A unique_ptr gives writable access even in a const method, so as_const is needed to select
    // the read-only lookup.
    return std::as_const(*MImpl).GetMappedNode(ID);
  }
}
