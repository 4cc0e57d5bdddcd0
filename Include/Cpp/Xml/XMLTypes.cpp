/*
 * Gives all four validators the same rule-free check and a fixed error record each, which names
 * that validator's own Validate. No method here looks at its argument, so the results cannot
 * depend on the text.
 */
#include "Xml/XMLTypes.h"

namespace XML
{
  int TNameValidator::Validate(const std::string&)
  {
    // -1 is the answer for an accepted text, and the empty string gets it too.
    return -1;
  }

  Exceptions::TExceptionInfo TNameValidator::GetErrorInfo(const std::string&)
  {
    return VORLAIN_EXCEPTION_INFO("The name contains illegal characters", "TNameValidator::Validate");
  }

  int TAttributeValueValidator::Validate(const std::string&)
  {
    return -1;
  }

  Exceptions::TExceptionInfo TAttributeValueValidator::GetErrorInfo(const std::string&)
  {
    return VORLAIN_EXCEPTION_INFO("Attribute value contains illegal characters", "TAttributeValueValidator::Validate");
  }

  int TPITargetValidator::Validate(const std::string&)
  {
    return -1;
  }

  Exceptions::TExceptionInfo TPITargetValidator::GetErrorInfo(const std::string&)
  {
    return VORLAIN_EXCEPTION_INFO("Processing instruction target contains illegal characters",
                                  "TPITargetValidator::Validate");
  }

  int TPIDataValidator::Validate(const std::string&)
  {
    return -1;
  }

  // The message does not quote the text, so a handler cannot learn the offending string from it.
  Exceptions::TExceptionInfo TPIDataValidator::GetErrorInfo(const std::string&)
  {
    return VORLAIN_EXCEPTION_INFO("Processing instruction data contains illegal characters",
                                  "TPIDataValidator::Validate");
  }
}
