// The signed-in information-service user as the information windows read it:
// filled by the server session at login, read here.
#pragma once

#include <cstdint>
#include <string>

struct InfoUserRights {
    uint8_t rightsLoaded = 0;  // grade, service and department filtering applies
    int32_t rightsWord = 0;    // bits 0x800000..0x8000000: star levels one to five
    int32_t departmentCode = 0;
    int32_t secondDepartmentCode = 0;
    std::string userName;      // names the read-mark folder
    int32_t starRating = 0;    // items carry star grades
    int32_t readingRecords = 0;  // 1: send reading records
};

InfoUserRights& GetInfoUserRights();
