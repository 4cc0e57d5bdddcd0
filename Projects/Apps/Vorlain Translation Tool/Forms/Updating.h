#ifndef VORLAIN_TOOL_UPDATING_H
#define VORLAIN_TOOL_UPDATING_H

#include "MainGUI.h"

// Raises the window's updating flag for the life of the object and puts back what was there,
// so that the window's own filling of its editors and status boxes is not taken for an edit,
// even when the filling throws.
class TUpdating
{
public:
  explicit TUpdating(TMainForm& Form) : MForm(Form), MWas(Form.MUpdating)
  {
    Form.MUpdating = true;
  }
  ~TUpdating()
  {
    MForm.MUpdating = MWas;
  }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;

private:
  TMainForm& MForm;
  bool MWas;
};

#endif
