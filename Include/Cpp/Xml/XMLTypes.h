/*
 * Ties each kind of XML string to its own validator and exception type. The wrapper template takes
 * the validator as its last argument, beside the UTF-8 and UTF-16 string types and their
 * converter. Because the validators differ, the four aliases are distinct types although their
 * checks behave alike.
 */
#ifndef VORLAIN_XML_XMLTYPES_H
#define VORLAIN_XML_XMLTYPES_H

#include <string>

#include "Errors/Exceptions.h"
#include "StringUtils/StringValidators.h"
#include "StringUtils/Unicode.h"

// The checked string types of XML names and values. Their validators have no character
// rule: every text is accepted, and the parser is what refuses text that XML forbids.
namespace XML
{
  VORLAIN_DECLARE_EXCEPTION(ENameError);
  VORLAIN_DECLARE_EXCEPTION(EAttributeValueError);
  VORLAIN_DECLARE_EXCEPTION(EPITargetError);
  VORLAIN_DECLARE_EXCEPTION(EPIDataError);

  // Holds no state and has static members only, so the type alone is enough as a template
  // argument.
  class TNameValidator
  {
  public:
    using EError = ENameError;
    static int Validate(const std::string& Text);
    static Exceptions::TExceptionInfo GetErrorInfo(const std::string& Text);
  };

  // Quotes, tabs and line ends pass this check as they are; TAttribute::Write turns them into
  // references on output.
  class TAttributeValueValidator
  {
  public:
    using EError = EAttributeValueError;
    static int Validate(const std::string& Text);
    static Exceptions::TExceptionInfo GetErrorInfo(const std::string& Text);
  };

  class TPITargetValidator
  {
  public:
    using EError = EPITargetError;
    static int Validate(const std::string& Text);
    static Exceptions::TExceptionInfo GetErrorInfo(const std::string& Text);
  };

  // Empty data is accepted as well, and the writer then leaves out the blank after the target.
  class TPIDataValidator
  {
  public:
    using EError = EPIDataError;
    static int Validate(const std::string& Text);
    static Exceptions::TExceptionInfo GetErrorInfo(const std::string& Text);
  };

  using TName = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                      TNameValidator>;
  using TAttributeValue = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string,
                                                                Unicode::TUnicodeUTF8Converter, TAttributeValueValidator>;
  using TPITarget = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                          TPITargetValidator>;
  using TPIData = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                        TPIDataValidator>;
}

#endif
