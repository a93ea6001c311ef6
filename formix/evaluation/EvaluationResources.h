// The dialog templates of the system test.
#pragma once

#include <kxplat/Resources.h>

const KxResourceTable& EvaluationResourceTable();
// Registers the table once.
void RegisterEvaluationResources();
