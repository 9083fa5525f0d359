#pragma once

class ChapterFrame;
class TFrmTab1;
class TFrmTab2;
class TFrmTab3;
class TFrmTab4;
class TFrmTab5;
class TFrmTab6;
class TFrmTab7;
class TFrmTab8;
class TFrmTab9;

// The nine chapter frames, created once at start-up without a parent (the
// main window docks one at a time) and freed at exit.
extern TFrmTab1* FrmTab1;
extern TFrmTab2* FrmTab2;
extern TFrmTab3* FrmTab3;
extern TFrmTab4* FrmTab4;
extern TFrmTab5* FrmTab5;
extern TFrmTab6* FrmTab6;
extern TFrmTab7* FrmTab7;
extern TFrmTab8* FrmTab8;
extern TFrmTab9* FrmTab9;

// Frame n (1 to 9); null before it is created. Throws std::out_of_range for
// any other number.
ChapterFrame* ChapterFrameOf(int n);

