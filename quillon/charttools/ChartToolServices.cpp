/*
 * Creates the one shared service table on the first Get.
 */
#include "ChartToolServices.h"

ChartToolServices& ChartToolServices::Get()
{
    static ChartToolServices services;
    return services;
}
