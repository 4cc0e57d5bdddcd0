#ifndef VORLAIN_COMPONENTS_MOUSEUTILS_H
#define VORLAIN_COMPONENTS_MOUSEUTILS_H

class QWidget;

// Questions about the mouse. The buttons are the logical ones: the window system maps a
// left-handed mouse before Qt sees a button, so there is nothing left to swap here. A button
// counts as down while the program has seen it pressed and not yet released; a press that
// another program received is not seen.

// Always false: see above.
bool IsMouseButtonsSwaped();
bool IsLeftMouseButtonDown();
bool IsRightMouseButtonDown();
bool IsMiddleMouseButtonDown();
// Left, right or middle.
bool IsAnyMouseButtonDown();

// True when the cursor lies over Control: Control is the widget under the cursor, one of its
// parents or one of its direct children, and the cursor lies within Control's rectangle on the
// screen (its right and bottom edges outside).
bool MouseOver(const QWidget* Control);

#endif
