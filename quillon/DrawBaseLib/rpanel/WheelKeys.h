// The mouse wheel of the scrolling right-hand tables: each 120 units of
// delta over the object act as one Up key (forward) or Down key (back).
#pragma once

class CKxDrawObj;

// 0 when the point lies outside the object, else 1.
int WheelAsArrowKeys(CKxDrawObj& object, short delta, int x, int y);
