// What the grids ask of the page frames, installed into the grids' host
// hooks at the client's start-up.
#pragma once

void InstallGridFrameHooks();
