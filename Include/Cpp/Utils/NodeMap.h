#ifndef VORLAIN_UTILS_NODEMAP_H
#define VORLAIN_UTILS_NODEMAP_H

#include <memory>
#include <string>

#include "Utils/CopyProtected.h"

namespace Utils
{
  class TMappedNodeImpl;
  class TNodeMapImpl;

  // A record kept under one key of a node map: the key, a kind and named integer properties.
  // Copies are deep and independent.
  class TMappedNode
  {
  public:
    TMappedNode(int ID, int Type);
    TMappedNode(const TMappedNode& Other);
    TMappedNode& operator=(const TMappedNode& Other);
    ~TMappedNode();

    int GetID() const;
    int GetType() const;
    // Replaces a value already stored under Name.
    void SetIntProperty(const std::string& Name, int Value);
    // Name must have been set; names are compared byte by byte.
    int GetIntProperty(const std::string& Name) const;

  private:
    std::unique_ptr<TMappedNodeImpl> MImpl;
  };

  // Hands out keys from 1 upwards and owns the record kept under each. Erased keys are not
  // handed out again until the map is cleared.
  class TNodeMap : public TCopyProtected
  {
  public:
    TNodeMap();
    ~TNodeMap() override;

    // The reference stays valid until this record is erased or the map cleared or destroyed.
    TMappedNode& AddMappedNode(int Type);
    // ID must be in the map.
    void EraseMappedNode(int ID);
    void Clear();
    // ID must be in the map.
    TMappedNode& GetMappedNode(int ID);
    const TMappedNode& GetMappedNode(int ID) const;

  private:
    std::unique_ptr<TNodeMapImpl> MImpl;
  };
}

#endif
