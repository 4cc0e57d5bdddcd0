#ifndef VORLAIN_STRINGUTILS_STRINGVALIDATORS_H
#define VORLAIN_STRINGUTILS_STRINGVALIDATORS_H

#include <algorithm>
#include <cstring>
#include <string>

#include "Errors/Exceptions.h"

// Checked strings: a byte string that passes its validator whenever it is built from text or
// assigned text.
//
// S is the stored byte string (std::string), W the UTF-16 string type (std::u16string) that
// the converter C makes from S (static W ToUnicode(const S&)). The validator V supplies
//   static int Validate(const S&): -1 for an acceptable text, else the offending position;
//   static Exceptions::TExceptionInfo GetErrorInfo(const S&): the record of a rejection;
//   typedef EError: the exception class thrown with that record.
namespace Wrappers
{
  template <typename S, typename W, typename C, typename V>
  class TValidatorDualWrapper
  {
  public:
    TValidatorDualWrapper()
    {
    }

    TValidatorDualWrapper(const S& Text) : MText(Checked(Text))
    {
    }

    TValidatorDualWrapper(const char* Text) : MText(Checked(S(Text)))
    {
    }

    TValidatorDualWrapper& operator=(const S& Text)
    {
      MText = Checked(Text);
      return *this;
    }

    // Spelled out so that assigning a literal is not ambiguous between the assignment above
    // and a copy from a converted temporary.
    TValidatorDualWrapper& operator=(const char* Text)
    {
      return *this = S(Text);
    }

    operator const S&() const
    {
      return MText;
    }

    bool empty() const
    {
      return MText.empty();
    }

  private:
    // Runs before anything is stored, so a rejected text leaves the old one in place.
    static const S& Checked(const S& Text)
    {
      if (V::Validate(Text) != -1)
        throw typename V::EError(V::GetErrorInfo(Text));
      return Text;
    }

    S MText;
  };

  template <typename S, typename W, typename C, typename V>
  class TStringValidatorDualWrapper : public TValidatorDualWrapper<S, W, C, V>
  {
  public:
    TStringValidatorDualWrapper()
    {
    }

    TStringValidatorDualWrapper(const S& Text) : TValidatorDualWrapper<S, W, C, V>(Text)
    {
    }

    TStringValidatorDualWrapper(const char* Text) : TValidatorDualWrapper<S, W, C, V>(Text)
    {
    }

    using TValidatorDualWrapper<S, W, C, V>::operator=;
  };

  template <typename S, typename W, typename C, typename V>
  bool operator==(const TValidatorDualWrapper<S, W, C, V>& Left, const TValidatorDualWrapper<S, W, C, V>& Right)
  {
    return static_cast<const S&>(Left) == static_cast<const S&>(Right);
  }

  // The C string is compared as it is; it is not validated.
  template <typename S, typename W, typename C, typename V>
  bool operator==(const TValidatorDualWrapper<S, W, C, V>& Left, const char* Right)
  {
    const S& Text = Left;
    const std::size_t Length = std::strlen(Right);
    return Text.size() == Length && std::equal(Text.begin(), Text.end(), Right);
  }

  template <typename S, typename W, typename C, typename V>
  bool operator!=(const TValidatorDualWrapper<S, W, C, V>& Left, const char* Right)
  {
    return !(Left == Right);
  }

  // Byte-wise order, bytes compared as unsigned values; a prefix sorts first.
  template <typename S, typename W, typename C, typename V>
  bool operator<(const TValidatorDualWrapper<S, W, C, V>& Left, const TValidatorDualWrapper<S, W, C, V>& Right)
  {
    const S& L = Left;
    const S& R = Right;
    return std::lexicographical_compare(L.begin(), L.end(), R.begin(), R.end(), [](char A, char B) {
      return static_cast<unsigned char>(A) < static_cast<unsigned char>(B);
    });
  }
}

#endif
