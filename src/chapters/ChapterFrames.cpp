/*
 * Maps a chapter number to its frame through the nine global frame pointers. ChapterFrameOf reads
 * the pointers at call time, so it returns whatever each one holds at that moment.
 */
#include "chapters/ChapterFrames.h"

#include "chapters/TFrmTab1.h"
#include "chapters/TFrmTab2.h"
#include "chapters/TFrmTab3.h"
#include "chapters/TFrmTab4.h"
#include "chapters/TFrmTab5.h"
#include "chapters/TFrmTab6.h"
#include "chapters/TFrmTab7.h"
#include "chapters/TFrmTab8.h"
#include "chapters/TFrmTab9.h"

#include <array>
#include <stdexcept>
#include <string>

TFrmTab1* FrmTab1 = nullptr;
TFrmTab2* FrmTab2 = nullptr;
TFrmTab3* FrmTab3 = nullptr;
TFrmTab4* FrmTab4 = nullptr;
TFrmTab5* FrmTab5 = nullptr;
TFrmTab6* FrmTab6 = nullptr;
TFrmTab7* FrmTab7 = nullptr;
TFrmTab8* FrmTab8 = nullptr;
TFrmTab9* FrmTab9 = nullptr;

ChapterFrame* ChapterFrameOf(int n)
{
    // Each TFrmTabN pointer converts to ChapterFrame* here. The array is rebuilt on every call, so
    // a frame created later is still found. For example, n = 3 reads index 2, which is FrmTab3.
    const std::array<ChapterFrame*, 9> frames = {FrmTab1, FrmTab2, FrmTab3, FrmTab4, FrmTab5,
                                                 FrmTab6, FrmTab7, FrmTab8, FrmTab9};
    if (n < 1 || n > 9)
        throw std::out_of_range("no chapter frame " + std::to_string(n));
    return frames[static_cast<std::size_t>(n - 1)];
}

