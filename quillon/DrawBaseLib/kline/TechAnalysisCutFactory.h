// The chart view's factory of K-line regions.
#pragma once

// Makes the chart view build K-line pages (page types 36 and 105) with CCutTechAnalysis.
void RegisterTechAnalysisCut();
