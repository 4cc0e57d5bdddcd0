#ifndef VORLAIN_UTILS_COPYPROTECTED_H
#define VORLAIN_UTILS_COPYPROTECTED_H

// Base of the classes whose objects must not be copied.
class TCopyProtected
{
public:
  TCopyProtected() = default;
  virtual ~TCopyProtected() = default;
  TCopyProtected(const TCopyProtected&) = delete;
  TCopyProtected& operator=(const TCopyProtected&) = delete;
};

#endif
