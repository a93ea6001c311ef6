// What the grids ask of the page views that host them, installed into the
// grids' host hooks with the page frames' part.
#pragma once

void InstallViewGridHooks();
