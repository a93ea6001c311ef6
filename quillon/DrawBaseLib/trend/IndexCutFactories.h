// The page interface's makers of the index regions: the index trend and lead
// pages, the breadth pages, the two sector grids and the Shanghai/Shenzhen page.
#pragma once

void RegisterIndexCuts();
