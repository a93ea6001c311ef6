// The frame's seams, filled by the composition root at start-up.
#include "FrameSeams.h"
#include "InfoCommands.h"

FrameSeams& CurrentFrameSeams()
{
    static FrameSeams seams;
    return seams;
}

InfoMenuSeams& CurrentInfoMenuSeams()
{
    static InfoMenuSeams seams;
    return seams;
}
